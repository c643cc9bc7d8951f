// The searches of the parser that are known. From a choice point first reached until the search
// goes back below it, what the search does depends only on the situation there: the readers
// waiting for its expression, the text position, the type and the depth. The attempts of such a
// search are kept by situation; where it comes again, they are counted with their outcomes.
#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory_resource>
#include <optional>
#include <unordered_map>

// A hash of several values, for the keys of the parser's tables.
inline size_t hashvalues(std::initializer_list<long> values)
{
    size_t h = 0;
    for (long v : values)
        h = h * 1000003u ^ std::hash<long>()(v);
    return h;
}

// A table of the parser kept for one element. Its buckets and entries come from an arena that
// is given back whole when the next element begins, so that emptying costs nothing and a small
// text makes no allocation of its own.
template <typename Key, typename Value, typename Hash> struct ElementTable {
    using Map = std::pmr::unordered_map<Key, Value, Hash>;
    static constexpr size_t FIRST_BYTES = 16384;   // room before the arena allocates
    std::array<std::byte, FIRST_BYTES> first;
    std::pmr::monotonic_buffer_resource arena{first.data(), first.size()};
    std::optional<Map> map{std::in_place, &arena};

    Map &operator*() { return *map; }
    Map *operator->() { return &*map; }
    void renew()
    {
        map.reset();
        arena.release();
        map.emplace(&arena);
    }
};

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
