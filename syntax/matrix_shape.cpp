// Matrix shapes: the arrangement of row constructors (`< ... >`) and element positions that new
// matrix text must follow. A shape is an expression of constructors and holes; the tests compare
// constructor structure only (two atoms always match). Stacks are read on copies of their
// records, so the stacks compared or copied from are never changed.
#include "syntax/syntax.h"
#include "syntax/walk.h"

namespace {

// The first word of the next expression node on a record copy; the rest of an atom is skipped.
edword nextnode(edstack *st)
{
    edword w = popnf(st);
    walk_atom(w, popping<popnf>(st), [](edword) {});
    return w;
}

// Copy the shape of the expression read from st onto dst, mirrored as a transport lays it.
void copyshape(edstack *st, edstack *dst)
{
    edword w = nextnode(st);
    if (w == 0)
        return;
    if (!isconstr(w)) {
        push(dst, settype(HOLE, etype(w)));
        return;
    }
    for (edword i = 0; i < arity(w); ++i)
        copyshape(st, dst);
    push(dst, settype(w, etype(w)));
}

} // namespace

void savemasc(edstack *src, edstack *dst)
{
    edstack copy{};
    asgnst(&copy, src);
    copyshape(&copy, dst);
}

bool matpath1()
{
    edstack path{};
    asgnst(&path, &M);
    edword w = popnf(&path);
    while (w != 0 && wordkey(w) == ED_ROW) {
        if (arity(w) > 1)
            return false;
        w = popnf(&path);
    }
    return w == 0 || arity(w) <= 1;
}

bool mtchmat(edstack *a, edstack *b)
{
    edstack ca{}, cb{};
    asgnst(&ca, a);
    asgnst(&cb, b);
    for (long pending = 1; pending > 0; --pending) {
        edword wa = nextnode(&ca), wb = nextnode(&cb);
        if (wa == 0 || wb == 0 || isconstr(wa) != isconstr(wb))
            return false;
        if (!isconstr(wa))
            continue;
        if (wordkey(wa) != wordkey(wb) || arity(wa) != arity(wb))
            return false;
        pending += arity(wa);
    }
    return true;
}

bool matchmat(int t, edstack *shape)
{
    edword w = topof(&E);
    if (w == 0 || t < 0 || t >= NETYPES || etype(w) >= NETYPES)
        return false;
    return classes_meet(etptb[etype(w)].cls, etptb[t].accepts) && mtchmat(&E, shape);
}
