// Pick, put and delete on whole expressions: the pick buffers S0-S5 hold one expression each,
// laid as transport lays it; S0 receives whatever a put or a delete takes from the cursor, so
// that F5 brings it back. Every word leaving E gives up its screen position on EADR (AADR for a
// constructor taken from M), and copies never carry display marks: those belong to the screen.
#include <utility>
#include <vector>
#include "terminal/session.h"
#include "syntax/edit.h"
#include "syntax/display.h"
#include "syntax/parser.h"
#include "syntax/walk.h"
#include "terminal/terminal.h"

namespace {

constexpr edword NEW_DEF = 0x00021E88;      // def of arity 2 and type 30 around a put fdec
constexpr int FIRST_MATEL = ET_NUMBER_MAT_ELEMENTS;
constexpr int LAST_MATEL = ET_MAT_MAT_ELEMENTS;

using popfn = edword (*)(edstack *);

// A stack of its own for the length of one operation.
struct Scratch {
    edstack st{};
    Scratch() { crstack(&st, SEGMENT_CELLS); }
    ~Scratch() { killstack(&st); }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
};

edword unmarked(edword w) { return w & ~DISPLAY_MARKS; }

// One expression from src to dst as transport moves it, display marks cleared.
void moveby(edstack *src, edstack *dst, popfn rd)
{
    edword w = rd(src);
    if (w == 0)
        return;
    if (isconstr(w)) {
        for (edword i = arity(w); i > 0; --i)
            moveby(src, dst, rd);
        push(dst, unmarked(w));
        return;
    }
    mirror_atom(w, popping(src, rd), [dst](edword x) { push(dst, unmarked(x)); });
}

void droppositions(edstack *st, int n)
{
    for (int i = 0; i < n; ++i)
        ppop(st);
}

void notify(const char *text)
{
    if (EXT_INPUT_MODE)
        return;
    message(MSG_ROW, TEXT_COL, text);
    getunget();
    clrmsg(MSG_ROW, TEXT_COL);
}

void redraw()
{
    if (!batch)
        dispfa();
}

bool hascode(edword w, edword code) { return isconstr(w) && constrcode(w) == code; }

int passed() { return static_cast<int>(arity(topof(&M))) - static_cast<int>(arity(topof(&M1))); }

// The cursor stands on a whole transparent expression (a call at its function name).
bool ontransparent()
{
    edword c = topof(&M);
    return c != 0 && istransparent(c) && passed() == 0;
}

bool listelement(int t) { return t >= 0 && t < NETYPES && (etptb[t].accepts[0] & LIST_MARK) != 0; }

bool ismatrixelement(int t) { return t >= FIRST_MATEL && t <= LAST_MATEL; }

// The type of the expression after the one at the cursor.
int nexttype()
{
    edstack rest{};
    asgnst(&rest, &E);
    deletenf(&rest);
    return etype(topof(&rest));
}

// S0 gets a copy of the construct enclosing the cursor (its sub-expressions are all on E).
void saveenclosing()
{
    edword c = topof(&M);
    clearstack(&S0);
    edstack rest{};
    asgnst(&rest, &E);
    for (edword i = arity(c); i > 0; --i) {
        duplicate_unmarked(&rest, &S0);
        deletenf(&rest);
    }
    push(&S0, unmarked(c));
}

// ---- list elements for delexp ----

void elementtoS0()
{
    clearstack(&S0);
    take_at_cursor(&S0);
}

void removeelement()
{
    elementtoS0();
    decrarity(&M);
    decrarity(&M1);
}

void replaceelement(edword w)
{
    elementtoS0();
    push(&E, w);
}

// The previous element comes back under the cursor with its screen positions.
void bringback()
{
    int n = shown_words(&A);
    transport(&A, &E);
    for (int i = 0; i < n; ++i)
        move(&AADR, &EADR);
}

int deletelistelement(edword c)
{
    int remaining = static_cast<int>(arity(topof(&M1)));
    bool nextlist = remaining >= 2 && listelement(nexttype());
    if (passed() == 0) {
        if (hascode(c, ED_BRLAMBDA))
            replaceelement(settype(NOPAR, ET_VAR_LIST));
        else if (nextlist)
            removeelement();
        else
            return -2;
        return 0;
    }
    if (listelement(etype(topof(&A)))) {
        elementtoS0();
        decrarity(&M);
        bringback();
    } else if (remaining < 2) {
        if (!hascode(c, ED_CALL) && !hascode(c, ED_CONSAP))
            return -2;
        replaceelement(settype(NOPAR, ET_EXPR_LIST));
    } else if (nextlist) {
        removeelement();
    } else if (hascode(c, ED_FDEC)) {
        replaceelement(settype(NOPAR, ET_VAR_LIST));
    } else {
        return -2;
    }
    return 0;
}

// ---- put ----

// The pick buffer's expression may stand in a position of type p.
bool fits(int p, int c, edword top, edstack *s)
{
    if (p < 0 || p >= NETYPES || c < 0 || c >= NETYPES)
        return false;
    bool fit = classes_meet(etptb[p].accepts, etptb[c].cls);
    if (fit && ismatrixelement(c) && !(matpath1() && arity(topof(&M)) < 2)) {
        Scratch shape;
        duplicate(s, &shape.st);
        fit = matchmat(p, &shape.st);
    }
    if (!fit && hascode(top, ED_FDEC) && p == ET_EXPR_OR_DEF && !hascode(topof(&E), ED_DEF))
        fit = true;
    return fit;
}

bool isnameposition(int t)
{
    return t == ET_VAR_OR_FDEC || t == ET_VAR_OR_LET || t == ET_PATTERN_OR_LETP || t == ET_FCALL;
}

} // namespace

