// The vector and matrix handlers and the generic five through reduce, one table per group, with
// the heap checked after every case; and the sharing of storage checked on the descriptors.
#include <gtest/gtest.h>
#include <functional>
#include "../reduce/unit_fixture.h"
#include "mvt_text.h"
#include "prim_text.h"
#include "prims/prims.h"
#include "descs.h"

using primtext::app;
using namespace mvttext;

namespace {


// Operands shared by the tables below. V3 and T3 hold the same numbers and differ only in kind, so
// a case using one after the other shows whether a handler keeps or changes the kind.
const std::string V3 = vec(NUM, {"1", "2", "3"});
const std::string T3 = tvec(NUM, {"1", "2", "3"});
// Reals, kept apart from the integer operands so that mixing the two shows the conversion: an
// integer that lands among reals is expected back as a real, 4 as 4.0.
const std::string R2 = vec(NUM, {"1.5", "2.5"});
const std::string B2 = vec(BOOLS, {"true", "false"});
const std::string S2 = vec(STRS, {"str1 #00610014", "nilstring"});
// Rows A, B, C of a 3 x 4 matrix.
const std::string M34 = mat(NUM, {{"1", "2", "3", "4"}, {"5", "6", "7", "8"}, {"9", "10", "11", "12"}});
const std::string M22 = mat(NUM, {{"1", "2"}, {"3", "4"}});

} // namespace

// Positions count from 1, so 3 picks the last element of T3. The sign of a cut or rotation chooses
// the end it works from: cutting 1 from 1 2 3 leaves 2 3, while cutting ~1 leaves 1 2. Rotating by
// 1 moves the first element to the back, giving 2 3 1, and ~1 brings the last to the front, giving
// 3 1 2.
TEST(VectorPrimitives, SelectCutRotate)
{
    // Cutting all three elements gives the empty structure of the operand's own kind, E_VECT for
    // V3 and E_TVECT for T3. Rotating the empty vector by 5 must give it back, so a handler that
    // takes the count modulo the length has to treat length 0 apart.
    check_one_step({
        {app("$vselect", "1", V3), "1"},
        {app("$vselect", "3", T3), "3"},
        {app("$vselect", "2", R2), "2.5"},
        {app("$vselect", "1", B2), "true"},
        {app("$vselect", "1", S2), "str1 #00610014"},
        {app("$vselect", "0", V3), ""},
        {app("$vselect", "4", V3), ""},
        {app("$vselect", "1", M22), ""},
        {app("$vselect", "1", E_VECT), ""},
        {app("$vcut", "1", V3), vec(NUM, {"2", "3"})},
        {app("$vcut", "~1", T3), tvec(NUM, {"1", "2"})},
        {app("$vcut", "0", S2), S2},
        {app("$vcut", "3", V3), E_VECT},
        {app("$vcut", "3", T3), E_TVECT},
        {app("$vcut", "4", V3), ""},
        {app("$vrotate", "1", V3), vec(NUM, {"2", "3", "1"})},
        {app("$vrotate", "~1", V3), vec(NUM, {"3", "1", "2"})},
        {app("$vrotate", "3", V3), V3},
        {app("$vrotate", "1", R2), vec(NUM, {"2.5", "1.5"})},
        {app("$vrotate", "5", E_VECT), E_VECT},
        {app("$vrotate", "1", "list2 a b"), ""},
    });
}

// One real makes the whole result real: putting 7.5 at position 2 of 1 2 3 gives 1.0 7.5 3.0, so
// the elements that were not replaced are converted too. Uniting V3 with R2 converts the three
// integers in the same way.
TEST(VectorPrimitives, ReplaceAndUnite)
{
    // An empty vector on either side adds nothing, so the other operand comes back with its
    // element type unchanged.
    check_one_step({
        {app("$vreplace", "2", "7", V3), vec(NUM, {"1", "7", "3"})},
        {app("$vreplace", "2", "7.5", V3), vec(NUM, {"1.0", "7.5", "3.0"})},
        {app("$vreplace", "1", "4", R2), vec(NUM, {"4.0", "2.5"})},
        {app("$vreplace", "2", "true", B2), vec(BOOLS, {"true", "true"})},
        {app("$vreplace", "2", "str1 #00620014", S2), vec(STRS, {"str1 #00610014", "str1 #00620014"})},
        {app("$vreplace", "1", "1", B2), ""},       // a number into booleans
        {app("$vreplace", "1", "true", V3), ""},
        {app("$vreplace", "4", "1", V3), ""},
        {app("$vunite", V3, vec(NUM, {"4"})), vec(NUM, {"1", "2", "3", "4"})},
        {app("$vunite", V3, R2), vec(NUM, {"1.0", "2.0", "3.0", "1.5", "2.5"})},
        {app("$vunite", T3, T3), tvec(NUM, {"1", "2", "3", "1", "2", "3"})},
        {app("$vunite", E_VECT, V3), V3},
        {app("$vunite", V3, E_VECT), V3},
        {app("$vunite", V3, T3), ""},
        {app("$vunite", V3, B2), ""},
    });
}

