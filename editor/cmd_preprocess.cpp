// The command that preprocesses the expression into a file for later loading. It waits for
// preprocessed-expression files, which this build does not have yet: it answers a message
// naming what is missing and changes nothing.
#include "editor/commands.h"
#include "terminal/terminal.h"

int cmd_preprocess(const char *)
{
    message(MSG_ROW, TEXT_COL, "Preprocessed-expression files are not built yet");
    return -1;
}
