// Structural comparison of two expressions, read word by word in prefix order: a hole in the
// pattern matches any whole sub-expression, and bits 8-15 (type and display marks) never
// count. Words taken off are parked on U (pattern) and U2 (text) above a sentinel, and the
// open constructors on M above another, so both stacks are exactly as before afterwards.
#include <cstdio>
#include "terminal/session.h"
#include "syntax/edit.h"

namespace {

constexpr edword SENTINEL = BRMARK;         // never a word of an expression
constexpr edword IDENTITY = 0xFFFF00FF;     // the bits two words must share to agree

// Every parked word goes back where it came from.
void restore(edstack *p, edstack *x)
{
    edword w;
    while ((w = pop(&U)) != 0 && w != SENTINEL)
        push(p, w);
    while ((w = pop(&U2)) != 0 && w != SENTINEL)
        push(x, w);
}

void unwindopen()
{
    edword w;
    while ((w = pop(&M)) != 0 && w != SENTINEL) {
    }
}

// After a complete sub-expression: close the constructors it completes. Answers true when the
// whole expression is complete.
bool closecompleted()
{
    for (;;) {
        edword m = pop(&M);
        if (m == SENTINEL)
            return true;
        if (!isconstr(m)) {
            char text[64];
            std::snprintf(text, sizeof text, "Illegal element %lx in findp",
                          static_cast<unsigned long>(m));
            error(text);
        }
        if (arity(m) != 0) {
            push(&M, decarity(m));
            return false;
        }
    }
}

} // namespace

void stransp(edstack *src, edstack *dst)
{
    for (int n = exprsize(src); n > 0; --n)
        move(src, dst);
}

int findp(edstack *p, edstack *x)
{
    push(&U, SENTINEL);
    push(&U2, SENTINEL);
    push(&M, SENTINEL);
    for (;;) {
        edword w = pop(p);
        edword y = pop(x);
        bool complete = true;
        if (w != 0 && y != 0 && ishole(w)) {
            push(&U, w);
            push(x, y);
            stransp(x, &U2);
        } else if (w == 0 || y == 0 || (w & IDENTITY) != (y & IDENTITY)) {
            if (w != 0)
                push(p, w);
            if (y != 0)
                push(x, y);
            unwindopen();
            restore(p, x);
            return 0;
        } else {
            push(&U, w);
            push(&U2, y);
            if (isconstr(w))
                push(&M, w);
            else
                complete = (w & MULTI_FIRST) != MULTI_FIRST;
        }
        if (complete && closecompleted()) {
            restore(p, x);
            return 1;
        }
    }
}