// The first number works on rows and the second on columns. Cutting 1 and ~1 from the 3 x 4 matrix
// drops row A and the last column, leaving 5 6 7 and 9 10 11. For a selection, 0 stands for the
// whole extent: 2 and 0 give row 2 as a vector, 0 and 2 give column 2 as a transposed vector.
TEST(MatrixPrimitives, CutSelectRotate)
{
    // Rotating by ~1 and ~1 puts row C first and then turns each row, so 9 10 11 12 becomes 12 9
    // 10 11. With a single column there is nothing to turn, so the column count may even be a word
    // such as x, and the rows still rotate.
    check_one_step({
        {app("$mcut", "0", "0", M22), M22},
        {app("$mcut", "1", "~1", M34), mat(NUM, {{"5", "6", "7"}, {"9", "10", "11"}})},
        {app("$mcut", "~1", "2", M34), mat(NUM, {{"3", "4"}, {"7", "8"}})},
        {app("$mcut", "3", "0", M34), E_MAT},
        {app("$mcut", "4", "0", M34), ""},
        {app("$mcut", "0", "~5", M34), ""},
        {app("$mselect", "2", "3", M34), "7"},
        {app("$mselect", "2", "0", M34), vec(NUM, {"5", "6", "7", "8"})},
        {app("$mselect", "0", "2", M34), tvec(NUM, {"2", "6", "10"})},
        {app("$mselect", "0", "0", M34), ""},
        {app("$mselect", "4", "1", M34), ""},
        {app("$mselect", "1", "5", M34), ""},
        {app("$mselect", "1", "0", mat(NUM, {{"1", "2"}})), vec(NUM, {"1", "2"})},
        {app("$mselect", "0", "1", mat(NUM, {{"1"}, {"2"}})), tvec(NUM, {"1", "2"})},
        {app("$mselect", "1", "0", mat(MATS, {{M22}})), ""},
        {app("$mselect", "1", "1", mat(MATS, {{M22}})), M22},
        {app("$mrotate", "1", "0", M34),
         mat(NUM, {{"5", "6", "7", "8"}, {"9", "10", "11", "12"}, {"1", "2", "3", "4"}})},
        {app("$mrotate", "0", "1", M22), mat(NUM, {{"2", "1"}, {"4", "3"}})},
        {app("$mrotate", "~1", "~1", M34),
         mat(NUM, {{"12", "9", "10", "11"}, {"4", "1", "2", "3"}, {"8", "5", "6", "7"}})},
        {app("$mrotate", "3", "4", M34), M34},
        {app("$mrotate", "1", "x", mat(NUM, {{"1"}, {"2"}})), mat(NUM, {{"2"}, {"1"}})},
        {app("$mrotate", "x", "1", M22), ""},
        {app("$mrotate", "1", "x", M22), ""},
        {app("$mrotate", "1", "1", E_MAT), E_MAT},
    });
}

