// Counted moves of the cursor through every word, shown or not: to the goal (the body of the
// outermost `def`) and n words to the right. A word outside the shown part has no position, so
// a move that passes one ends in a redraw of the enclosing expression (fdisplay).
// Every step keeps E/A, M/M1 and the positions of the shown words in step, as cursor.cpp does.
#include "syntax/display.h"

#include "terminal/session.h"
#include "terminal/terminal.h"

namespace {

int passed() { return static_cast<int>(arity(topof(&M))) - static_cast<int>(arity(topof(&M1))); }

int remaining() { return static_cast<int>(arity(topof(&M1))); }

// A walk through all words; outside is set once a word without a position was passed.
struct Walk {
    bool outside = false;
};

// Closes the finished constructors (a step that counts nothing).
void close_done()
{
    while (!isempty(&M) && remaining() == 0) {
        move(&M, &A);
        ppop(&M1);
    }
}

// One word to the right, opening every constructor. False when there is no word to pass.
bool step_right(Walk &walk)
{
    edword w = topof(&E);
    if (w == 0)
        return false;
    if (remaining() > 0)
        decrarity(&M1);
    if (isshown(w))
        move(&EADR, &AADR);
    else
        walk.outside = true;
    if (isconstr(w) && arity(w) > 0)
        move2(&E, &M, &M1);
    else
        transport(&E, &A);
    close_done();
    return true;
}

// One word to the left: out of a constructor entered last, or onto the last word of the
// previous sub-expression. False when there is no previous word.
bool step_left(Walk &walk)
{
    if (!isempty(&M) && passed() == 0) {
        edword c = move(&M, &E);
        ppop(&M1);
        incrarity(&M1);
        if (isshown(c))
            move(&AADR, &EADR);
        else
            walk.outside = true;
        return true;
    }
    edword w = topof(&A);
    if (w == 0)
        return false;
    while (isconstr(w) && arity(w) > 0) {
        move(&A, &M);
        push(&M1, setarity(w, 0));
        w = topof(&A);
    }
    transport(&A, &E);
    incrarity(&M1);
    if (isshown(w))
        move(&AADR, &EADR);
    else
        walk.outside = true;
    return true;
}

// A call's constructor whose name is under the cursor: the call is meant; close it first.
void close_call_name(Walk &walk)
{
    edword c = topof(&M1);
    if (c != 0 && istransparent(c) && passed() == 0)
        step_left(walk);
}

bool is_def(edword w) { return isconstr(w) && constrcode(w) == ED_DEF; }

// Inside the outermost `def` (on the bottom of M), the cursor is still before its body: on a
// definition, or inside one (entering a sub-expression has taken it off the def's count).
bool before_body()
{
    int left = static_cast<int>(arity(bottom(&M1)));
    return stacksize(&M) == 1 ? left > 1 : left >= 1;
}

// The goal is reached: only the outermost `def` is open and only its body remains.
bool at_goal() { return stacksize(&M) == 1 && is_def(topof(&M)) && remaining() == 1; }

void finish(const Walk &walk, int redraw)
{
    if (!walk.outside && isshown(topof(&E))) {
        pass_transparent();
        if (redraw)
            putcursor();
    } else if (redraw) {
        fdisplay(1);
    }
}

}  // namespace

void scrollgoal(int redraw)
{
    Walk walk;
    close_call_name(walk);
    long limit = 2 * (stacksize(&E) + stacksize(&A) + stacksize(&M)) + 4;
    while (!at_goal() && limit-- > 0) {
        edword outer = bottom(&M);
        bool moved;
        if (!is_def(outer))
            moved = isempty(&M) && is_def(topof(&E)) ? step_right(walk) : step_left(walk);
        else
            moved = before_body() ? step_right(walk) : step_left(walk);
        if (!moved)
            break;      // the whole expression is no `def`: there is no goal
    }
    finish(walk, redraw);
}

void scright(int n, int redraw)
{
    Walk walk;
    close_call_name(walk);
    for (int i = 0; i < n; ++i)
        if (!step_right(walk) || topof(&E) == 0)
            error("srght: fehler\n\r");
    close_done();
    if (!redraw) {
        if (isshown(topof(&E)))
            putcursor();
        return;
    }
    finish(walk, redraw);
}
