// The memo of finished readings: kept in the order they finished, which is the order of the last
// choice point each reached, so that forgetting from a choice point drops a tail. A kept reading
// reached a choice point of its own, so no other kept reading starts after the same choice point:
// the readings are found by the choice point before them, and checked against the rest.
#include "syntax/parse_memo.h"
#include <algorithm>
#include <new>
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

// A list and the places after its commas; words holds what its elements left on B.
struct ListMark {
    int level;
    long pos;
    size_t words;
    long arity;
};

struct List {
    int level;
    long pos;
    int t, close, depth;
    long arity;                 // of the enclosing constructor when the list started
    std::vector<edword> words;
    std::vector<ListMark> marks;
    const edword *blink;        // B when the last mark was made (or the list resumed)
    int32_t bcount;
};

constexpr size_t LIST_WORDS = size_t(1) << 22;  // words all lists keep at most

std::vector<List> lists;
std::vector<size_t> list_by_level;  // index in lists of the list after choice point i - 1
std::vector<std::pair<size_t, int>> marks_made;    // (list, level) in the order made
size_t list_words = 0;

std::vector<Reading> kept;
std::vector<edword> words;          // the words of the kept readings, in their order
std::vector<size_t> by_level;       // index in kept of the reading after choice point i - 1

long enclosing_arity() { return isempty(&M) ? 0 : static_cast<long>(arity(topof(&M))); }

bool memo_off = false;               // set when memory ran out: nothing is kept any more

size_t &slot_in(std::vector<size_t> &table, int level)
{
    size_t i = static_cast<size_t>(level + 1);
    if (i >= table.size())
        table.resize(i * 2 + 1, NONE);
    return table[i];
}

size_t &slot(int level) { return slot_in(by_level, level); }

size_t found(const std::vector<size_t> &table, int level)
{
    size_t i = static_cast<size_t>(level + 1);
    return i < table.size() ? table[i] : NONE;
}

// Runs keep, which may run out of memory; then the memo stops keeping for this element.
template <typename Keep>
void keeping(Keep keep)
{
    if (memo_off)
        return;
    try {
        keep();
    } catch (const std::bad_alloc &) {
        memo_off = true;
    }
}

void push_words(const edword *w, size_t n) { pushwords(&B, w, static_cast<long>(n)); }

} // namespace

bool memo_replay(int t, const char **p, int close, int *answer)
{
    size_t at = memo_off ? NONE : found(by_level, parser.level);
    if (at == NONE)
        return false;
    const Reading &r = kept[at];
    if (r.pos != *p - parser.text || r.t != t || r.close != close || r.depth != parser.depth)
        return false;
    push_words(words.data() + r.first, r.count);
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
    keeping([&] {
        long pushed = growth(&B, start.blink, start.bcount, MEMO_WORDS);
        bool in_order = kept.empty() || kept.back().level_end <= parser.level;
        if (pushed < 0 || parser.level == start.level || !in_order ||
            found(by_level, start.level) != NONE)
            return;
        size_t first = words.size();
        words.resize(first + static_cast<size_t>(pushed));
        topwords(&B, pushed, words.data() + first);
        size_t &at = slot(start.level);
        kept.push_back({start.level, start.pos, t, close, start.depth, parser.level,
                        p - parser.text, answer, enclosing_arity() - start.arity, first,
                        static_cast<size_t>(pushed)});
        at = kept.size() - 1;
    });
}

int memo_list(int t, const char *p, int close)
{
    int list = -1;
    keeping([&] {
        long pos = p - parser.text;
        size_t &at = slot_in(list_by_level, parser.level);
        bool same = at != NONE && lists[at].pos == pos && lists[at].t == t &&
                    lists[at].close == close && lists[at].depth == parser.depth;
        // The kept elements of this list are given back; without any it begins afresh (in
        // place, as no other reader is reading it). Another list of the same choice point may
        // be still reading: it keeps its record.
        if (!same || lists[at].marks.empty()) {
            List fresh{parser.level, pos, t, close, parser.depth, enclosing_arity(), {}, {},
                       nullptr, 0};
            if (same) {
                lists[at] = std::move(fresh);
            } else {
                lists.push_back(std::move(fresh));
                at = lists.size() - 1;
            }
        }
        List &l = lists[at];
        l.blink = B.link;
        l.bcount = B.cnt;
        list = static_cast<int>(at);
    });
    return list;
}

bool memo_list_resume(int list, const char **p)
{
    List &l = lists[static_cast<size_t>(list)];
    if (memo_off || l.marks.empty())
        return false;
    const ListMark &m = l.marks.back();
    push_words(l.words.data(), m.words);
    for (long i = 0; i < m.arity; ++i)
        incrarity(&M);
    parser.level = m.level;
    parser.mlev = std::max(parser.mlev, m.level);
    *p = parser.text + m.pos;
    l.blink = B.link;
    l.bcount = B.cnt;
    return true;
}

void memo_list_mark(int list, const char *p)
{
    keeping([&] {
        List &l = lists[static_cast<size_t>(list)];
        bool in_order = marks_made.empty() || marks_made.back().second <= parser.level;
        long pushed = growth(&B, l.blink, l.bcount, static_cast<long>(LIST_WORDS - list_words));
        if (pushed < 0 || !in_order)
            return;
        size_t first = l.words.size();
        l.words.resize(first + static_cast<size_t>(pushed));
        topwords(&B, pushed, l.words.data() + first);
        list_words += static_cast<size_t>(pushed);
        l.marks.push_back({parser.level, p - parser.text, l.words.size(), enclosing_arity() - l.arity});
        marks_made.emplace_back(static_cast<size_t>(list), parser.level);
        l.blink = B.link;
        l.bcount = B.cnt;
    });
}

void memo_forget_from(int d)
{
    while (!marks_made.empty() && marks_made.back().second >= d) {
        List &l = lists[marks_made.back().first];
        l.marks.pop_back();
        size_t keep = l.marks.empty() ? 0 : l.marks.back().words;
        list_words -= l.words.size() - keep;
        l.words.resize(keep);
        marks_made.pop_back();
    }
    while (!lists.empty() && lists.back().level >= d) {
        size_t &at = slot_in(list_by_level, lists.back().level);
        if (at == lists.size() - 1)
            at = NONE;
        list_words -= lists.back().words.size();
        lists.pop_back();
    }
    while (!kept.empty() && kept.back().level_end >= d) {
        slot(kept.back().level) = NONE;
        words.resize(kept.back().first);
        kept.pop_back();
    }
}

void memo_forget_all()
{
    memo_forget_from(-1);
    memo_off = false;
    lists.clear();
    list_words = 0;
    std::fill(list_by_level.begin(), list_by_level.end(), NONE);
}