// A column is replaced by a transposed vector with one element per row, a row by a plain vector
// with one element per column. Uniting with 1 puts the operands below one another, with 2 side by
// side: T3 with T3 under 2 becomes the 3 x 2 matrix 1 1, 2 2, 3 3.
TEST(MatrixPrimitives, ReplaceAndUnite)
{
    const std::string T2 = tvec(NUM, {"7", "8"});
    const std::string V2 = vec(NUM, {"7", "8"});
    // Replacing the only column of a boolean matrix by numbers gives a number matrix, because no
    // old element remains to clash with the new type. A vector counts as a one-row matrix when
    // united, and two empty operands of different kinds give E_MAT.
    check_one_step({
        {app("$mreplace", "2", "1", "9", M22), mat(NUM, {{"1", "2"}, {"9", "4"}})},
        {app("$mreplace", "1", "1", "0.5", M22), mat(NUM, {{"0.5", "2.0"}, {"3.0", "4.0"}})},
        {app("$mreplace", "1", "1", M22, mat(MATS, {{E_MAT}})), mat(MATS, {{M22}})},
        {app("$mreplace", "3", "1", "9", M22), ""},
        {app("$mreplace", "1", "1", "true", M22), ""},
        {app("$mreplace_c", "2", T2, M22), mat(NUM, {{"1", "7"}, {"3", "8"}})},
        {app("$mreplace_c", "1", tvec(NUM, {"0.5", "1"}), M22), mat(NUM, {{"0.5", "2.0"}, {"1.0", "4.0"}})},
        {app("$mreplace_c", "1", T2, mat(BOOLS, {{"true"}, {"false"}})), mat(NUM, {{"7"}, {"8"}})},
        {app("$mreplace_c", "3", T2, M22), ""},
        {app("$mreplace_c", "1", V2, M22), ""},
        {app("$mreplace_c", "1", tvec(BOOLS, {"true", "true"}), M22), ""},
        {app("$mreplace_r", "1", V2, M22), mat(NUM, {{"7", "8"}, {"3", "4"}})},
        {app("$mreplace_r", "1", V2, mat(NUM, {{"1", "2"}})), mat(NUM, {{"7", "8"}})},
        {app("$mreplace_r", "1", vec(NUM, {"1"}), M22), ""},
        {app("$munite", "1", mat(NUM, {{"1", "2"}}), mat(NUM, {{"3", "4", "5"}})), ""},
        {app("$munite", "2", mat(NUM, {{"1", "2"}}), mat(NUM, {{"3", "4", "5"}})),
         mat(NUM, {{"1", "2", "3", "4", "5"}})},
        {app("$munite", "1", vec(NUM, {"1", "2"}), R2), mat(NUM, {{"1.0", "2.0"}, {"1.5", "2.5"}})},
        {app("$munite", "2", T3, T3), mat(NUM, {{"1", "1"}, {"2", "2"}, {"3", "3"}})},
        {app("$munite", "1", E_VECT, V3), mat(NUM, {{"1", "2", "3"}})},
        {app("$munite", "2", M22, E_MAT), M22},
        {app("$munite", "1", E_VECT, E_TVECT), E_MAT},
        {app("$munite", "3", M22, M22), ""},
        {app("$munite", "1", M22, B2), ""},
    });
}

// The element at row r, column c moves to row c, column r, so 1 2 3 over 4 5 6 becomes 1 4, 2 5, 3
// 6. A vector only changes its kind. Transform lists the elements row by row, and an empty matrix
// becomes nil, not a list of length 0.
TEST(MatrixPrimitives, TransposeAndTransform)
{
    check_one_step({
        {app("$transpose", V3), T3},
        {app("$transpose", T3), V3},
        {app("$transpose", mat(NUM, {{"1", "2"}})), mat(NUM, {{"1"}, {"2"}})},
        {app("$transpose", mat(NUM, {{"1", "2", "3"}, {"4", "5", "6"}})),
         mat(NUM, {{"1", "4"}, {"2", "5"}, {"3", "6"}})},
        {app("$transpose", mat(STRS, {{"str1 #00610014", "nilstring"}, {"nilstring", "nilstring"}})),
         mat(STRS, {{"str1 #00610014", "nilstring"}, {"nilstring", "nilstring"}})},
        {app("$transpose", E_VECT), E_TVECT},
        {app("$transpose", E_MAT), E_MAT},
        {app("$transpose", "list1 a"), ""},
        {app("$transform", M22), "list4'68 1 2 3 4"},
        {app("$transform", mat(BOOLS, {{"true", "false"}, {"false", "true"}})), "list4'68 true false false true"},
        {app("$transform", R2), "list2'68 1.5 2.5"},
        {app("$transform", E_MAT), "nil"},
    });
}

