// The walk over an expression's editor words, the one place that knows how far an expression
// reaches: a constructor takes its arity in sub-expressions, a multi-word atom runs to its word
// without bit 0, a flat word run to its matching mark. The walks read from a word source, a
// callable `bool next(edword &w)` that answers false when the words end, and hand each word on.
// They keep no stack of their own, so the depth of an expression costs nothing.
#pragma once
#include <cstddef>
#include <vector>
#include "syntax/stacks.h"
#include "syntax/words.h"

// Which marks open a flat word run (plain words up to the matching mark). Runs come only with
// words of the reduction form: the translation reads them from their opening mark, a stack
// they may lie on mirrored (a file's record copy, rtransp) from either mark; the editor's own
// expressions walk without them.
enum class Runs { none, opening_mark, either_mark };

constexpr bool isrunmark(edword w)
{
    return clearmarks(w) == QUOTE_OPEN || clearmarks(w) == QUOTE_CLOSE;
}

constexpr bool opens_run(edword w, Runs runs)
{
    return runs == Runs::either_mark ? isrunmark(w)
                                     : runs == Runs::opening_mark && clearmarks(w) == QUOTE_OPEN;
}

// Word sources: a stack popped (pop, or popnf on a record copy; named as a template argument
// where it is known, so that the walk calls it directly) and a vector read from i on.
template <edword (*rd)(edstack *) = pop>
auto popping(edstack *st)
{
    return [st](edword &w) { return (w = rd(st)) != 0; };
}
inline auto popping(edstack *st, edword (*rd)(edstack *))
{
    return [st, rd](edword &w) { return (w = rd(st)) != 0; };
}
inline auto reading(const std::vector<edword> &v, size_t &i)
{
    return [&v, &i](edword &w) {
        if (i >= v.size())
            return false;
        w = v[i++];
        return true;
    };
}

// The words of an atom after its first word, each handed to each; false when the source ends
// inside the atom.
template <class Source, class Each>
bool walk_atom(edword first, Source &&next, Each &&each)
{
    if (!ismultifirst(first))
        return true;
    for (edword w; next(w);) {
        each(w);
        if ((w & BIT0) == 0)
            return true;
    }
    return false;
}

// The words of a flat run after its mark opener, up to and with the matching mark: the same
// mark opens a run inside it, the other closes one.
template <class Source, class Each>
bool walk_run(edword opener, Source &&next, Each &&each)
{
    edword same = clearmarks(opener), other = same == QUOTE_OPEN ? QUOTE_CLOSE : QUOTE_OPEN;
    for (int depth = 1; depth > 0;) {
        edword w;
        if (!next(w))
            return false;
        each(w);
        depth += clearmarks(w) == same ? 1 : clearmarks(w) == other ? -1 : 0;
    }
    return true;
}

// One whole expression: head(w) for the first word of every constructor, atom and run, rest(w)
// for the further words of an atom or run, in reading order. False when the source ends inside.
template <class Source, class Head, class Rest>
bool walk_parts(Source &&next, Head &&head, Rest &&rest, Runs runs = Runs::none)
{
    for (unsigned long due = 1; due > 0; --due) {
        edword w;
        if (!next(w))
            return false;
        head(w);
        if (isconstr(w))
            due += arity(w);
        else if (opens_run(w, runs) ? !walk_run(w, next, rest) : !walk_atom(w, next, rest))
            return false;
    }
    return true;
}

// One whole expression, every word handed to each in reading order.
template <class Source, class Each>
bool walk_expr(Source &&next, Each &&each, Runs runs = Runs::none)
{
    return walk_parts(next, each, each, runs);
}

// An atom moved to another stack, which mirrors it: first goes with bit 0 cleared, the words
// after it as they are, its last word with bit 0 set, so that the new top word opens the atom
// again. A one-word atom goes as it is. False when the source ends inside the atom.
template <class Source, class Put>
bool mirror_atom(edword first, Source &&next, Put &&put)
{
    if (!ismultifirst(first)) {
        put(first);
        return true;
    }
    put(first & ~BIT0);
    return walk_atom(first, next, [&put](edword w) { put((w & BIT0) != 0 ? w : w | BIT0); });
}
