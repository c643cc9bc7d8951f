// The session's shared flags and its one way out on a fatal fault: `error` ends the program
// with status 1 after showing its text, keeping a changed expression and restoring the terminal.
#include "terminal/session.h"
#include "terminal/terminal.h"
#include <cstdio>
#include <cstdlib>

const char *exednm = "velmor";
int batch = 2;
int Changes = 1;
char msg[81] = "";
std::string (*keep_work)() = nullptr;
char editfil[FILE_KINDS][EDITFIL_SIZE] = {"default.ed", "default.pp", "default.doc", "default.prt",
                                          "default.asc", "default.red", "default.pre"};
char editlib[FILE_KINDS][EDITLIB_SIZE] = {};
char editext[FILE_KINDS][EDITEXT_SIZE] = {".ed", ".pp", ".doc", ".prt", ".asc", ".red", ".pre"};

void error(const char *text)
{
    message(MSG_ROW, TEXT_COL, text);
    std::string held = take_held_message();     // the text, when there is no screen yet
    if (!held.empty())
        std::printf("%s\n", held.c_str());
    std::string note;
    if (!batch) {
        readchar();             // a key pushed back with unget counts as the key pressed
        if (keep_work != nullptr)
            note = keep_work();
    }
    switchterm(0);
    std::fputs(note.c_str(), stdout);
    std::fflush(stdout);
    std::exit(1);
}
