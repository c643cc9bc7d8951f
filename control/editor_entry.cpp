// The editor's entry: `editor` starts a run (mode 1) or resumes after a reduction that the main
// loop performed (mode 2).
#include "control/editor_entry.h"
#include "editor/editstate.h"
#include "control/startup.h"
#include "editor/redcall.h"
#include "editor/keyloop.h"
#include "terminal/terminal.h"
#include <cstdlib>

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
    if (!Bottom || redc(rca, RS_RESUME) != RED_OK) {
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
