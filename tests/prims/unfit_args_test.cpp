// Every list, string, vector and matrix primitive over every combination of a pool of argument
// kinds (constants, scalars, digit numbers, lists, strings, structures of each element type, the
// static empty values, huge numbers): no combination crashes or breaks the heap, a refusal
// leaves every argument's count as it was, and an answer gives up exactly one reference each.
#include <gtest/gtest.h>
#include <vector>
#include "../reduce/unit_fixture.h"
#include "descs.h"
#include "digits/digits.h"
#include "prims/prims.h"

namespace {

class UnfitArguments : public ::testing::Test {
protected:
    void SetUp() override { init_unit({.heapsize = 400000, .heapdes = 2000}); }
    void TearDown() override { EXPECT_EQ(heap_check(), ""); }

    uint32_t list(int type, std::vector<uint32_t> words)
    {
        uint32_t l = new_list(type, 0x68, static_cast<uint32_t>(words.size()));
        for (uint32_t i = 0; i < words.size(); ++i)
            list_words(l)[i] = words[i];
        return l;
    }

    std::vector<uint32_t> pool()
    {
        uint32_t a = rw_make_char('a', false);
        uint32_t s = list(TY_STRING, {a, a});
        uint32_t m = descs::ints(C_MATRIX, 2, 2);
        ref_inc(s);  // the two elements of the string tvector below
        ref_inc(s);
        ref_inc(m);  // the element of the matrix of matrices
        uint32_t reals = new_mvt(C_VECTOR, TY_REAL, 1, 2);
        uint32_t shared = descs::ints(C_VECTOR, 1, 2);
        uint32_t view = gen_many_id(C_TVECTOR, shared);
        ref_release(shared);
        return {
            TRUE_W, NIL, 0x00010021, a,
            descs::integer(0), descs::integer(1), descs::integer(-1), descs::integer(2),
            descs::integer(INT32_MIN), descs::real(2.5f), descs::real(1e10f), conv_int_digit(1),
            conv_int_digit(4000000000u),
            keep_arg(red.heap.nil), keep_arg(red.heap.nilstring), keep_arg(red.heap.nilmat), keep_arg(red.heap.nilvect), keep_arg(red.heap.niltvect),
            list(TY_NIL, {a, descs::integer(3)}), s, gen_id(2, 2, s),
            descs::ints(C_VECTOR, 1, 2), descs::ints(C_TVECTOR, 2, 1), reals, m,
            descs::structure(C_VECTOR, TY_BOOL, 1, 2, {1, 0}), descs::structure(C_TVECTOR, TY_STRING, 2, 1, {s, s}),
            descs::structure(C_MATRIX, TY_MATRIX, 1, 1, {m}), view,
        };
    }
};

const uint32_t FUNCTIONS[] = {
    0x00170011, 0x00190011, 0x001A0011, 0x001C0021, 0x001D0011, 0x001E0031, 0x001F0011, 0x00200031,
    0x00210031, 0x00220041, 0x00230031, 0x00240031, 0x00260031, 0x00360021, 0x00370021, 0x00380021,
    0x00390031, 0x003A0021, 0x003B0011, 0x003C0021, 0x003D0031, 0x00460021, 0x00470021, 0x00480021,
    0x00490021, 0x004A0031, 0x004B0011, 0x004C0031, 0x004D0011, 0x00550031, 0x00560031, 0x00570031,
    0x00580031, 0x00590041, 0x005A0041,
};

TEST_F(UnfitArguments, EveryCombinationAnswersSoundly)
{
    std::vector<uint32_t> values = pool();
    std::vector<uint32_t> counts;
    for (uint32_t w : values)
        counts.push_back(rw_desc(w) ? ref_count(w) : 0);
    int32_t live = heap_live_descs();
    uint64_t answered = 0;
    uint32_t n = static_cast<uint32_t>(values.size());
    for (uint32_t fword : FUNCTIONS) {
        uint32_t arity = (fword >> 4) & 0xF;
        uint32_t combinations = 1;
        for (uint32_t k = 0; k < arity; ++k)
            combinations *= n;
        for (uint32_t c = 0; c < combinations; ++c) {
            uint32_t args[4] = {0, 0, 0, 0};
            for (uint32_t k = 0, rest = c; k < arity; ++k, rest /= n)
                args[k] = values[rest % n];
            for (uint32_t k = 0; k < arity; ++k)
                ref_inc_word(args[k]);
            int answer = red_call_handler(fword, args);
            answered += answer != 0;
            if (answer == 0) {
                for (uint32_t k = 0; k < arity; ++k)
                    ref_release_word(args[k]);
            } else {
                ref_release_word(red.kept.desc);
            }
            ASSERT_EQ(heap_live_descs(), live) << std::hex << fword << " combination " << std::dec << c;
        }
        for (uint32_t i = 0; i < n; ++i) {
            if (rw_desc(values[i])) {
                ASSERT_EQ(ref_count(values[i]), counts[i]) << std::hex << fword;
            }
        }
    }
    EXPECT_GT(answered, 1000u);  // the pool holds fitting arguments too
    for (uint32_t w : values)
        ref_release_word(w);
    EXPECT_EQ(red.heap.idcnt, 0);
    EXPECT_EQ(heap_live_descs(), 0);
}

} // namespace
