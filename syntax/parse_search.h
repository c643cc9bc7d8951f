// The searches of the parser that are known. From a choice point first reached until the search
// goes back below it, what the search does depends only on the situation there: the readers
// waiting for its expression, the text position, the type and the depth. The attempts of such a
// search are kept by situation; where it comes again, they are counted with their outcomes.
#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>

// A hash of several values, for the keys of the parser's tables.
inline size_t hashvalues(std::initializer_list<long> values)
{
    size_t h = 0;
    for (long v : values)
        h = h * 1000003u ^ std::hash<long>()(v);
    return h;
}

// Empties a table of the parser for the next element. Emptying costs as much as the table has
// buckets, so one that a long text made large starts afresh instead: a small text costs what it
// uses.
template <typename Table> void emptytable(Table &table)
{
    constexpr size_t KEPT_BUCKETS = 1024;
    if (table.bucket_count() > KEPT_BUCKETS)
        table = Table();
    else if (!table.empty())
        table.clear();
}

// Where a choice point is first reached: the readers waiting for its expression (numbered by
// what they hold), the text position, its type, what closes it and the depth.
struct Situation {
    int waiting;
    long pos;
    int t;
    int close;
    int depth;
    bool operator==(const Situation &) const = default;
};

// The attempts of a known search, to be counted in their order.
struct KnownSearch {
    size_t first, end;  // in the outcome log
    bool fromstart;     // it left through the choice point its first attempt varied, not
                        // through the one below it
};

void search_begin();                    // a new element: nothing known
// Choice point level is first reached at pos, the kept frame waiting for its expression, with
// type t, close and depth: true when its search is known; the attempt then stops there and
// search_known gives the search. The waiting readers are numbered only once a search is known.
bool search_reached(int level, int frame, long pos, int t, int close, int depth);
const KnownSearch *search_known(int *level);  // null unless the last attempt stopped so
void search_outcome(long pos, int code);      // an attempt (made or counted) failed so
// The search goes on from choice point d, having varied from from: the searches of the choice
// points above d are complete.
void search_left(int d, int from);
// A matrix reader reads: it looks at the stacks below the choice point (the shape of an
// expression read before), so no search open now is kept.
void search_matrix();
// An attempt reads from the start: the frames the open searches name are gone, so none of them
// is kept.
void search_restart();
struct LoggedOutcome { long pos; int code; };
const LoggedOutcome &search_logged(size_t i);
