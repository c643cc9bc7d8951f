// The undo log of the parser's readers over M and M1: every push, pop and count of a
// sub-expression made while a line is parsed, undone in reverse order when the search goes back
// to a choice point. Outside a parse nothing is logged.
#include "syntax/parse_undo.h"
#include <climits>
#include <vector>
#include "syntax/parser.h"

namespace {

enum class Change : uint8_t { Pushed, Popped, Counted };

struct Undo {
    edstack *st;
    edword w;       // the word popped, or the word before it was counted
    Change change;
};

std::vector<Undo> undo;

void logchange(edstack *st, edword w, Change change)
{
    if (parser.active)
        undo.push_back({st, w, change});
}

void undoto(size_t n)
{
    while (undo.size() > n) {
        const Undo &u = undo.back();
        if (u.change != Change::Popped)
            ppop(u.st);
        if (u.change != Change::Pushed)
            push(u.st, u.w);
        undo.pop_back();
    }
}

} // namespace

StackMark stack_mark() { return {undo.size(), B.link, B.cnt}; }

bool back_to(const StackMark &mark)
{
    long n = growth(&B, mark.blink, mark.bcount, LONG_MAX);
    if (n < 0)
        return false;
    for (; n > 0; --n)
        ppop(&B);
    undoto(mark.log);
    return true;
}

void undo_log() { undoto(0); }

void forget_log() { undo.clear(); }

void openconstructor(edword key, int t)
{
    push(&M, settype(key, t));
    logchange(&M, 0, Change::Pushed);
    push(&M1, key);
    logchange(&M1, 0, Change::Pushed);
}

void closeconstructor()
{
    logchange(&M, topof(&M), Change::Popped);
    move(&M, &B);
    logchange(&M1, topof(&M1), Change::Popped);
    ppop(&M1);
}

void addsubexpr()
{
    if (!isempty(&M))
        logchange(&M, topof(&M), Change::Counted);
    incrarity(&M);
}
