// The command line: reads one line after "Please enter command :", finds its first word in
// cmdtb and runs the command with the rest of the line. A failure (an answer of 0 or less)
// stays on the message line until a key is pressed.
#include "control/control.h"
#include "editor/commands.h"
#include "editor/edit.h"
#include "editor/keyloop.h"
#include "editor/params.h"
#include "editor/terminal.h"
#include "syntax/screen.h"

#include <cstdio>

namespace {

constexpr int LINE_MARGIN = 11;         // columns of the screen the input line does not use

int version_message()
{
    vers_msg();
    return 0;
}

int run(CmdCode code, const char *name, const char *par, long date)
{
    switch (code) {
    case CMD_NOT_IMPLEMENTED:
        show_message("Command \"%s\" not implemented yet", name);
        return -1;
    case CMD_REDUCE: case CMD_CALL: case CMD_SAVEGRAPH: case CMD_PRELOAD:
        return cmd_reduction(code, par);
    case CMD_SPECIAL: return cmd_special(par);
    case CMD_TRANSL: return cmd_transl(par);
    case CMD_PREPROCESS: return cmd_preprocess(par);
    case CMD_EXIT:
        unget(KEY_INTERRUPT_CODE);
        return 1;
    case CMD_EXITGRAPH: return REQ_EXITGRAPH;
    case CMD_SAVE: return cmd_save(par);
    case CMD_GET: return cmd_get(par);
    case CMD_STORE: return cmd_store(par);
    case CMD_LOAD: return cmd_load(par);
    case CMD_READ: return cmd_read(par);
    case CMD_PP: case CMD_APPEND: case CMD_PRINT: case CMD_PAPER:
        return cmd_printing(code, par);
    case CMD_PROTOCOLL: return cmd_protocoll(par);
    case CMD_DOC: return cmd_doc(par);
    case CMD_LIB: case CMD_EXT: return cmd_lib_or_ext(code, par);
    case CMD_INITFILE: return cmd_initfile(par);
    case CMD_SAVEPARMS: return cmd_saveparms(date);
    case CMD_DMODE: case CMD_WIDTH: case CMD_SMALL: case CMD_DDECL: case CMD_DGOAL:
    case CMD_DFCT: case CMD_DTDECL: case CMD_VERTICAL: case CMD_VERT1: case CMD_VERT2:
        return cmd_display(code, par);
    case CMD_FIND: case CMD_NEXT: return findexpr(code);
    case CMD_FINDEXPRESSION: return cmd_findexpression(par);
    case CMD_REPLACE: return cmd_replace(par);
    case CMD_COMP: return cmd_comp();
    case CMD_APPLY: return cmd_apply();
    case CMD_FUNCTION: return cmd_function();
    case CMD_ARITY: return cmd_arity();
    case CMD_STACK: return cmd_stack(par);
    case CMD_HELP: return cmd_help(par);
    case CMD_DEFKEYS:
        clearscreen();
        defkeys();
        clear_and_redraw();
        return 1;
    case CMD_VERSION: case CMD_SWITCH: return version_message();
    case CMD_REFRESH: return cmd_refresh();
    case CMD_SIZE:
        {
            char text[64];
            std::snprintf(text, sizeof text, "Window size is %d x %d", li, co);
            message(MSG_ROW, TEXT_COL, text);
            return 0;
        }
    case CMD_SCREENSWITCH: return cmd_screenswitch();
    case CMD_ENVIRONMENT: return cmd_environment();
    case CMD_SHELL: return cmd_shell();
    case CMD_CMD: return cmd_cmd(par);
    case CMD_CAT: return cmd_cat(par);
    default: return cmd_parameter(code, par);
    }
}

}  // namespace

int getcmd(char *line, int size, long date)
{
    putrev(static_cast<int>(topof(&EADR) & 0xFF));
    message(MSG_ROW, TEXT_COL, "Please enter command :");
    lpos = lmxpos = 0;
    line[0] = '\0';
    int n = getline(line, size, 0, 0, INPUT_ROW, TEXT_COL, co - LINE_MARGIN);
    clrmsg(INPUT_ROW, TEXT_COL);
    clrmsg(MSG_ROW, TEXT_COL);
    setcursor();
    const char *text = line;
    while (*text == ' ')
        ++text;
    int answer;
    if (n < 0 || *text == '\0') {
        message(MSG_ROW, TEXT_COL, "No command received");
        answer = -1;
    } else {
        const char *par = text;
        int row = cmdsearch(&par, cmdtb, CMDTB_ROWS);
        if (row < 0) {
            show_message("Command \"%s\" not found", text);
            answer = -1;
        } else {
            answer = run(cmdtb[row].code, cmdtb[row].name, par, date);
        }
    }
    if (answer <= 0)
        getunget();
    clrmsg(MSG_ROW, TEXT_COL);
    return answer;
}

int keys_command() { return getcmd(lbuf, LBUF_SIZE, lastdate); }