// ---- shared helpers ----

void transport_unmarked(edstack *src, edstack *dst) { moveby(src, dst, pop); }

void duplicate_unmarked(const edstack *src, edstack *dst)
{
    edstack copy{};
    asgnst(&copy, src);
    moveby(&copy, dst, popnf);
}

void retype_expr(edstack *st, int t)
{
    edword w = pop(st);
    if (w == 0)
        return;
    std::vector<edword> words{w};
    walk_atom(w, popping(st), [&words](edword x) { words.push_back(x); });
    for (auto it = words.rbegin(); it != words.rend(); ++it)
        push(st, settype(*it, t));
}

void discard_at_cursor()
{
    droppositions(&EADR, shown_words(&E));
    delete_expr(&E);
}

void take_at_cursor(edstack *dst)
{
    droppositions(&EADR, shown_words(&E));
    transport_unmarked(&E, dst);
}

// ---- pick ----

int pick(edstack *s)
{
    if (isempty(&E) || clearmarks(topof(&E)) == NOPAR)
        return -2;
    clearstack(s);
    bool whole = ontransparent();
    if (whole)
        push(&E, topof(&M));
    duplicate_unmarked(&E, s);
    if (whole)
        ppop(&E);
    return 0;
}

int pickexpr(edstack *s)
{
    int r = pick(s);
    notify(r == -2 ? "Can't pick NOPAR" : "Picked up CE");
    return r == 0 ? 1 : r;
}

// ---- put ----

int putexpr(edstack *s)
{
    edword top = topof(s);
    if (top == 0 || clearmarks(top) == NOPAR)
        return -2;
    int p = etype(topof(&E));
    bool whole = isnameposition(p) && !isempty(&M);
    if (whole)
        p = etype(topof(&M));
    int c = etype(top);
    if (c == ET_EXPR_OR_FDEC)
        c = ET_EXPR;
    else if (c == ET_EXPR_OR_DEF)
        c = hascode(top, ED_DEF) ? ET_DEF : ET_EXPR;
    if (!fits(p, c, top, s)) {
        notify("Type conflict, cmd ignored !");
        return -1;
    }
    if (whole)
        closeenclosing();
    Scratch old;
    if (hascode(top, ED_FDEC)) {
        if (hascode(topof(&M), ED_DEF)) {
            incrarity(&M);
            incrarity(&M1);
        } else {
            take_at_cursor(s);
            push(s, NEW_DEF);
        }
    } else {
        take_at_cursor(&old.st);
    }
    transport_unmarked(s, &E);
    duplicate(&E, s);
    if (!hascode(top, ED_FDEC))
        std::swap(S0, old.st);
    retype_expr(&E, p);
    Changes = 1;
    redraw();
    return 0;
}

// ---- delete ----

int delexp()
{
    edword w = topof(&E);
    if (w == 0)
        return -2;
    int t = etype(w);
    edword c = topof(&M);
    int changed = -2;
    if (listelement(t) && c != 0 && arity(c) >= 2 && (!ismatrixelement(t) || matpath1())) {
        changed = deletelistelement(c);
    } else if ((t == ET_VAR_OR_FDEC || t == ET_VAR_OR_LET || t == ET_PATTERN_OR_LETP) && c != 0) {
        saveenclosing();
        delfdec(1);
        changed = 0;
    } else if (t == ET_FCALL && c != 0) {
        saveenclosing();
        delfcn(1);
        changed = 0;
    } else if (hascode(w, ED_DEF)) {
        clearstack(&S0);
        duplicate_unmarked(&E, &S0);
        deldecl();
        changed = 0;
    }
    if (changed == 0) {
        Changes = 1;
        redraw();
    }
    return changed;
}

void delfdec(int keep)
{
    edword decl = pop(&M);
    ppop(&M1);
    if (isshown(decl))
        ppop(&AADR);
    for (edword i = arity(decl); i > 0; --i)
        discard_at_cursor();
    if (!keep) {
        incrarity(&M1);
        return;
    }
    decrarity(&M);
    edword enclosing = topof(&M);
    if (enclosing != 0 && arity(enclosing) == 1) {
        ppop(&M);
        ppop(&M1);
        if (isshown(enclosing))
            ppop(&AADR);
        incrarity(&M1);
        retype_expr(&E, ET_EXPR_OR_DEF);
    }
}

void deldecl()
{
    edword def = pop(&E);
    bool drawn = isshown(def) && !iselided(def);
    if (isshown(def))
        ppop(&EADR);
    for (edword i = arity(def); i > 1; --i) {
        if (drawn)
            discard_at_cursor();
        else
            delete_expr(&E);
    }
    retype_expr(&E, ET_EXPR_OR_DEF);
}

void delfcn(int keep)
{
    edword call = pop(&M);
    ppop(&M1);
    if (isshown(call))
        ppop(&AADR);
    for (edword i = arity(call); i > 0; --i)
        discard_at_cursor();
    incrarity(&M1);
    if (!keep)
        return;
    edword enclosing = topof(&M);
    edword placeholder = hascode(enclosing, ED_CALL) && arity(enclosing) == 2 ? NOPAR : HOLE;
    push(&E, settype(placeholder, enclosing == 0 ? ET_EXPR_OR_DEF : ET_EXPR));
}

void copywhole(edstack *st)
{
    copyst(&E, st);
    if (ontransparent())
        push(st, topof(&M));
}
