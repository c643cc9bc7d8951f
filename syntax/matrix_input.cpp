// Matrix text: the elements of a row and the rows of a matrix. The first row of a new matrix is
// typed freely; every further element or row follows the shape of one already there (taken from
// B, U, A or E), so all rows keep the same arrangement. Where the text ends, the rest of the shape
// stands as holes. Every comma adds one to the arity of the constructor on M.
#include "syntax/syntax.h"

namespace {

constexpr int ELEMENT_SHAPE_CELLS = 8;
constexpr int ROW_SHAPE_CELLS = 32;

void skipblanks(const char **p)
{
    while (**p == ' ')
        ++*p;
}

int nextchar(const char **p)
{
    skipblanks(p);
    return static_cast<unsigned char>(**p);
}

// Sub-expressions of the innermost enclosing constructor already passed, and those left.
int passed() { return static_cast<int>(arity(topof(&M)) - arity(topof(&M1))); }
int left() { return static_cast<int>(arity(topof(&M1))); }

// Move one shape expression (constructors and one-word holes) to dst, mirrored.
void moveshape(edstack *shape, edstack *dst)
{
    edword w = pop(shape);
    if (w == 0)
        return;
    for (edword i = 0; isconstr(w) && i < arity(w); ++i)
        moveshape(shape, dst);
    push(dst, w);
}

// Remove one shape expression.
void dropshape(edstack *shape)
{
    edword w = pop(shape);
    for (edword i = 0; isconstr(w) && i < arity(w); ++i)
        dropshape(shape);
}

// The shape of src's top expression onto dst in reading order (first element on top). E holds
// its expression in reading order, B, U and A mirrored; savemasc mirrors once.
void takeshape(edstack *src, edstack *dst)
{
    if (src != &E) {
        savemasc(src, dst);
        return;
    }
    edstack mirrored{};
    if (!crstack(&mirrored, ELEMENT_SHAPE_CELLS))
        return;
    savemasc(src, &mirrored);
    savemasc(&mirrored, dst);
    killstack(&mirrored);
}

edstack *firstfilled(edstack *a, edstack *b, edstack *c)
{
    return !isempty(a) ? a : !isempty(b) ? b : c;
}

// Free form: expressions read by the general reader while a comma follows.
int readfree(int t, const char **p)
{
    for (;;) {
        int c = getexp(t, p, 0);
        if (c != ',')
            return c;
        ++*p;
        addsubexpr();
    }
}

// Comma-separated items, each along a fresh copy of the template shape.
int readalong(int t, const char **p, edstack *tmpl, bool several)
{
    edstack work{};
    if (!crstack(&work, ELEMENT_SHAPE_CELLS))
        return -1;
    int c;
    for (;;) {
        copyst(tmpl, &work);
        c = getmtel(t, p, &work);
        if (!several || c != ',')
            break;
        ++*p;
        addsubexpr();
    }
    killstack(&work);
    return c;
}

// Read along the shape of src's top expression; free form when there is nothing to follow.
int follow(int t, const char **p, edstack *src, int cells, bool several)
{
    edstack tmpl{};
    if (!crstack(&tmpl, cells))
        return -1;
    takeshape(src, &tmpl);
    int c = isempty(&tmpl) ? readfree(t, p) : readalong(t, p, &tmpl, several);
    killstack(&tmpl);
    return c;
}

// A row of the shape: `<`, its elements separated by commas, an optional `>`. Elements not typed
// stay holes, so B holds the whole row also after an error.
int readrow(int t, const char **p, edstack *shape)
{
    edword row = pop(shape);
    edword n = arity(row);
    if (nextchar(p) != '<') {
        for (edword i = 0; i < n; ++i)
            dropshape(shape);
        push(&B, settype(HOLE, t));
        return -1;
    }
    ++*p;
    edword done = 0;
    int c = 0;
    while (done < n) {
        if (done > 0) {
            if (nextchar(p) != ',')
                break;
            ++*p;
        }
        c = getmtel(etype(topof(shape)), p, shape);
        ++done;
        if (c < 0)
            break;
    }
    for (; done < n; ++done)
        moveshape(shape, &B);
    push(&B, settype(row, t));
    if (c < 0)
        return c;
    if (nextchar(p) == '>')
        ++*p;
    return nextchar(p);
}

// One element read by the reader of its type.
int readelement(int t, const char **p)
{
    switch (t) {
    case ET_NUMBER_MAT_ELEMENTS: return getreal(t, p);
    case ET_BOOL_MAT_ELEMENTS: return getexp(ET_BOOLEAN, p, 0);
    case ET_STRING_MAT_ELEMENTS: return getstr(t, p);
    default: return getexp(t, p, 0);
    }
}

} // namespace

int getmtel(int t, const char **p, edstack *shape)
{
    int c = nextchar(p);
    edword w = topof(shape);
    if (w == 0) {
        push(&B, settype(HOLE, t));
        return -1;
    }
    if (c == 0) {
        moveshape(shape, &B);
        return 0;
    }
    if (c == '%') {
        ++*p;
        bool fits = matchmat(t, shape);
        dropshape(shape);
        if (!fits) {
            push(&B, settype(HOLE, t));
            return -1;
        }
        duplicate(&E, &B);
        push(&B, settype(pop(&B), t));
        return nextchar(p);
    }
    if (isconstr(w) && wordkey(w) == ED_ROW)
        return readrow(t, p, shape);
    dropshape(shape);
    c = readelement(t, p);
    return c < 0 ? c : nextchar(p);
}

int getmatels(int t, const char **p)
{
    bool one = matpath1();
    if (one && passed() == 0)
        return readfree(t, p);
    if (one)
        return follow(t, p, firstfilled(&B, &U, &A), ELEMENT_SHAPE_CELLS, true);
    if (left() >= 2)
        return follow(t, p, &E, ELEMENT_SHAPE_CELLS, true);
    edstack *src = left() > 0 ? &E : !isempty(&U) ? &U : &B;
    return follow(t, p, src, ELEMENT_SHAPE_CELLS, false);
}

int getmatrows(int t, const char **p)
{
    if (passed() > 0)
        return follow(t, p, firstfilled(&B, &U, &A), ROW_SHAPE_CELLS, true);
    if (left() >= 2)
        return follow(t, p, &E, ROW_SHAPE_CELLS, true);
    return readfree(t, p);
}
