// The key loop: reads one key at a time and acts on it until a key or a command ends the editing
// with a request for the main loop. Printable characters start the entry of an expression, the
// colon names a function key by number, cursor and function keys call the other subsystems.
// Every key that moves the cursor or changes the expression sets Changes; around every key that
// may change the expression the undo history looks for a change to keep. Leaving the editing
// for good keeps a changed expression in a recovery file; a change of the window's size while
// a key is awaited redraws the screen; a pasted text is always an expression's text.
#include "terminal/session.h"
#include "editor/editstate.h"
#include "syntax/edit.h"
#include "editor/keyloop.h"
#include "editor/files.h"
#include "editor/params.h"
#include "editor/commands.h"
#include "editor/help.h"
#include "editor/history.h"
#include "editor/stepper.h"
#include "editor/recover.h"
#include "editor/redcall.h"
#include "terminal/terminal.h"
#include "syntax/display.h"
#include "syntax/parser.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int FKEY_PROMPT_COL = 59;     // "- Function Key -" on the message line

// The colon: the user types F and a number on the input line.
int fkey_by_number()
{
    message(MSG_ROW, FKEY_PROMPT_COL, "- Function Key -");
    int w = co - LINE_MARGIN;
    std::vector<char> line(static_cast<size_t>(w) + 2, '\0');
    line[0] = 'F';
    lpos = lmxpos = 1;
    int n = getline(line.data(), w + 1, 1, 1, INPUT_ROW, TEXT_COL, w);
    int key = n < 0 ? ':' : fkey_by_text(line.data());
    clrmsg(INPUT_ROW, TEXT_COL);
    clrmsg(MSG_ROW, FKEY_PROMPT_COL);
    return key;
}

void no_function()
{
    putch(BELL);
    message(MSG_ROW, TEXT_COL, "No Function for that Key !");
    getunget();
    clrmsg(MSG_ROW, TEXT_COL);
}

void reduce_key(int count)
{
    if (redc(count, RS_NORMAL) != RED_OK) {
        message(MSG_ROW, TEXT_COL, msg[0] ? msg : REDUCE_FAILED);
        getunget();
        clrmsg(MSG_ROW, TEXT_COL);
    }
}

// The terminal back in its normal mode, and where a changed expression went.
void restore_terminal(const std::string &recovery)
{
    switchterm(0);
    std::fflush(stdout);
    recover_report(recovery);
}

// Ends the editing without refreshing the state record (request 0).
void leave_editing()
{
    if (stopred() < 0)
        message(MSG_ROW, TEXT_COL, "Error stopping velmor, halting anyway !");
    restore_terminal(recover_write());
}

// After a change of the window's size: the whole screen again, as it was.
void redraw_resized()
{
    initscreen();
    dispfa();
    reshow_message();
}

void empty_stacks_but_s0()
{
    edstack *const stacks[] = {&E,  &A,  &V,  &B,  &U,  &U2, &U3, &M, &M1, &M2,
                               &S1, &S2, &S3, &S4, &S5, &R,  &R1, &R2, &EADR, &AADR};
    for (edstack *s : stacks)
        clearstack(s);
}

// F8: the command line. Answers true when its answer ends the editing (3, 10 or 11).
bool command_key(editstate *st)
{
    int k = getcmd(lbuf, LBUF_SIZE, lastdate);
    if (k != REQ_REDUCE && k != REQ_SAVEGRAPH && k != REQ_EXITGRAPH)
        return false;
    std::string recovery;
    if (k != REQ_REDUCE) {
        release_request();
        recovery = recover_write();
    }
    if (k == REQ_SAVEGRAPH) {
        message(MSG_ROW, TEXT_COL, "Saving expression !");
        empty_stacks_but_s0();
    } else if (k == REQ_EXITGRAPH) {
        message(MSG_ROW, TEXT_COL, "Exit from editor !");
    }
    storeedst(0, st);
    st->request = k;
    if (k == REQ_REDUCE)
        linemode(1);            // the main loop reduces on the editor's screen
    else
        restore_terminal(recovery);
    return true;
}

void down_key()
{
    if (XUDI_down == XUDI_LINE && srow < li - 1)   // the last row has no row below it
        position(scol, srow + 1, 1);
    else
        rbscroll(1);
}

void up_key()
{
    if (XUDI_up == XUDI_LINE && srow > EXPR_ROW)
        position(scol - 1, srow - 1, 1);
    else
        scrollup(1);
}

edstack *pick_buffer(int key)
{
    switch (key) {
    case KEY_F5: case KEY_SHIFT_F5: return &S0;
    case KEY_F6: case KEY_SHIFT_F6: return &S1;
    default: return &S2;
    }
}

