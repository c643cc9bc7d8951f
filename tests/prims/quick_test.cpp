// Quick answers of the arithmetic on small integers, called as the dispatch calls them: equal
// small answers share one cached number within a request, the cache gives way to compaction,
// to descriptors running out and to the end of the request, and an operand held only by the
// caller takes the answer in place unless it is cached.
#include <gtest/gtest.h>
#include <algorithm>
#include "../reduce/request.h"
#include "prims/prims.h"
#include "reduce/heap.h"
#include "digits/number.h"
#include "digits/smallint.h"
#include "reduce/smallcache.h"

namespace {

const uint32_t PLUS_WORD = red_func_tab2[1];
const uint32_t MINUS_WORD = red_func_tab2[2];

// A digit number that only the test holds.
uint32_t number(uint64_t v)
{
    red.kept.digit_recycling = 1;  // as every request sets it
    return digit_make_integer(v, false);
}

// A digit number held by the test and by one more holder, as an operand on A is.
uint32_t held(uint64_t v)
{
    uint32_t d = number(v);
    ref_inc(d);
    return d;
}

void release_both(uint32_t d)
{
    ref_release(d);
    ref_release(d);
}

} // namespace

TEST(SmallIntegerCache, EqualAnswersShareOneNumberUntilTheRequestEnds)
{
    Unit unit;
    const int32_t before = heap_live_descs();
    uint32_t two = held(2), three = held(3), one = held(1), four = held(4);
    uint32_t five = prim_quick_result(PLUS_WORD, two, three);
    ASSERT_NE(five, 0u);
    EXPECT_EQ(prim_quick_result(PLUS_WORD, four, one), five);
    EXPECT_EQ(ref_count(five), 3u);  // two answers and the cache
    // A large answer is not cached: each is a number of its own.
    uint32_t x = held(70000), y = held(1), p = held(70000), q = held(1);
    uint32_t a = prim_quick_result(PLUS_WORD, x, y);
    uint32_t b = prim_quick_result(PLUS_WORD, p, q);
    EXPECT_NE(a, b);
    for (uint32_t d : {five, five, a, b, two, three, one, four, x, y, p, q})
        ref_release(d);
    // Only the cache holds five now; the end of any request gives it up.
    EXPECT_EQ(heap_live_descs(), before + 1);
    unit.command(CMD_STOP);
    EXPECT_EQ(small_cache_entry(5), 0u);
    EXPECT_EQ(heap_live_descs(), before);
    EXPECT_EQ(heap_check(), "");
}

TEST(SmallIntegerCache, AnOperandHeldOnceTakesTheAnswerUnlessItIsCached)
{
    Unit unit;
    uint32_t seven = number(7), two = held(2);
    uint32_t nine = prim_quick_result(PLUS_WORD, seven, two);
    EXPECT_EQ(nine, seven);  // rewritten in place, then cached
    EXPECT_EQ(ref_count(nine), 2u);
    // The cached nine is held by the cache as well: it never takes another answer in place.
    uint32_t eight = prim_quick_result(MINUS_WORD, nine, held(1));
    EXPECT_NE(eight, nine);
    int64_t v = 0;
    ASSERT_TRUE(digit_small_value(small_cache_entry(9), &v));
    EXPECT_EQ(v, 9);
    ref_release(eight);
    ref_release(two);
    small_cache_drop();
    EXPECT_EQ(heap_check(), "");
}

TEST(SmallIntegerCache, CompactionAndRunningOutOfDescriptorsEmptyIt)
{
    // 200 descriptors and a heap that never grows: the cache alone could hold them all.
    Unit unit(2000, 2000, 2000, 250000, 200, 128, 0);
    ASSERT_EQ(unit.init_errorflag, 0);
    uint32_t one = held(1);
    auto fill = [&](int count) {
        uint32_t n = held(1);
        for (int i = 0; i < count; ++i) {
            ref_inc(one);
            uint32_t next = prim_quick_result(PLUS_WORD, n, one);
            ASSERT_NE(next, 0u);
            ref_release(n);
            ref_inc(next);
            n = next;
        }
        release_both(n);
    };
    fill(50);
    EXPECT_NE(small_cache_entry(40), 0u);
    compheap();
    EXPECT_EQ(small_cache_entry(40), 0u);
    EXPECT_EQ(heap_check(), "");
    fill(150);
    // Every free descriptor and the 150 only the cache holds are there without growing.
    const uint32_t descriptors = get_no_of_descs();
    const uint32_t wanted = descriptors - uint32_t(red.heap.descnt) + 150;
    std::vector<uint32_t> taken;
    for (uint32_t i = 0; i < wanted; ++i)
        taken.push_back(new_desc_with(make_header(1, C_SCALAR, TY_INTEGER)));
    EXPECT_EQ(std::count(taken.begin(), taken.end(), 0u), 0);
    EXPECT_EQ(get_no_of_descs(), descriptors);
    EXPECT_EQ(small_cache_entry(100), 0u);
    for (uint32_t d : taken)
        ref_release(d);
    release_both(one);
    EXPECT_EQ(heap_check(), "");
}
