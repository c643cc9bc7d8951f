// Test helpers for editor stacks: an expression as a vector of words, loaded so that its first
// word ends on top (prefix order read from the top), and read back without disturbing the
// stack, from the top down or in the order the words were pushed.
#pragma once
#include <vector>
#include "syntax/stacks.h"

namespace stackwords {

using words = std::vector<edword>;

// Push ws so that ws[0] ends on top.
inline void load(edstack *st, const words &ws)
{
    for (auto it = ws.rbegin(); it != ws.rend(); ++it)
        push(st, *it);
}

// The whole stack from the top, read on a copy of its record.
inline words dump(const edstack *st)
{
    edstack copy = *st;
    words ws;
    for (edword w; (w = popnf(&copy)) != 0;)
        ws.push_back(w);
    return ws;
}

// The whole stack from the bottom: the words in the order they were pushed.
inline words pushed(const edstack *st)
{
    words ws = dump(st);
    return words(ws.rbegin(), ws.rend());
}

}  // namespace stackwords