// The generic forms take two numbers even for structures with one dimension: a list or vector goes
// with 0 first and its own position second. For a matrix replacement with 0 first, the kind of the
// new part decides: with 2, a transposed vector fills column 2; with 1, a plain vector fills row
// 1. For unite, 0 joins end to end and 1 stacks two vectors as rows.
TEST(GenericPrimitives, TheStructureChoosesTheHandler)
{
    check_one_step({
        {app("$cut", "1", "1", M22), mat(NUM, {{"4"}})},
        {app("$cut", "0", "1", V3), vec(NUM, {"2", "3"})},
        {app("$cut", "0", "1", "list2 a b"), "list1 b"},
        {app("$cut", "1", "1", "list2 a b"), ""},
        {app("$cut", "1", "1", V3), ""},
        {app("$rotate", "0", "1", V3), vec(NUM, {"2", "3", "1"})},
        {app("$rotate", "1", "0", M22), mat(NUM, {{"3", "4"}, {"1", "2"}})},
        {app("$rotate", "0", "1", "list2 a b"), "list2 b a"},
        {app("$replace", "1", "2", "9", M22), mat(NUM, {{"1", "9"}, {"3", "4"}})},
        {app("$replace", "0", "2", tvec(NUM, {"7", "8"}), M22), mat(NUM, {{"1", "7"}, {"3", "8"}})},
        {app("$replace", "1", "2", tvec(NUM, {"7", "8"}), M22), ""},
        {app("$replace", "0", "1", vec(NUM, {"7", "8"}), M22), mat(NUM, {{"7", "8"}, {"3", "4"}})},
        {app("$replace", "0", "1", "9", V3), vec(NUM, {"9", "2", "3"})},
        {app("$replace", "0", "1", "x", "list2 a b"), "list2 x b"},
        {app("$replace", "1", "1", "x", M22), ""},
        {app("$unite", "0", V3, V3), vec(NUM, {"1", "2", "3", "1", "2", "3"})},
        {app("$unite", "1", V3, V3), mat(NUM, {{"1", "2", "3"}, {"1", "2", "3"}})},
        {app("$unite", "2", M22, M22), mat(NUM, {{"1", "2", "1", "2"}, {"3", "4", "3", "4"}})},
        {app("$unite", "0", "list1 a", "list1 b"), "list2 a b"},
        {app("$unite", "1", "list1 a", "list1 b"), ""},
    });
    // select answers 2: the element is evaluated further.
    check_prim_cases({
        {app("$select", "0", "2", "list2 a " + app("$plus", "1", "2")), "3"},
        {app("$select", "2", "2", M22), "4"},
        {app("$select", "0", "3", V3), "3"},
        {app("$select", "1", "3", V3), ""},
    }, {.result_as_sent = true});
}

