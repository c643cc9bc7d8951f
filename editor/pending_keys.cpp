// Keys whose subsystems are not built yet: reduction, expression files, help and the command
// line. Each shows a plain message saying so and answers as the real call would after a
// failure, so the key loop goes on. Whoever builds one replaces its body by the real call.
#include "editor/keyloop.h"
#include "terminal/terminal.h"

#include <cstdio>

namespace {

void not_yet(const char *text)
{
    message(MSG_ROW, TEXT_COL, text);
    getunget();
    clrmsg(MSG_ROW, TEXT_COL);
}

}  // namespace

void keys_help() { not_yet("The help viewer is not built yet"); }

int keys_command()
{
    not_yet("The command line is not built yet");
    return 0;
}
