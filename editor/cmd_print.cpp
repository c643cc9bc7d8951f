// The printing commands: listings, documents, paper forms and the protocol file. They wait for
// the pretty-printer, which this build does not have yet; each answers a message naming what
// is missing and changes nothing.
#include "editor/commands.h"
#include "terminal/terminal.h"

int cmd_printing(CmdCode, const char *)
{
    message(MSG_ROW, TEXT_COL, "The pretty-printer is not built yet");
    return -1;
}

int cmd_protocoll(const char *)
{
    message(MSG_ROW, TEXT_COL, "The protocol file needs the pretty-printer: not built yet");
    return -1;
}
