// Cursor movement over the shown expression. The cursor splits the expression: E from the cursor
// on, A before it (mirrored), M the open constructors, M1 their remaining counts (the
// sub-expressions not yet passed, the one under the cursor included). Every shown word has one
// position: on EADR from the cursor on (top = the cursor's), on AADR before it. Every move keeps
// the four pairs in step; a call's constructor is never a resting place (its name stands for it).
// putcursor and setcursor put the terminal's cursor where the top of EADR says.
#include "syntax/display.h"
#include "syntax/walk.h"
#include "terminal/session.h"

#include "terminal/terminal.h"

namespace {

int passed() { return static_cast<int>(arity(topof(&M))) - static_cast<int>(arity(topof(&M1))); }

int remaining() { return static_cast<int>(arity(topof(&M1))); }

bool open_shown(edword w) { return isconstr(w) && isshown(w) && !iselided(w) && arity(w) > 0; }

int position_of(edword p) { return static_cast<int>(p >> POS_SHIFT); }

void move_positions(edstack *src, edstack *dst, int n)
{
    for (int i = 0; i < n; ++i)
        move(src, dst);
}

// Moves the finished shown constructors from M to A.
void close_finished()
{
    while (!isempty(&M) && isshown(topof(&M1)) && remaining() == 0) {
        move(&M, &A);
        ppop(&M1);
    }
}

// Closes the innermost open constructor back onto E: its passed sub-expressions return, the
// cursor stands on it. Positions are the caller's business.
void close_onto_e()
{
    for (int n = passed(); n > 0; --n)
        transport(&A, &E);
    move(&M, &E);
    ppop(&M1);
    incrarity(&M1);
}

// Counts the words of the top expression of st that satisfy pred, an atom once by its top word
// (st unchanged).
template <class Pred>
int count_words(const edstack *st, Pred pred)
{
    edstack copy = *st;
    int n = 0;
    walk_parts(popping<popnf>(&copy), [&n, pred](edword w) { n += pred(w) ? 1 : 0; }, [](edword) {});
    return n;
}

int holes_in(const edstack *st) { return count_words(st, [](edword w) { return ishole(w); }); }

// Takes the sub-expression on top of A back onto E with its positions; the innermost open
// constructor gets it back into its count. Answers the number of positions moved.
int take_back()
{
    int n = shown_words(&A);
    placeh += holes_in(&A);
    transport(&A, &E);
    move_positions(&AADR, &EADR, n);
    incrarity(&M1);
    return n;
}

// Passes the sub-expression under the cursor to A with its positions.
void skip_over()
{
    int n = shown_words(&E);
    if (remaining() > 0)
        decrarity(&M1);
    transport(&E, &A);
    move_positions(&EADR, &AADR, n);
}

// Reopens the constructor on top of A: all its sub-expressions count as passed.
void reopen()
{
    edword w = move(&A, &M);
    push(&M1, setarity(w, 0));
}

// One step back to the previous shown word, after its position went back to EADR.
void step_left()
{
    if (!isempty(&M) && passed() == 0) {
        close_onto_e();
        return;
    }
    for (edword w; (w = topof(&A)) != 0;) {
        if (!isshown(w)) {
            transport(&A, &E);
            incrarity(&M1);
            if (!isempty(&M) && passed() == 0) {
                edword c = topof(&M);
                close_onto_e();
                if (isshown(c))
                    return;
            }
            continue;
        }
        if (open_shown(w)) {
            reopen();
            continue;
        }
        transport(&A, &E);
        incrarity(&M1);
        return;
    }
}

bool on_open_call()
{
    edword w = topof(&E);
    return istransparent(w) && isshown(w) && !iselided(w) && arity(w) > 0;
}

// A bound on any walk over positions: each position can be passed once in each direction.
long walk_limit() { return 2 * (stacksize(&EADR) + stacksize(&AADR)) + 4; }

}  // namespace

int shown_words(const edstack *st)
{
    return count_words(st, [](edword w) { return isshown(w); });
}

void pass_transparent()
{
    for (long n = walk_limit(); n > 0 && on_open_call(); --n)
        if (!scrlright())
            break;
}

void scrltop()
{
    while (!isempty(&M) && isshown(topof(&M)))
        close_onto_e();
    while (move(&AADR, &EADR) != 0) {
    }
}

int scrlright()
{
    if (second(&EADR) == 0) {
        scrltop();
        return 0;
    }
    move(&EADR, &AADR);
    for (;;) {
        if (remaining() > 0)
            decrarity(&M1);
        edword w = topof(&E);
        if (open_shown(w)) {
            move2(&E, &M, &M1);
        } else {
            transport(&E, &A);
            close_finished();
        }
        edword next = topof(&E);
        if (next == 0 || isshown(next))
            return 1;
    }
}

void scrollright(int redraw)
{
    scrlright();
    pass_transparent();
    if (redraw)
        putcursor();
}