// Undo, redo and the step view: a refusal (nothing to undo) stays until a key is pressed.
void refusal_waits(int (*act)())
{
    if (act() < 0) {
        getunget();
        clrmsg(MSG_ROW, TEXT_COL);
    }
}

// The keys that may change the expression: undo keeps what they change.
bool may_change(int k)
{
    switch (k) {
    case KEY_DELETE: case KEY_CTRL_R: case KEY_F1: case KEY_SHIFT_F1: case KEY_F2:
    case KEY_F5: case KEY_F6: case KEY_F7: case KEY_F8: case KEY_STEPPER:
        return true;
    default:
        return false;
    }
}

// Acts on one key; answers true when the editing ends.
bool dispatch(int k, editstate *st)
{
    switch (k) {
    case KEY_INTERRUPT_CODE:
    case KEY_SHIFT_F8:
        clearscreen();
        leave_editing();
        return true;
    case KEY_SUSPEND:
        leave_editing();
        return true;
    case KEY_CTRL_F: scrolldown(1); Changes = 1; break;
    case KEY_CTRL_G: scrollgoal(1); Changes = 1; break;
    case KEY_LEFT: scrolleft(1); Changes = 1; break;
    case KEY_DOWN: down_key(); Changes = 1; break;
    case KEY_RIGHT:
    case KEY_RETURN: scrollright(1); Changes = 1; break;
    case KEY_UP: up_key(); Changes = 1; break;
    case KEY_HOME: scrollhome(1); Changes = 1; break;
    case KEY_DELETE: delexp(); Changes = 1; break;
    case KEY_IGNORED: break;
    case KEY_CTRL_R:
    case KEY_F1: reduce_key(def_redcnt); break;
    case KEY_SHIFT_F1: reduce_key(NO_LIMIT_STEPS); break;
    case KEY_F2: infile(); Changes = 1; break;
    case KEY_SHIFT_F2: writefile(&E); break;
    case KEY_F3: topb(); display(1); break;     // from the outermost shown expression, and back
    case KEY_SHIFT_F3: fdisplay(1); break;
    case KEY_F4: help("help", 1); break;
    case KEY_F5:
    case KEY_F6:
    case KEY_F7: putexpr(pick_buffer(k)); Changes = 1; break;
    case KEY_SHIFT_F5:
    case KEY_SHIFT_F6:
    case KEY_SHIFT_F7: pickexpr(pick_buffer(k)); break;
    case KEY_F8: return command_key(st);
    case KEY_UNDO: refusal_waits(undo_change); break;
    case KEY_REDO: refusal_waits(redo_change); break;
    case KEY_STEPPER: refusal_waits(stepper); break;
    default: no_function(); break;
    }
    return false;
}

// A key that starts the entry of an expression: printable, the colon excepted.
bool starts_input(int k) { return k >= 0x20 && k < 0x7F && k != ':'; }

}  // namespace

int fkey_by_text(const char *line)
{
    int n = 0;
    if (std::sscanf(line, "F%d", &n) != 1 || n < 1 || n > 16)
        return ':';
    return FKEY_BY_NUMBER[n - 1];
}

int istop()
{
    if (isempty(&M))
        return 1;
    return etype(topof(&E)) == ET_FCALL && stacksize(&M) == 1 &&
                   arity(topof(&M)) == arity(topof(&M1)) && isempty(&A)
               ? 1
               : 0;
}

int editor_keyloop(editstate *st)
{
    st->request = REQ_END;
    redraw_screen = redraw_resized;
    keep_work = [] {
        release_request();
        return recover_note(recover_write());
    };
    if (st->mode != 2) {
        std::string held = take_held_message();
        initscreen();
        display(1);
        vers_msg();
        getunget();
        clrmsg(MSG_ROW, TEXT_COL);
        if (!held.empty())
            message(MSG_ROW, TEXT_COL, held.c_str());
    }
    for (;;) {
        on_resize = redraw_resized;
        int k = getkey();
        on_resize = nullptr;
        if (starts_input(k) || (k == ':' && key_was_pasted())) {
            unget(k);
            lbuf[0] = static_cast<char>(k);
            lbuf[1] = '\0';
            lpos = lmxpos = 0;
            history_begin();
            input(lbuf, LBUF_SIZE, 1);
            history_end();
            continue;
        }
        if (k == ':')
            k = fkey_by_number();
        bool kept = may_change(k);
        if (kept)
            history_begin();
        bool ends = dispatch(k, st);
        if (kept)
            history_end();
        if (ends)
            return 0;
    }
}
