// What is not built yet: the help viewer and the command line behind their keys, and the news
// of the batch modes. A key shows a plain message saying so and answers as the real call would
// after a failure, so the key loop goes on; a batch mode ends the run honestly: the terminal
// back in its normal mode, a plain message on standard output saying what is missing, and
// status 1. Whoever builds one replaces its entry here by the real call.
#include "editor/pending.h"
#include "terminal/session.h"
#include "terminal/terminal.h"

#include <cstdio>
#include <cstdlib>

namespace {

void not_yet(const char *text)
{
    message(MSG_ROW, TEXT_COL, text);
    getunget();
    clrmsg(MSG_ROW, TEXT_COL);
}

[[noreturn]] void not_built(const char *what)
{
    switchterm(0);
    std::printf("%s: %s is not built yet\n", exednm, what);
    std::fflush(stdout);
    std::exit(1);
}

}  // namespace

void keys_help() { not_yet("The help viewer is not built yet"); }

int keys_command()
{
    not_yet("The command line is not built yet");
    return 0;
}

void show_news() { not_built("the help viewer"); }
