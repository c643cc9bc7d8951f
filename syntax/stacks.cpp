// Editor stacks: segment chains, the 21 global stacks and the elementary operations.
// A segment is calloc'ed with two spare cells: when it is full, the count and then the link to
// the previous segment (a host pointer over two cells, copied with memcpy) follow its elements,
// the link on an 8-byte boundary so that the leak checker sees the pointer. A segment is freed only when a pop leaves it empty; reads
// that must leave a stack intact work on a copy of its record with the no-free pop.
// The whole-expression operations are in transport.cpp.
#include "syntax/stacks.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

[[noreturn]] void error(const char *text);  // fatal editor error (control/)

edstack E, A, V, B, U, U2, U3, M, M1, M2, S0, S1, S2, S3, S4, S5, R, R1, R2, EADR, AADR;

namespace {

// The previous link saved in a link cell.
edword *loadlink(const edword *cell)
{
    edword *p;
    std::memcpy(&p, cell, sizeof p);
    return p;
}

void storelink(edword *cell, edword *p) { std::memcpy(cell, &p, sizeof p); }

// Cells are 4 bytes and segments start 8-byte aligned: after an even count of elements one cell
// is left free before the count, so that the link cell that follows the count is aligned.
int padding(long count) { return count % 2 == 0 ? 1 : 0; }

// The end of the elements of the full segment whose link cell is link.
edword *elements_end(const edword *link)
{
    return const_cast<edword *>(link) - 1 - padding(static_cast<long>(link[-1]));
}

// Allocate a segment of n cells (plus the spare cell) and make it the record's current one.
int newsegment(edstack *st, int n, edword *link, const char *who)
{
    void *cells = n >= 3 ? std::calloc(static_cast<size_t>(n) + 2, sizeof(edword)) : nullptr;
    if (cells == nullptr) {
        std::fprintf(stderr, "Severe : No more core available ! (%s)\n", who);
        *st = edstack{};
        return 0;
    }
    st->top = static_cast<edword *>(cells);
    st->cnt = 0;
    st->size = n - 2;
    st->link = link;
    return 1;
}

// Leave a full segment for a new one: count and link into the free cells, then mkstack.
void growstack(edstack *st, const char *failure)
{
    edword *link = st->top + 1 + padding(st->cnt);
    link[-1] = static_cast<edword>(st->cnt);
    storelink(link, st->link);
    st->top = link;
    if (!mkstack(st, SEGMENT_CELLS))
        error(failure);
}

// Go back from an empty current segment to the previous (full) one, freeing it if asked.
void backsegment(edstack *st, bool release)
{
    edword *link = st->link;
    if (release)
        std::free(st->top - st->cnt);
    st->top = elements_end(link);
    st->size = static_cast<int32_t>(link[-1]);
    st->cnt = st->size;
    st->link = loadlink(link);
}

// Shared body of pop and popnf.
edword popword(edstack *st, bool release)
{
    if (st->cnt <= 0) {
        if (st->link == nullptr) {
            st->cnt = 0;
            return 0;
        }
        backsegment(st, release);
    }
    st->cnt -= 1;
    st->top -= 1;
    return *st->top;
}

// push and pushi: failure is the text given to error when no new segment can be had.
void pushword(edstack *st, edword w, const char *failure)
{
    if (st->cnt >= st->size)
        growstack(st, failure);
    *st->top++ = w;
    st->cnt += 1;
}

// move, move2, movenf: pop (freeing or not) and push a non-0 word onto one or two stacks.
edword moveby(edstack *src, edstack *d1, edstack *d2, bool release)
{
    edword w = popword(src, release);
    if (w != 0) {
        pushword(d1, w, "push: mkstck: FAILURE");
        if (d2 != nullptr)
            pushword(d2, w, "push: mkstck: FAILURE");
    }
    return w;
}

// The element d places below the top (0 = the top), 0 when there is none.
edword peek(const edstack *st, long d)
{
    const edword *top = st->top;
    long cnt = st->cnt;
    const edword *link = st->link;
    for (;;) {
        if (d < cnt)
            return top[-1 - d];
        d -= cnt;
        if (link == nullptr)
            return 0;
        top = elements_end(link);
        cnt = static_cast<long>(link[-1]);
        link = loadlink(link);
    }
}

}  // namespace

