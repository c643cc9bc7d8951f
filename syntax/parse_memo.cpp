// The memo of finished readings: kept in the order they finished, which is the order of the last
// choice point each reached, so that forgetting from a choice point drops a tail. A kept reading
// reached a choice point of its own, so no other kept reading starts after the same choice point:
// the readings are found by the choice point before them, and checked against the rest.
#include "syntax/parse_memo.h"
#include <algorithm>
#include <vector>
#include "syntax/parser.h"

namespace {

constexpr long MEMO_WORDS = 256;   // a longer reading is not kept: its parts are
constexpr size_t NONE = static_cast<size_t>(-1);

struct Reading {
    int level;                  // the choice point before it
    long pos;                   // where it started
    int t, close, depth;
    int level_end;              // the last choice point it reached
    long end;                   // where it stopped
    int answer;
    long arity;                 // added to the enclosing constructor
    size_t first;               // its words in `words`, the first pushed first
    size_t count;
};

std::vector<Reading> kept;
std::vector<edword> words;          // the words of the kept readings, in their order
std::vector<size_t> by_level;       // index in kept of the reading after choice point i - 1

long enclosing_arity() { return isempty(&M) ? 0 : static_cast<long>(arity(topof(&M))); }

size_t &slot(int level)
{
    size_t i = static_cast<size_t>(level + 1);
    if (i >= by_level.size())
        by_level.resize(i * 2 + 1, NONE);
    return by_level[i];
}

} // namespace

bool memo_replay(int t, const char **p, int close, int *answer)
{
    size_t at = slot(parser.level);
    if (at == NONE)
        return false;
    const Reading &r = kept[at];
    if (r.pos != *p - parser.text || r.t != t || r.close != close || r.depth != parser.depth)
        return false;
    for (size_t i = r.first; i < r.first + r.count; ++i)
        push(&B, words[i]);
    for (long i = 0; i < r.arity; ++i)
        incrarity(&M);
    parser.level = r.level_end;
    parser.mlev = std::max(parser.mlev, r.level_end);
    *p = parser.text + r.end;
    *answer = r.answer;
    return true;
}

MemoStart memo_start(const char *p)
{
    return {parser.level, p - parser.text, parser.depth, B.link, B.cnt, enclosing_arity()};
}

void memo_keep(const MemoStart &start, int t, const char *p, int close, int answer)
{
    long pushed = growth(&B, start.blink, start.bcount, MEMO_WORDS);
    bool in_order = kept.empty() || kept.back().level_end <= parser.level;
    if (pushed < 0 || parser.level == start.level || !in_order || slot(start.level) != NONE)
        return;
    size_t first = words.size();
    words.resize(first + static_cast<size_t>(pushed));
    topwords(&B, pushed, words.data() + first);
    slot(start.level) = kept.size();
    kept.push_back({start.level, start.pos, t, close, start.depth, parser.level, p - parser.text,
                    answer, enclosing_arity() - start.arity, first, static_cast<size_t>(pushed)});
}

void memo_forget_from(int d)
{
    while (!kept.empty() && kept.back().level_end >= d) {
        slot(kept.back().level) = NONE;
        words.resize(kept.back().first);
        kept.pop_back();
    }
}

void memo_forget_all() { memo_forget_from(-1); }
