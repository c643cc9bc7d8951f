// Descriptors that share another's storage: sub-lists from gen_id and structures from
// gen_many_id keep one link to the owning parent, count in red.heap.idcnt, follow the parent's block
// when compaction moves it, and release the parent with their last reference; every misuse of
// gen_many_id ends the reduction with its message.
#include <gtest/gtest.h>
#include "../reduce/unit_fixture.h"
#include "digits/digits.h"
#include "descs.h"

namespace {

// Supplies lists that own their element block, the parents from which the slices in these tests
// are cut.
class Sharing : public SmallUnit {
protected:
    // Returns a list held once, by the caller. The block must be obtained before list_words is
    // used, because newheap fills in the list_data field through which the elements are reached.
    uint32_t list_of(int type, std::initializer_list<uint32_t> words)
    {
        uint32_t l = new_desc_with(make_header(1, C_LIST, type));
        desc_at(l).w1 = pack16(0x68, static_cast<uint32_t>(words.size()));
        EXPECT_EQ(newheap(static_cast<uint32_t>(words.size()), &list_data(l)), 1);
        uint32_t i = 0;
        for (uint32_t w : words)
            list_words(l)[i++] = w;
        return l;
    }
};

// Four different characters, so that a slice reading from a wrong offset shows a wrong letter.
constexpr uint32_t A = rw_make_char('a', false);
constexpr uint32_t B = rw_make_char('b', false);
constexpr uint32_t C = rw_make_char('c', false);
constexpr uint32_t D = rw_make_char('d', false);

TEST_F(Sharing, SubListsOfSubListsLinkToTheOwner)
{
    // Allocated before the list under test, so that releasing it later opens a gap and compaction
    // has a reason to move the list's block.
    uint32_t filler = new_desc_with(make_header(1, C_LIST, TY_NIL));
    ASSERT_EQ(newheap(8, &list_data(filler)), 1);
    uint32_t l = list_of(TY_STRING, {A, B, C, D});
    // Bounds count from 1 and include both ends, relative to the list given. Elements 2 to 4 of
    // abcd are bcd, and 2 to 3 of bcd are cd, which start at offset 1 + 1 = 2 in the owner.
    uint32_t bcd = gen_id(2, 4, l);
    uint32_t cd = gen_id(2, 3, bcd);
    EXPECT_EQ(red.heap.idcnt, 2);
    // One reference is the test's own and one belongs to each slice. cd counts on l and not on
    // bcd, so bcd can go without affecting it.
    EXPECT_EQ(ref_count(l), 3u);
    EXPECT_EQ(list_parent(cd), l);
    EXPECT_EQ(list_offset(cd), 2u);
    EXPECT_EQ(list_dim(cd), 2u);
    EXPECT_EQ(desc_type(cd), TY_STRING);
    EXPECT_EQ(list_edit_of(cd), 0x68u);
    EXPECT_EQ(list_words(cd)[0], C);
    // The length is last minus first plus one, here 4 - 5 + 1 = 0.
    uint32_t none = gen_id(5, 4, l);  // an empty slice after the last element
    EXPECT_EQ(list_dim(none), 0u);
    ref_release(none);

    // The owner's block moves under compaction; the slices follow it.
    heap_test.compact_always = true;
    uint32_t moved_from = list_data(l);
    ref_release(filler);
    uint32_t other = new_desc_with(make_header(1, C_LIST, TY_NIL));
    // This allocation triggers the compaction; the position of l's block was noted beforehand so
    // that the move can be proved.
    ASSERT_EQ(newheap(2, &list_data(other)), 1);
    EXPECT_NE(list_data(l), moved_from);
    EXPECT_EQ(list_words(cd)[1], D);
    EXPECT_EQ(list_words(bcd)[0], B);
    EXPECT_EQ(heap_check(), "");

    ref_release(other);
    ref_release(l);
    ref_release(bcd);
    // The count falls from 3 to 1: the test's reference and bcd's are gone, and cd alone keeps the
    // owner and its block. Releasing cd then frees both, as the zero counts below confirm.
    EXPECT_EQ(ref_count(l), 1u);
    ref_release(cd);
    EXPECT_EQ(red.heap.idcnt, 0);
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(Sharing, StructuresSeenInAnotherClassOrShape)
{
    // One row of three, where the element at index i holds i at the places checked below; the test
    // uses this to see that every view reads the same storage.
    uint32_t v = descs::ints(C_VECTOR, 1, 3);
    struct Case {
        int target;
        uint32_t source;
        uint32_t rows, cols;
    };
    uint32_t t = gen_many_id(C_TVECTOR, v);
    // Each row gives the class asked for, the descriptor to view and the shape expected. A matrix
    // made from t takes over its 3 by 1 shape, although the storage belongs to the 1 by 3 vector
    // v.
    const Case cases[] = {
        {C_MATRIX, v, 1, 3},
        {C_VECTOR, t, 1, 3},   // the parent stays v, never the sharing t
        {C_MATRIX, t, 3, 1},
    };
    EXPECT_EQ(mvt_rows(t), 3u);
    EXPECT_EQ(mvt_cols(t), 1u);
    for (const Case &c : cases) {
        uint32_t x = gen_many_id(c.target, c.source);
        EXPECT_EQ(desc_class(x), c.target);
        EXPECT_EQ(desc_type(x), TY_INTEGER);
        EXPECT_EQ(mvt_rows(x), c.rows);
        EXPECT_EQ(mvt_cols(x), c.cols);
        EXPECT_EQ(mvt_parent(x), v);
        EXPECT_EQ(mvt_words(x)[2], 2u);
        // Two links exist at this point, those of t and x; x is released in each round, so the
        // number is the same for every case.
        EXPECT_EQ(red.heap.idcnt, 2);
        ref_release(x);
    }
    ref_release(v);
    EXPECT_EQ(ref_count(v), 1u);  // t keeps v alive
    EXPECT_EQ(mvt_words(t)[1], 1u);
    ref_release(t);
    EXPECT_EQ(red.heap.idcnt, 0);
    EXPECT_EQ(heap_live_descs(), 0);
}

// A refused descriptor must leave no trace: the parent's count and the number of links stay as
// they were, so the caller can simply keep its operand.
TEST_F(Sharing, NoDescriptorLeftAnswersNull)
{
    uint32_t l = list_of(TY_NIL, {A, B});
    uint32_t m = descs::ints(C_MATRIX, 2, 2);
    heap_test.fail_countdown = 1;
    EXPECT_EQ(gen_id(1, 1, l), 0u);
    // Armed again for each call, since a countdown of 1 is spent on the first allocation after it.
    heap_test.fail_countdown = 1;
    EXPECT_EQ(gen_many_id(C_MATRIX, m), 0u);
    EXPECT_EQ(ref_count(l), 1u);
    EXPECT_EQ(ref_count(m), 1u);
    EXPECT_EQ(red.heap.idcnt, 0);
    ref_release(l);
    ref_release(m);
}

TEST_F(Sharing, MisusedRequestsEndTheReduction)
{
    auto desc = [](int cls, int type) {
        uint32_t d = new_desc_with(make_header(1, cls, type));
        desc_at(d).w1 = pack16(1, 1);
        return d;
    };
    // The target class asked for, then the class and type of the source, then the message. Where
    // several objections are possible, the message shows which one gen_many_id raises.
    struct Case {
        int target, cls, type;
        const char *message;
    };
    const Case cases[] = {
        {C_VECTOR, C_VECTOR, TY_INTEGER, "gen_many_id: try to create ind. desc with same class as dir. desc."},
        {C_SCALAR, C_MATRIX, TY_REAL, "gen_many_id: try to create indirect descriptor of class 'scalar'"},
        {C_SCALAR, C_VECTOR, TY_BOOL, "gen_many_id: try to create scalar descriptor of type 'bool'"},
        {C_DIGIT, C_MATRIX, TY_DIGIT, "gen_many_id: take digit desc. itself as result of conversion!"},
        {C_LIST, C_TVECTOR, TY_STRING, "gen_many_id: take string desc. itself as result of conversion!"},
        {C_LIST, C_MATRIX, TY_INTEGER, "gen_many_id: try to create ind. desc. from dir. desc. of incompatible class/type"},
        {C_MATRIX, C_SCALAR, TY_REAL, "gen_many_id: try to create ind. desc. from scalar real"},
        {C_VECTOR, C_SCALAR, TY_INTEGER, "gen_many_id: try to create ind. desc. from scalar integer"},
        {C_MATRIX, C_LIST, TY_STRING, "gen_many_id: try to create ind. desc. from string descriptor"},
        {C_TVECTOR, C_DIGIT, TY_DIGIT, "gen_many_id: try to create ind. desc. from digit descriptor"},
        {C_MATRIX, C_LIST, TY_NIL, "gen_many_id: unknown class/type of source descriptor"},
        {C_MATRIX, C_EXPRESSION, TY_SUB, "gen_many_id: source descriptor of unexpected class"},
        {C_EXPRESSION, C_MATRIX, TY_INTEGER, "gen_many_id: target descriptor of unexpected class"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // A new source for each case, so the count checked afterwards shows whether this very call
        // took a reference before it ended.
        uint32_t d = desc(c.cls, c.type);
        // The message field holds ERRMES_SIZE - 1 characters.
        EXPECT_EQ(fatal_message([&] { gen_many_id(c.target, d); }), std::string(c.message).substr(0, 79));
        EXPECT_EQ(ref_count(d), 1u);
        // The source never had an element block, so it is freed directly with a count of zero
        // instead of going through ref_release.
        desc_at(d).header = make_header(0, c.cls, c.type);
        freedesc(d);
    }
    EXPECT_EQ(red.heap.idcnt, 0);
}

TEST_F(Sharing, WholeNumberArguments)
{
    auto real = [](float v) {
        uint32_t d = new_desc_with(make_header(1, C_SCALAR, TY_REAL));
        set_scal_real(d, v);
        return d;
    };
    struct Case {
        uint32_t word;
        bool whole;
        int32_t value;
    };
    // 2.5 has a fraction, 3e9 lies above the largest int32_t, 2147483647, and 1.0f / 0.0f is
    // infinity, so none of them is whole. A digit number qualifies just as a real does. In the
    // rows marked false, the last field is not compared.
    const Case cases[] = {
        {real(3.0f), true, 3},      {real(-2.0f), true, -2},   {real(2.5f), false, 0},
        {real(3e9f), false, 0},     {real(1.0f / 0.0f), false, 0},
        {conv_int_digit(70000), true, 70000},
        {TRUE_W, false, 0},         {NIL, false, 0},
    };
    for (const Case &c : cases) {
        int32_t v = 0;
        EXPECT_EQ(whole_number(c.word, &v), c.whole) << std::hex << c.word;
        if (c.whole) {
            EXPECT_EQ(v, c.value);
        }
        // The table mixes descriptors with the plain words TRUE_W and NIL, so the release has to
        // be the one that accepts any word.
        ref_release_word(c.word);
    }
}

} // namespace
