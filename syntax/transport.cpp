// Whole-expression operations on editor stacks: move, copy, delete, measure and
// write out the expression on top of a stack. An expression is in prefix order from the top;
// moving it mirrors it (sub-expressions and the words of every multi-word atom reversed, with
// bit 0 moved so that the atom rule (w & 5) == 5 on the top word holds again).
// None of them recurse: transport keeps its open constructors on M, rtransp and edtransp on M
// and M1.
#include "syntax/stacks.h"
#include "syntax/walk.h"
#include <cstdio>
#include <vector>

[[noreturn]] void error(const char *text);  // fatal editor error (control/)

namespace {

using popfn = edword (*)(edstack *);

// Where a moved expression goes: one stack, or two at once (transp2).
struct sink {
    edstack *d1, *d2;   // d2 null for one stack

    void put(edword w)
    {
        push(d1, w);
        if (d2 != nullptr)
            push(d2, w);
    }
};

// transport / transpnf / transp2: one expression from src, reading with rd. A constructor waits
// on M until its sub-expressions are moved; how many it still waits for is kept beside it, so
// the nesting depth costs no C stack. A source that runs out closes what is open.
void transportby(edstack *src, sink out, popfn rd)
{
    static std::vector<edword> waiting;     // sub-expressions still due per constructor on M
    size_t base = waiting.size();
    for (;;) {
        edword w = rd(src);
        if (w == 0) {
            for (; waiting.size() > base; waiting.pop_back())
                out.put(pop(&M));
            return;
        }
        if (isconstr(w) && arity(w) > 0) {
            push(&M, w);
            waiting.push_back(arity(w));
            continue;
        }
        mirror_atom(w, popping(src, rd), [&out](edword x) { out.put(x); });
        for (; waiting.size() > base && --waiting.back() == 0; waiting.pop_back())
            out.put(pop(&M));
        if (waiting.size() == base)
            return;
    }
}

// delete / deletenf / exprsize: remove one expression, answering the number of words removed.
int skipexpr(edstack *st, popfn rd)
{
    int n = 0;
    walk_expr(popping(st, rd), [&n](edword) { n += 1; });
    return n;
}

// A quoted section whose first mark w was just read: move it word by word to the matching mark.
void moveblock(edstack *src, edstack *dst, edword w)
{
    push(dst, w);
    walk_run(w, popping(src), [dst](edword x) { push(dst, x); });
}

[[noreturn]] void illegal(edword w)
{
    static char text[64];
    std::snprintf(text, sizeof text, "Illegal element %08lx in transp", static_cast<unsigned long>(w));
    error(text);
}

// The machine of rtransp and edtransp: quotes moves quoted sections as blocks (rtransp); marks
// is or'ed into bits 8-15 of every word after the first, with bits 14-15 cleared (edtransp).
struct walk {
    edstack *src, *dst;
    bool quotes;        // rtransp: quoted sections move as one block
    bool recode;        // edtransp: words after the first are recoded with marks
    edword marks;       // the edtransp mark, already shifted into bits 8-15
    bool first;         // the next word read is the first of the expression
};

edword readword(walk &k)
{
    edword w = pop(k.src);
    if (k.recode && !k.first && w != 0)
        w = (w & ~DISPLAY_MARKS) | k.marks;
    k.first = false;
    return w;
}

// State "read": move one word or atom; answers false when it opened a constructor (read on).
// A constructor of arity 0 is complete at once. w is 0 when the source ran out.
bool readstep(walk &k, edword &w)
{
    w = readword(k);
    if (w == 0)
        return true;
    if (isconstr(w) && arity(w) > 0) {
        push(&M, w - ARITY1);   // the sub-expressions still to move after this one
        push(&M1, w);
        return false;
    }
    if (k.quotes && isrunmark(w)) {
        moveblock(k.src, k.dst, w);
        return true;
    }
    auto next = [&k](edword &x) { return (x = readword(k)) != 0; };
    if (!mirror_atom(w, next, [&k](edword x) { push(k.dst, x); }))
        w = 0;  // the source ended inside the atom
    return true;
}

// State "close": answers true when the expression is complete. After the source ran out
// (ended) every open constructor is closed.
bool closestep(walk &k, bool ended)
{
    for (;;) {
        edword m = pop(&M);
        if (m == BRMARK || m == 0)
            return true;
        if (!isconstr(m))
            illegal(m);
        if (arity(m) != 0 && !ended) {
            push(&M, m - ARITY1);
            return false;
        }
        move(&M1, k.dst);
    }
}

void machine(edstack *src, edstack *dst, bool quotes, bool recode, edword marks)
{
    if (topof(src) == 0)
        return;
    walk k{src, dst, quotes, recode, marks, true};
    push(&M, BRMARK);
    for (edword w = 0;;)
        if (readstep(k, w) && closestep(k, w == 0))
            return;
}

// Output of travmastr and travstr: columns are counted always, text written while they fit.
struct textout {
    char *p;        // next free byte of the buffer
    int max;        // columns allowed
    int cols;       // columns so far

