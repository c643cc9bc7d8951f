// Reduction words: the kind tests in their order of precedence, the comparison masks of
// constants and constructors, and the rows of dealloc_tab.
#include <gtest/gtest.h>
#include "reduce/heap.h"
#include "reduce/words.h"

namespace {

enum Kind { POINTER, CONSTRUCTOR, CHARACTER, FUNCTION, NUMVAR, RETURN, TILDEVAR, CONSTANT, NONE };

// The order of the questions is part of the result, because a word can carry the marks of several
// kinds and the first test that accepts it decides.
Kind kind_of(uint32_t w)
{
    if (rw_pointer(w))
        return POINTER;
    if (rw_constructor(w))
        return CONSTRUCTOR;
    if (rw_char(w))
        return CHARACTER;
    if (rw_func(w))
        return FUNCTION;
    if (rw_numvar(w))
        return NUMVAR;
    if (rw_return(w))
        return RETURN;
    if (rw_tildevar(w))
        return TILDEVAR;
    if (rw_constant(w))
        return CONSTANT;
    return NONE;
}

}  // namespace

TEST(ReductionWords, KindsAreDecidedInOrder)
{
    // The words ending in 3 show the precedence. 0x23 is a RETURN and 0x43 a TILDEVAR, while 0x63
    // has the bits of both and must come out as RETURN. 0xFFFFFFF3 has these bits too, but counts
    // as NUMVAR, which is asked earlier.
    const struct {
        uint32_t word;
        Kind kind;
    } cases[] = {
        {0x00001230, POINTER},      {0x00020008, CONSTRUCTOR}, {0x00000009, CONSTRUCTOR},
        {0x00410005, CHARACTER},    {0x00310007, CHARACTER},   {0x00210014, CHARACTER},
        {0x80120021, FUNCTION},     {0x00050013, NUMVAR},      {0xFFFFFFF3, NUMVAR},
        {0x00000023, RETURN},       {0x00030043, TILDEVAR},    {0x00000063, RETURN},
        {0x04000003, CONSTANT},     {0x02050003, CONSTANT},    {0x00000002, NONE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kind_of(c.word), c.kind) << std::hex << c.word;
    EXPECT_TRUE(rw_single_char(0x00210014));
    EXPECT_TRUE(rw_digit_char(0x00310007));
    EXPECT_FALSE(rw_digit_char(0x00410005));
    EXPECT_TRUE(rw_func_interacts(0x80120021));
    EXPECT_EQ(rw_func_code(rw_make_func(0x12, 2)), 0x12u);
    EXPECT_EQ(rw_func_arity(rw_make_func(0x12, 2)), 2u);
}

TEST(ReductionWords, ComparisonsIgnoreTheirMaskedBits)
{
    // The two words differ only in bits 5 to 15, which the comparison ignores. The next pair
    // differs in bit 16, which counts.
    EXPECT_TRUE(rw_const_eq(0x04000003, 0x0400FFE3));
    EXPECT_FALSE(rw_const_eq(0x04000003, 0x04010003));
    EXPECT_TRUE(rw_bottom(0x04003F03));
    EXPECT_TRUE(rw_bool(0x01050003) && rw_bool(0x0205ABC3));
    EXPECT_FALSE(rw_bool(0x05050003));
    EXPECT_EQ(con_code(con_make(AP, 3, 0x7F) | 1), AP);
    // Only the arity in the upper half and the constructor bit 8 remain; the code, the edit value
    // 0x44 and the lowest bit are masked out.
    EXPECT_EQ(con_counter(con_make(AP, 1, 0x44) | 1), 0x00010008u);
    EXPECT_EQ(con_family(0x6B), LIST);
    EXPECT_TRUE(rw_case_family(0x0003008A));
    EXPECT_TRUE(rw_case_family(con_make(SWITCH_W, 2)));
    EXPECT_FALSE(rw_case_family(con_make(LIST, 2)));
    // The setters must clear the old field first: merely combining arity 3 with 5 would give 7,
    // and edit value 9 with 0x21 would give 0x29.
    EXPECT_EQ(con_arity(con_set_arity(con_make(SUB, 3, 9), 5)), 5u);
    EXPECT_EQ(con_edit(con_set_edit(con_make(SUB, 3, 9), 0x21)), 0x21u);
}

TEST(ReductionWords, DeallocTableRows)
{
    // The size is asserted before the loop, which reads ten rows. Rows 0 and 5 are null, so they
    // must not be called.
    ASSERT_EQ(std::size(dealloc_tab), 10u);
    const DeallocFn expected[10] = {nullptr, dealloc_sc, dealloc_di, dealloc_li, dealloc_mvt,
                                    nullptr, dealloc_ex, dealloc_var, dealloc_mvt, dealloc_mvt};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(dealloc_tab[i], expected[i]) << i;
    EXPECT_EQ(make_header(1, C_SCALAR, TY_INTEGER), 0x00010102u);
    EXPECT_EQ(make_header(2, C_DIGIT, TY_DIGIT), 0x00020207u);
}
