// The commands of the display and the cursor: the display mode, the print width and the display
// switches; turning an application into a function call and back; the arity at the cursor;
// stack listings; reading the terminal size again; the help viewer; comparing with S1.
#include "editor/editstate.h"
#include "terminal/session.h"
#include "editor/commands.h"
#include "syntax/edit.h"
#include "editor/help.h"
#include "editor/keyloop.h"
#include "editor/params.h"
#include "terminal/terminal.h"
#include "syntax/display.h"
#include "syntax/syntax.h"

#include <cstring>

namespace {

struct SmallSwitch {
    CmdCode code;
    int bit;
};
constexpr SmallSwitch smalltb[] = {
    {EC_SMALL, SMALL_SMALL},       {EC_DDECL, SMALL_ABB_DEF},   {EC_DGOAL, SMALL_GOAL},
    {EC_DFCT, SMALL_FCTLIST},      {EC_DTDECL, SMALL_ABB_IDEF}, {EC_VERTICAL, SMALL_VERTICAL},
    {EC_VERT1, SMALL_VERTICAL1},   {EC_VERT2, SMALL_VERTICAL2},
};

// The cursor is on the first sub-expression of the innermost open constructor.
bool on_first_of_parent()
{
    return !isempty(&M) && arity(topof(&M)) == arity(topof(&M1));
}

// The innermost open constructor gets the code, on M and on M1, arity and marks kept. The
// caller then closes it, so that the redraw lays the changed construct out again.
void recode_parent(edword code)
{
    edword m = pop(&M), m1 = pop(&M1);
    push(&M, (m & ~CODE_MASK) | code);
    push(&M1, (m1 & ~CODE_MASK) | code);
}

bool iscall(edword c)
{
    return isconstr(c) &&
           (constrcode(c) == ED_CALL || constrcode(c) == callkon(static_cast<int>(arity(c))));
}

struct StackName {
    const char *name;
    edstack *st;
    const char *title;
    bool addresses;
};

}  // namespace

int cmd_display(CmdCode code, const char *par)
{
    for (const SmallSwitch &s : smalltb)
        if (s.code == code)
            return chgdm(s.bit, par);
    int n;
    bool given = param_number(&par, &n);
    if (code == EC_WIDTH) {
        if (given && n > MIN_WIDTH)
            width = n;
        show_number("Width = %d", width);
        return 0;
    }
    if (given && n != dmode) {
        dmode = n;
        redraw_expression();
    }
    show_number("dmode = %d", dmode);
    return 0;
}

int cmd_function()
{
    edword w = topof(&E);
    bool name = isletterword(w) || (isfuncword(w) && ispredef(w, functions, nfunct) >= 0);
    if (!name || constrcode(topof(&M)) != ED_AP || !on_first_of_parent()) {
        message(MSG_ROW, TEXT_COL, "Wrong position or no variable ?");
        return -1;
    }
    edword call = checkf(w, topof(&M));
    recode_parent(call ? constrcode(call) : ED_CALL);
    retype_expr(&E, ET_FCALL);
    closeenclosing();
    dispfa();
    return 1;
}

int cmd_apply()
{
    if (iscall(topof(&E)))
        pass_transparent();             // the whole call: its function name is meant
    if (etype(topof(&E)) != ET_FCALL || !iscall(topof(&M)) || !on_first_of_parent()) {
        message(MSG_ROW, TEXT_COL, "Wrong position ?");
        return -1;
    }
    recode_parent(ED_AP);
    retype_expr(&E, ET_EXPR);
    closeenclosing();
    dispfa();
    return 1;
}

int cmd_arity()
{
    edword c = topof(&E);
    if (!isconstr(c) && istransparent(topof(&M)) && on_first_of_parent())
        c = topof(&M);
    if (!isconstr(c)) {
        message(MSG_ROW, TEXT_COL, "CE is an atom");
        return 0;
    }
    show_number("arity = %d", static_cast<int>(arity(c)));
    return 0;
}

int cmd_stack(const char *par)
{
    const StackName stacktb[] = {
        {"a", &A, "A:", false},     {"aa", &AADR, "AADR:", true}, {"b", &B, "B:", false},
        {"e", &E, "E:", false},     {"ea", &EADR, "EADR:", true}, {"m", &M, "M:", false},
        {"m1", &M1, "M1:", false},  {"m2", &M2, "M2:", false},    {"r", &R, "R:", false},
        {"r1", &R1, "R1:", false},  {"r2", &R2, "R2:", false},    {"s", &S0, "S:", false},
        {"s1", &S1, "S1:", false},  {"s2", &S2, "S2:", false},    {"u", &U, "U:", false},
    };
    char name[4];
    if (param_word(&par, name, sizeof name - 1) <= 0)
        return 1;
    for (const StackName &s : stacktb)
        if (std::strcmp(name, s.name) == 0) {
            dsplstack(s.st, s.title, s.addresses ? 0 : 1, 1);
            return 1;
        }
    return 1;
}

int cmd_refresh()
{
    clearscreen();
    initscreen();
    getnew_termsizes(&co, &li);
    clear_and_redraw();
    return 1;
}

int cmd_help(const char *par)
{
    char word[HELP_KEYWORD_SIZE];
    int n = param_word(&par, word, HELP_KEYWORD_SIZE - 1);
    if (n < 0) {
        message(MSG_ROW, TEXT_COL, INVALID_PARAMETER);
        return -1;
    }
    help(n > 0 ? word : "help", 1);
    return 1;
}

int cmd_comp()
{
    clearstack(&V);
    clearstack(&B);
    copywhole(&V);
    duplicate(&S1, &B);
    bool same = findp(&B, &V) != 0;
    message(MSG_ROW, TEXT_COL, same ? "Expressions are identical" : "Expressions are not identical");
    clearstack(&V);
    clearstack(&B);
    return 0;
}
