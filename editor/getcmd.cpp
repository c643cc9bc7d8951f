// The command line: reads one line after "Please enter command :", finds its first word in
// cmdtb and runs the command with the rest of the line. A failure (an answer of 0 or less)
// stays on the message line until a key is pressed.
#include "editor/editstate.h"
#include "terminal/session.h"
#include "editor/commands.h"
#include "syntax/edit.h"
#include "editor/keyloop.h"
#include "editor/search.h"
#include "editor/history.h"
#include "editor/stepper.h"
#include "editor/params.h"
#include "editor/printcmds.h"
#include "terminal/terminal.h"

#include <cstdio>

namespace {

// Answers 0 rather than 1 so that getcmd waits for a key before it clears the message line;
// otherwise the version text would vanish at once.
int version_message()
{
    vers_msg();
    return 0;
}

int run(CmdCode code, const char *name, const char *par, long date)
{
    switch (code) {
    case EC_NOT_IMPLEMENTED:
        show_message("Command \"%s\" not implemented yet", name);
        return -1;
    case EC_REDUCE: case EC_CALL: case EC_SAVEGRAPH: case EC_PRELOAD:
        return cmd_reduction(code, par);
    case EC_SPECIAL: return cmd_special(par);
    case EC_TRANSL: return cmd_transl(par);
    case EC_PREPROCESS: return cmd_preprocess(par);
    case EC_EXIT:
        unget(KEY_INTERRUPT_CODE);
        return 1;
    case EC_EXITGRAPH: return REQ_EXITGRAPH;
    case EC_SAVE: return cmd_save(par);
    case EC_GET: return cmd_get(par);
    case EC_STORE: return cmd_store(par);
    case EC_LOAD: return cmd_load(par);
    case EC_READ: return cmd_read(par);
    case EC_PP: return cmd_pp(par);
    case EC_APPEND: return cmd_append(par);
    case EC_PRINT: return cmd_print(par);
    case EC_PAPER: return cmd_paper(par);
    case EC_PROTOCOLL: return cmd_protocoll(par);
    case EC_DOC: return cmd_doc(par);
    case EC_LIB: case EC_EXT: return cmd_lib_or_ext(code, par);
    case EC_INITFILE: return cmd_initfile(par);
    case EC_SAVEPARMS: return cmd_saveparms(date);
    case EC_DMODE: case EC_WIDTH: case EC_SMALL: case EC_DDECL: case EC_DGOAL:
    case EC_DFCT: case EC_DTDECL: case EC_VERTICAL: case EC_VERT1: case EC_VERT2:
        return cmd_display(code, par);
    case EC_FIND: case EC_NEXT: return findexpr(code);
    case EC_FINDEXPRESSION: return cmd_findexpression(par);
    case EC_REPLACE: return cmd_replace(par);
    case EC_COMP: return cmd_comp();
    case EC_APPLY: return cmd_apply();
    case EC_FUNCTION: return cmd_function();
    case EC_ARITY: return cmd_arity();
    case EC_STACK: return cmd_stack(par);
    case EC_HELP: return cmd_help(par);
    case EC_DEFKEYS:
        clearscreen();
        defkeys();
        clear_and_redraw();
        return 1;
    case EC_VERSION: case EC_SWITCH: return version_message();
    case EC_REFRESH: return cmd_refresh();
    case EC_SIZE:
        {
            char text[64];
            std::snprintf(text, sizeof text, "Window size is %d x %d", li, co);
            message(MSG_ROW, TEXT_COL, text);
            return 0;
        }
    case EC_SCREENSWITCH: return cmd_screenswitch();
    case EC_ENVIRONMENT: return cmd_environment();
    case EC_SHELL: return cmd_shell();
    case EC_CMD: return cmd_cmd(par);
    case EC_CAT: return cmd_cat(par);
    case EC_SHOWKEYS: return cmd_showkeys();
    case EC_UNDO: return undo_change();
    case EC_REDO: return redo_change();
    case EC_STEPPER: return stepper();
    default: return cmd_parameter(code, par);
    }
}

}  // namespace

// line is the caller's buffer of size characters; it is overwritten, and par points into it while
// the command runs.
int getcmd(char *line, int size, long date)
{
    putrev(static_cast<int>(topof(&EADR) & 0xFF));
    message(MSG_ROW, TEXT_COL, "Please enter command :");
    // The line editor's position and extent are shared globals, so they are reset before each new
    // input.
    lpos = lmxpos = 0;
    line[0] = '\0';
    // On 80 columns the input field is 80 - 11 = 69 wide.
    int n = getline(line, size, 0, 0, INPUT_ROW, TEXT_COL, co - LINE_MARGIN);
    clrmsg(INPUT_ROW, TEXT_COL);
    clrmsg(MSG_ROW, TEXT_COL);
    setcursor();
    const char *text = line;
    while (*text == ' ')
        ++text;
    int answer;
    // A negative n and a line of blanks alone are treated alike.
    if (n < 0 || *text == '\0') {
        message(MSG_ROW, TEXT_COL, "No command received");
        answer = -1;
    } else {
        // cmdsearch gets par by address to move it past the command word; text keeps the start, so
        // the "not found" message quotes the line from its first word.
        const char *par = text;
        int row = cmdsearch(&par, cmdtb, CMDTB_ROWS);
        if (row < 0) {
            show_message("Command \"%s\" not found", text);
            answer = -1;
        } else {
            answer = run(cmdtb[row].code, cmdtb[row].name, par, date);
        }
    }
    // The wait must come before the clrmsg below, which wipes the message.
    if (answer <= 0)
        getunget();
    clrmsg(MSG_ROW, TEXT_COL);
    return answer;
}