    void put(char c)
    {
        cols += 1;
        if (cols <= max)
            *p++ = c;
    }
    void putcode(int c)
    {
        if (c >= 32 && c <= 126) {
            put(static_cast<char>(c));
            return;
        }
        cols += 4;
        if (cols <= max)
            p += std::sprintf(p, "\\%03o", static_cast<unsigned>(c & 0xFF));
    }
};

// The text of a two-character string escape, or nullptr.
const char *escapetext(edword w)
{
    switch (clearmarks(w)) {
    case ESC_DQUOTE: return "\"\"";
    case ESC_HASH: return "\"#";
    case ESC_PERCENT: return "\"%";
    case ESC_QUOTE: return "\"'";
    case ESC_BACKQUOTE: return "\"`";
    case ESC_BACKSLASH: return "\"\\";
    case ESC_AT: return "\"@";
    default: return nullptr;
    }
}

}  // namespace

void transport(edstack *src, edstack *dst) { transportby(src, sink{dst, nullptr}, pop); }

void transpnf(edstack *src, edstack *dst) { transportby(src, sink{dst, nullptr}, popnf); }

void duplicate(edstack *src, edstack *dst)
{
    edstack copy;
    asgnst(&copy, src);
    transpnf(&copy, dst);
}

void transp2(edstack *src, edstack *d1, edstack *d2) { transportby(src, sink{d1, d2}, pop); }

void rtransp(edstack *src, edstack *dst) { machine(src, dst, true, false, 0); }

void edtransp(edstack *src, edstack *dst, int mark)
{
    machine(src, dst, false, true, (static_cast<edword>(mark) & 0xFF) << 8);
}

void delete_expr(edstack *st) { skipexpr(st, pop); }

void deletenf(edstack *st) { skipexpr(st, popnf); }

int exprsize(const edstack *st)
{
    edstack copy = *st;
    return skipexpr(&copy, popnf);
}

namespace {

void copyby(const edstack *src, edstack *dst, edword keep)
{
    edstack tmp;
    if (!crstack(&tmp, SEGMENT_CELLS))
        error("copyst: mkstack: FAILURE");
    edstack copy = *src;
    for (edword w; (w = popnf(&copy)) != 0;)
        push(&tmp, w);
    if (dst->top == nullptr) {
        if (!crstack(dst, SEGMENT_CELLS))
            error("copyst: mkstack: FAILURE");
    } else {
        clearstack(dst);
    }
    for (edword w; (w = pop(&tmp)) != 0;)
        push(dst, w & keep);
    killstack(&tmp);
}

}  // namespace

void copyst(const edstack *src, edstack *dst) { copyby(src, dst, 0xFFFFFFFFu); }

void copysted(const edstack *src, edstack *dst) { copyby(src, dst, ~MARK_MASK); }

int travmastr(edstack *src, edstack *dst, char *buf, int max)
{
    textout out{buf, max, 0};
    edword w = pop(src);
    if (w != 0)
        mirror_atom(w, popping(src), [&out, dst](edword x) {
            out.putcode(wordchar(x));
            push(dst, x);
        });
    *out.p = '\0';
    return out.cols;
}

int travstr(edstack *src, edstack *dst, char *buf, int max)
{
    textout out{buf, max, 0};
    edword w = popnf(src);
    if (clearmarks(w) == EMPTYSTRING) {
        out.put('\'');
        out.put('`');
    } else if (w != 0 && isconstr(w)) {
        out.put('\'');
        push(&M, w);
        push(&M1, w);       // its arity: the elements still due
        for (int depth = 1; depth > 0;) {
            if (arity(topof(&M1)) == 0) {
                out.put('`');
                ppop(&M1);
                move(&M, dst);
                depth -= 1;
                continue;
            }
            decrarity(&M1);
            edword e = popnf(src);
            if (e == 0) {
                push(&M1, pop(&M1) & 0xFFFFu);    // the source ended: close every string
            } else if (isconstr(e)) {
                out.put('\'');
                push(&M, e);
                push(&M1, e);
                depth += 1;
            } else if (clearmarks(e) == EMPTYSTRING) {
                out.put('\'');
                out.put('`');
            } else if (const char *esc = escapetext(e)) {
                out.put(esc[0]);
                out.put(esc[1]);
                push(dst, e);
            } else {
                if (ischarword(e))
                    out.putcode(wordchar(e));
                push(dst, e);
            }
        }
    }
    *out.p = '\0';
    return out.cols;
}
