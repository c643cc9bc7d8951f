// The editor's entry and its one way out on a fatal fault. `editor` starts a run (mode 1) or
// resumes after a reduction that the main loop performed (mode 2); `error` ends the program
// with status 1 after showing its text, keeping a changed expression and restoring the terminal.
#include "control/control.h"
#include "editor/recover.h"
#include "editor/terminal.h"
#include "syntax/screen.h"
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Mode 2: the globals as the editor left them, the terminal back in editing mode, the result
// fetched from the reduction unit and shown, then the key loop again.
int editor_resume(editstate *st)
{
    restoreedst(st);
    if (!switchterm(1)) {
        std::fprintf(stderr, "%s: can't switch terminal\nStop\n", exednm);
        std::exit(8);
    }
    if (!Bottom || reduce_request(rca, 2) < 0) {
        std::printf("%s: Not enough space for stacks\n", exednm);
        return -1;
    }
    return editor_keyloop(st);
}

}  // namespace

int editor(editstate *st)
{
    if (!st) {
        st = createdst();
        if (!st)
            return -1;
        st->mode = 1;
        st->argc = 0;
    }
    st->request = REQ_END;
    return st->mode == 2 ? editor_resume(st) : editor_start(st);
}

void error(const char *text)
{
    message(MSG_ROW, TEXT_COL, text);
    std::string recovery;
    if (!batch) {
        readchar();             // a key pushed back with unget counts as the key pressed
        recovery = recover_write();
    }
    switchterm(0);
    std::string held = take_held_message();     // the text, when there was no screen yet
    if (!held.empty())
        std::printf("%s\n", held.c_str());
    std::fflush(stdout);
    recover_report(recovery);
    std::exit(1);
}