void scrolleft(int redraw)
{
    long limit = walk_limit();
    do {
        if (isempty(&AADR)) {
            while (second(&EADR) != 0 && limit-- > 0)
                scrlright();
            break;
        }
        move(&AADR, &EADR);
        step_left();
    } while (on_open_call() && limit-- > 0);
    if (redraw)
        putcursor();
}

int scrlup()
{
    if (isempty(&M))
        return 0;
    int moved = 0;
    for (int n = passed(); n > 0; --n)
        moved += take_back();
    edword c = move(&M, &E);
    ppop(&M1);
    if (isshown(c) && move(&AADR, &EADR) != 0)
        moved += 1;
    incrarity(&M1);
    return moved;
}

void scrollup(int redraw)
{
    int moved = scrlup();
    if (!isshown(topof(&E))) {
        if (redraw)
            display(1);
        return;
    }
    if (moved == 1 && on_open_call() && !isempty(&M)) {
        scrollup(redraw);
        return;
    }
    if (moved > 1 || on_open_call())
        pass_transparent();     // a call at the top: its name stands for it
    if (redraw)
        putcursor();
}

void scrolldown(int redraw)
{
    if (scrlright()) {
        for (long n = walk_limit(); n > 0 && isshown(topof(&M)); --n) {
            edword w = topof(&E);
            if (isconstr(w) && !iselided(w))
                break;
            if (!scrlright())
                break;
        }
    }
    pass_transparent();
    if (redraw)
        putcursor();
}

void rbscroll(int redraw)
{
    if (!isempty(&M)) {
        edword c = topof(&M);
        if (istransparent(c) && passed() == 0 && isshown(second(&M))) {
            close_onto_e();
            move(&AADR, &EADR);
        }
    }
    if (!isempty(&M) && isshown(topof(&M))) {
        if (remaining() > 1) {
            for (long n = walk_limit(); n > 0; --n) {
                skip_over();
                if (remaining() == 0) {
                    scrlup();
                    scrlright();
                }
                if (isshown(topof(&E)))
                    break;
            }
        } else {
            scrollup(0);
            scrlright();
        }
    }
    pass_transparent();
    if (redraw)
        putcursor();
}

void scrolltop(int redraw)
{
    scrltop();
    pass_transparent();
    if (redraw)
        putcursor();
}

void scrollhome(int redraw)
{
    edword p = topof(&AADR);
    if ((p & 0xFF) != 0 || second(&AADR) != 0) {
        scrolltop(redraw);
        return;
    }
    bool opened = !isempty(&M);
    closeall();
    if (opened && redraw)
        display(1);
    else if (redraw)
        putcursor();
}

void closeall()
{
    while (!isempty(&M))
        close_onto_e();
    while (move(&AADR, &EADR) != 0) {
    }
}

void topb()
{
    clearstack(&M2);
    edstack copy = M1;
    for (edword w; (w = popnf(&copy)) != 0 && isshown(w);)
        push(&M2, w);
    scrltop();
}

void scrollback()
{
    placeh = 0;
    edword w = topof(&A);
    if (!isconstr(w)) {
        take_back();
        clearstack(&M2);
    } else if (!isempty(&M2)) {
        while (!isempty(&M2)) {
            edword copy = pop(&M2);
            if (!open_shown(topof(&A))) {
                take_back();
                clearstack(&M2);
                scrolltop(1);
                return;
            }
            reopen();
            int want = static_cast<int>(arity(copy));
            while (want-- > 0 && passed() > 0)
                take_back();
        }
        if (passed() > 0 && remaining() == 0)
            take_back();
        if (!isshown(topof(&E))) {
            scrolltop(1);
            return;
        }
    } else {
        take_back();
    }
    pass_transparent();
    putcursor();
}

// The position of the word before the cursor, passing a call's constructor that shares the
// cursor's position; -1 when there is none.
int previous_place()
{
    int here = position_of(topof(&EADR));
    edstack copy = AADR;
    for (edword p; (p = popnf(&copy)) != 0;)
        if (position_of(p) != here)
            return position_of(p);
    return -1;
}

void position(int col, int row, int redraw)
{
    int target = row * co + col;
    int here = position_of(topof(&EADR));
    long limit = walk_limit();
    if (target < here) {
        while (!isempty(&AADR) && target < previous_place() && limit-- > 0)
            scrolleft(0);
    } else {
        while (second(&EADR) != 0 && target > position_of(topof(&EADR)) && limit-- > 0)
            scrollright(0);
    }
    if (redraw)
        putcursor();
}

void putcursor()
{
    int position = int(topof(&EADR) >> 16);
    scol = position % co;
    srow = position / co;
    cursorxy(srow, scol);
    flush_if_interactive();
}

// Rewriting the character under the cursor removes a standout highlight that putrev left.
void setcursor()
{
    if (batch)
        return;
    cursorxy(srow, scol);
    int shown = int(topof(&EADR) & 0xff);
    if (shown != 0) {
        putch(shown);
        sendcap(Tcap.le);
    }
    flush_if_interactive();
}
