// lunite extending a list into the room of its vector: at the end and in front, for lists and
// strings, with the results of copying; a list held elsewhere, or sharing its vector, never
// sees a change.
#include <gtest/gtest.h>
#include <set>
#include "../reduce/unit_fixture.h"
#include "prims/prims.h"
#include "descs.h"

using descs::integer;

namespace {

constexpr uint32_t STEPS = 3000;

class ListGrowth : public ::testing::Test {
protected:
    void SetUp() override { init_unit({.heapsize = 400000, .heapdes = 200}); }
    void TearDown() override
    {
        EXPECT_EQ(heap_live_descs(), 0);
        EXPECT_EQ(heap_check(), "");
    }
};

// A list of one element, or a string of one character.
uint32_t one(int type, uint32_t k)
{
    uint32_t l = new_list(type, 0x68, 1);
    list_words(l)[0] = type == TY_STRING ? ((0x41 + k % 26) << 16 | 0x14) : integer(static_cast<int32_t>(k));
    return l;
}

uint32_t value_of(int type, uint32_t w) { return type == TY_STRING ? (w >> 16) - 0x41 : static_cast<uint32_t>(scal_int(w)); }

uint32_t lunite(uint32_t a, uint32_t b)
{
    EXPECT_EQ(red_lunite(a, b, 0, 0), 1);
    return red.kept.desc;
}

// The element values of a list, first to last (string characters as k mod 26).
std::vector<uint32_t> values(uint32_t l)
{
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < list_dim(l); ++i)
        out.push_back(value_of(desc_type(l), list_words(l)[i]));
    return out;
}

std::vector<uint32_t> expected(int type, bool in_front)
{
    std::vector<uint32_t> out;
    for (uint32_t k = 0; k <= STEPS; ++k)
        out.push_back(type == TY_STRING ? k % 26 : k);
    if (in_front)
        std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

TEST_F(ListGrowth, RepeatedUnitingAtEitherEndGrowsOneVectorInPlace)
{
    for (int type : {TY_NIL, TY_STRING}) {
        for (bool in_front : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (in_front ? " in front" : " at the end"));
            uint32_t acc = one(type, 0);
            std::set<uint32_t> vectors;  // the element vectors the list lived in
            for (uint32_t k = 1; k <= STEPS; ++k) {
                acc = in_front ? lunite(one(type, k), acc) : lunite(acc, one(type, k));
                vectors.insert(list_parent(acc) != 0 ? list_parent(acc) : acc);
            }
            EXPECT_EQ(values(acc), expected(type, in_front));
            EXPECT_LT(vectors.size(), 20u);  // a copy at every doubling, not at every step
            ref_release(acc);
        }
    }
}

TEST_F(ListGrowth, AListHeldElsewhereStaysAsItWas)
{
    for (bool in_front : {false, true}) {
        SCOPED_TRACE(in_front ? "in front" : "at the end");
        uint32_t acc = one(TY_NIL, 0);
        for (uint32_t k = 1; k <= 10; ++k)
            acc = in_front ? lunite(one(TY_NIL, k), acc) : lunite(acc, one(TY_NIL, k));
        std::vector<uint32_t> before = values(acc);
        auto grow = [&] {
            uint32_t grown = in_front ? lunite(one(TY_NIL, 99), acc) : lunite(acc, one(TY_NIL, 99));
            EXPECT_EQ(list_dim(grown), 12u);
            EXPECT_EQ(values(grown)[in_front ? 0 : 11], 99u);
            ref_release(grown);
        };
        // A second holder of the list itself.
        ref_inc(acc);
        grow();
        EXPECT_EQ(values(acc), before);
        // A slice sharing its vector, each of the two held by the application alone: both grow.
        ref_inc(acc);
        ASSERT_EQ(red_substr(integer(1), integer(11), acc, 0), 1);
        uint32_t slice = red.kept.desc;
        uint32_t g1 = in_front ? lunite(one(TY_NIL, 99), acc) : lunite(acc, one(TY_NIL, 99));
        uint32_t g2 = in_front ? lunite(one(TY_NIL, 77), slice) : lunite(slice, one(TY_NIL, 77));
        std::vector<uint32_t> v1 = before, v2 = before;
        v1.insert(in_front ? v1.begin() : v1.end(), 99);
        v2.insert(in_front ? v2.begin() : v2.end(), 77);
        EXPECT_EQ(values(g1), v1);
        EXPECT_EQ(values(g2), v2);
        ref_release(g1);
        ref_release(g2);
    }
}

TEST_F(ListGrowth, ASliceOfAListThatIsGoneKeepsItsNeighboursOutOfReach)
{
    uint32_t list = one(TY_NIL, 0);
    for (uint32_t k = 1; k < 5; ++k)
        list = lunite(list, one(TY_NIL, k));
    ASSERT_EQ(red_substr(integer(3), integer(2), list, 0), 1);  // the list's last reference
    uint32_t slice = red.kept.desc;
    uint32_t grown = lunite(one(TY_NIL, 99), slice);
    EXPECT_EQ(values(grown), (std::vector<uint32_t>{99, 2, 3}));
    ref_release(grown);
}
