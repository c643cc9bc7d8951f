// The cache of small integer descriptors: its table, the entries filled since it was last
// emptied, and the giving up of their references.
#include "reduce/smallcache.h"
#include "reduce/heapcheck.h"
#include "reduce/words.h"
#include <vector>

uint32_t small_cache[SMALL_CACHE_END - SMALL_CACHE_LOW];

namespace {

std::vector<uint32_t> filled;  // indices of the entries in use, in the order they were kept

} // namespace

void small_cache_keep(int64_t v, uint32_t d)
{
    if (heap_test.compact_always || heap_test.fail_countdown > 0)
        return;
    ref_inc(d);
    const auto index = uint32_t(v - SMALL_CACHE_LOW);
    small_cache[index] = d;
    filled.push_back(index);
}

uint32_t small_cache_drop()
{
    const auto held = uint32_t(filled.size());
    for (uint32_t index : filled) {
        const uint32_t d = small_cache[index];
        small_cache[index] = 0;
        ref_release(d);
    }
    filled.clear();
    return held;
}

void small_cache_forget()
{
    for (uint32_t index : filled)
        small_cache[index] = 0;
    filled.clear();
}