namespace {

using StructureSharing = SmallUnit;
using descs::integer;
using descs::ints;

// Results that keep the element order share the source's block: a new descriptor whose parent
// is the source, one more sharing descriptor, and the source's count raised by the sharer.
TEST_F(StructureSharing, ResultsInTheSourcesOrderShareItsStorage)
{
    struct Case {
        const char *what;
        int cls;
        uint32_t rows, cols;
        // Hands the source to the handler, along with the reference that goes with it, and returns
        // the handler's answer, 1 when it reduced.
        std::function<int(uint32_t)> apply;
        int result_class;
    };
    // In each case the elements stay in sequence while only the shape or kind changes: a 1 x 3
    // matrix and its 3 x 1 transpose list the same elements in the same order. The handlers use up
    // their arguments, which is why the shared empty vector gets an extra reference before it is
    // passed.
    std::vector<Case> cases = {
        {"transpose of a vector", C_VECTOR, 1, 3, [](uint32_t x) { return red_transpose(x, 0, 0, 0); }, C_TVECTOR},
        {"transpose of a one-row matrix", C_MATRIX, 1, 3, [](uint32_t x) { return red_transpose(x, 0, 0, 0); }, C_MATRIX},
        {"row of a one-row matrix", C_MATRIX, 1, 3,
         [](uint32_t x) { return red_mselect(integer(1), integer(0), x, 0); }, C_VECTOR},
        {"column of a one-column matrix", C_MATRIX, 3, 1,
         [](uint32_t x) { return red_mselect(integer(0), integer(1), x, 0); }, C_TVECTOR},
        {"only column replaced", C_TVECTOR, 3, 1,
         [](uint32_t t) {
             // This matrix is discarded: its only column is replaced entirely, so the storage to
             // be shared is that of the vector t, the source this case checks.
             uint32_t m = ints(C_MATRIX, 3, 1);
             return red_mre_c(integer(1), t, m, 0);
         },
         C_MATRIX},
        {"united with an empty vector", C_VECTOR, 1, 3,
         [](uint32_t v) { ref_inc(red.heap.nilvect); return red_munite(integer(1), red.heap.nilvect, v, 0); }, C_MATRIX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t x = ints(c.cls, c.rows, c.cols);
        // Without it, releasing the result would drop the last reference to x, and the count read
        // after that would belong to a freed descriptor.
        ref_inc(x);  // the test's own reference
        ASSERT_EQ(c.apply(x), 1);
        // A handler returns only whether it reduced; the result itself is left in red.kept.desc.
        uint32_t result = red.kept.desc;
        EXPECT_EQ(desc_class(result), c.result_class);
        EXPECT_EQ(mvt_parent(result), x);
        EXPECT_EQ(mvt_data(result), mvt_data(x));
        EXPECT_EQ(red.heap.idcnt, 1);
        EXPECT_EQ(ref_count(x), 2u);  // the test's and the sharer's
        // Releasing the sharer must also give back its reference to the parent, taking x from 2 to
        // 1.
        ref_release(result);
        EXPECT_EQ(red.heap.idcnt, 0);
        EXPECT_EQ(ref_count(x), 1u);
        ref_release(x);
        // Also catches an argument the handler used up without releasing, such as the index
        // integers or the replaced matrix.
        EXPECT_EQ(heap_live_descs(), 0);
    }
}

TEST_F(StructureSharing, AnUnfitArgumentLeavesEveryArgumentUntouched)
{
    uint32_t v = ints(C_VECTOR, 1, 3);
    // One past the end of the three-element vector, so both the replacement and the selection are
    // out of range.
    uint32_t i = integer(4);
    uint32_t b = integer(1);
    // Since a refusal takes over no reference, the same descriptors can go straight into the next
    // call with their counts still 1.
    EXPECT_EQ(red_vreplace(i, b, v, 0), 0);
    EXPECT_EQ(red_vselect(i, v, 0, 0), 0);
    EXPECT_EQ(red_replace(i, b, TRUE_W, v), 0);
    for (uint32_t d : {v, i, b})
        EXPECT_EQ(ref_count(d), 1u);
    for (uint32_t d : {v, i, b})
        ref_release(d);
}

} // namespace

namespace {

// Rows, columns and lengths are 16-bit fields: a result that needs more is refused.
class LengthFields : public ::testing::Test {
protected:
    // The heap is sized to hold all the large operands at once, so that a refusal comes from the
    // length limit.
    void SetUp() override { init_unit({.heapsize = 2000000, .heapdes = 200}); }
    void TearDown() override { EXPECT_EQ(heap_check(), ""); }
};

TEST_F(LengthFields, AResultBeyondTheFieldIsRefused)
{
    // One operand of 40000 fits a 16-bit field, whose largest value is 65535, but two together
    // need 80000.
    constexpr uint32_t HALF = 40000;
    uint32_t l = new_list(TY_NIL, 0x68, HALF);
    uint32_t s = new_list(TY_STRING, 0, HALF);
    uint32_t v = new_mvt(C_VECTOR, TY_INTEGER, 1, HALF);
    uint32_t t = new_mvt(C_TVECTOR, TY_INTEGER, HALF, 1);
    // Each dimension fits its own field, yet transforming it would need a list of 300 * 300 =
    // 90000 elements.
    uint32_t big = new_mvt(C_MATRIX, TY_BOOL, 300, 300);  // more elements than a list holds
    uint32_t one = integer(1);
    uint32_t zero = integer(0);
    // The same descriptor is passed twice while holding a single reference. That works only
    // because the call is refused; one that went through would use up two.
    EXPECT_EQ(red_lunite(l, l, 0, 0), 0);
    EXPECT_EQ(red_repstr(one, zero, s, s), 0);
    EXPECT_EQ(red_vunite(v, v, 0, 0), 0);
    // Stacking adds up the rows, 40000 + 40000, while the column count stays 1, so it is the row
    // field that would overflow.
    EXPECT_EQ(red_munite(one, t, t, 0), 0);
    EXPECT_EQ(red_unite(zero, v, v, 0), 0);
    EXPECT_EQ(red_transform(big, 0, 0, 0), 0);
    for (uint32_t d : {l, s, v, t, big, one, zero}) {
        EXPECT_EQ(ref_count(d), 1u);
        ref_release(d);
    }
    EXPECT_EQ(heap_live_descs(), 0);
}

} // namespace
