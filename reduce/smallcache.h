// The cache of small integer descriptors: the quick arithmetic hands out one descriptor per
// value in range, with a reference for each holder, instead of a new descriptor and block per
// answer. The cache holds a reference of its own to each entry. It gives them up at the end of
// every request, before every compaction and when the free descriptors run out, and forgets the
// entries without releasing them when the heap is laid out anew.
#pragma once
#include <cstdint>

constexpr int32_t SMALL_CACHE_LOW = -256;     // the lowest value cached
constexpr int32_t SMALL_CACHE_END = 1024;     // the first value above the cached ones

extern uint32_t small_cache[SMALL_CACHE_END - SMALL_CACHE_LOW];  // descriptor by value, or 0

inline bool small_cache_holds(int64_t v) { return v >= SMALL_CACHE_LOW && v < SMALL_CACHE_END; }
// The descriptor cached for v (in range), or 0.
inline uint32_t small_cache_entry(int64_t v) { return small_cache[v - SMALL_CACHE_LOW]; }
// Keeps d, a digit number of value v (in range), taking a reference of the cache's own; nothing
// is kept while a test switch of the allocator is on, so that tests meet every allocation.
void small_cache_keep(int64_t v, uint32_t d);
// Gives every reference of the cache up; answers the number of entries it held.
uint32_t small_cache_drop();
// Empties the cache without releasing anything: the heap it pointed into is gone.
void small_cache_forget();