int crstack(edstack *st, int n) { return newsegment(st, n, nullptr, "crstack"); }

int mkstack(edstack *st, int n) { return newsegment(st, n, st->top, "mkstack"); }

int createstacks()
{
    edstack *all[] = {&E,  &A,  &V,  &B,  &U,  &U2, &U3, &M,  &M1, &M2,  &S0,
                      &S1, &S2, &S3, &S4, &S5, &R,  &R1, &R2, &EADR, &AADR};
    for (edstack *st : all)
        if (!crstack(st, SEGMENT_CELLS))
            return 0;
    return 1;
}

void clearstack(edstack *st)
{
    if (st->top == nullptr)
        return;
    while (st->link != nullptr)
        backsegment(st, true);  // frees the segment at top - cnt
    st->top -= st->cnt;
    st->cnt = 0;
}

void killstack(edstack *st)
{
    if (st->top == nullptr) {
        *st = edstack{};
        return;
    }
    clearstack(st);
    std::free(st->top);
    *st = edstack{};
}

edstack *asgnst(edstack *dst, const edstack *src)
{
    *dst = *src;
    if (dst->cnt < 0 || dst->cnt > dst->size)
        error("c");
    return dst;
}

edstack *push(edstack *st, edword w)
{
    pushword(st, w, "push: mkstck: FAILURE");
    return st;
}

edword pushi(edword w, edstack *st)
{
    pushword(st, w, "pushi: mkstck: FAILURE");
    return w;
}

edword pop(edstack *st) { return popword(st, true); }

void ppop(edstack *st) { popword(st, true); }

edword popnf(edstack *st) { return popword(st, false); }

int isempty(const edstack *st) { return st->cnt <= 0 && st->link == nullptr ? 1 : 0; }

edword topof(const edstack *st)
{
    if (st->cnt < 0 || st->cnt > st->size) {
        static char text[64];
        std::snprintf(text, sizeof text, "cnt %ld size %ld", static_cast<long>(st->cnt),
                      static_cast<long>(st->size));
        error(text);
    }
    return peek(st, 0);
}

edword second(const edstack *st) { return peek(st, 1); }

edword bottom(const edstack *st)
{
    const edword *top = st->top;
    long cnt = st->cnt;
    const edword *link = st->link;
    while (link != nullptr) {
        top = elements_end(link);
        cnt = static_cast<long>(link[-1]);
        link = loadlink(link);
    }
    return cnt > 0 ? top[-cnt] : 0;
}

long stacksize(const edstack *st)
{
    long n = st->cnt > 0 ? st->cnt : 0;
    for (const edword *link = st->link; link != nullptr; link = loadlink(link))
        n += static_cast<long>(link[-1]);
    return n;
}

long growth(const edstack *st, const edword *link, int32_t cnt, long most)
{
    long n = (st->cnt > 0 ? st->cnt : 0) - cnt;
    for (const edword *l = st->link; l != link; l = loadlink(l)) {
        if (l == nullptr || n > most)
            return -1;
        n += static_cast<long>(l[-1]);
    }
    return n <= most ? n : -1;
}

edword move(edstack *src, edstack *dst) { return moveby(src, dst, nullptr, true); }

edword move2(edstack *src, edstack *d1, edstack *d2) { return moveby(src, d1, d2, true); }

edword movenf(edstack *src, edstack *dst) { return moveby(src, dst, nullptr, false); }

void incrarity(edstack *st)
{
    edword w = pop(st);
    if (w != 0)
        push(st, incarity(w));
}

void decrarity(edstack *st)
{
    edword w = pop(st);
    if (w != 0)
        push(st, decarity(w));
}

void closeenclosing()
{
    edword c = pop(&M);
    ppop(&M1);
    incrarity(&M1);
    push(&E, c);
    if (isshown(c))
        move(&AADR, &EADR);
}
