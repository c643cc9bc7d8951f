// Arithmetic, comparisons and logic element by element through reduce: a scalar, digit number,
// string or boolean with a structure, two structures, the one-operand operations, and the
// elements that make an operation not applicable; and in-place change only when the
// application alone holds its structure.
#include <gtest/gtest.h>
#include <cmath>
#include "../reduce/unit_fixture.h"
#include "mvt_text.h"
#include "prim_text.h"
#include "prims/prims.h"
#include "descs.h"

using primtext::app;
using namespace mvttext;

namespace {


// The three operands cover the element types integer, real and boolean. V3 and R2 are both built
// with NUM, so it is the notation of the numbers that makes one integer and the other real.
const std::string V3 = vec(NUM, {"1", "2", "3"});
const std::string R2 = vec(NUM, {"1.5", "2.5"});
const std::string B3 = vec(BOOLS, {"true", "false", "true"});

// Applications that stay unreduced whose numbers come back in another notation (large ones as
// reals with an exponent): no step, no error, the function still there.
void check_unreduced(const std::vector<std::string> &exprs)
{
    // One unit serves the whole list, so damage left behind by a refused expression would also
    // show in the ones after it.
    PrimUnit unit(1);
    for (const std::string &e : exprs) {
        SCOPED_TRACE(e);
        Answer a = unit.reduce_text(e);
        EXPECT_EQ(a.errorflag, 0);
        EXPECT_EQ(a.steps, 0);
        // Only the first three characters are compared: "ap" and the character that follows it in
        // the expression sent. The rest may legitimately differ, since 3000000000.5 does not come
        // back as it was typed.
        EXPECT_EQ(a.text.substr(0, 3), "ap" + e.substr(2, 1));
        EXPECT_EQ(heap_check(), "");
    }
}

} // namespace

// Elements for which an operation has no 32-bit integer to work with.
TEST(StructureArithmetic, ElementsWithoutAnIntegerAreNotApplicable)
{
    // The limits are those of a signed 32-bit integer. ~2147483648 divided by ~1 is 2147483648,
    // one above the largest value, and 10000000000.5 / 3 is about 3333333333. In the last case the
    // 1 would convert, but one element out of range refuses the whole application.
    check_unreduced({
        app("$mod", vec(NUM, {"~2147483648"}), "~1"),
        app("$mod", vec(NUM, {"10000000000.5"}), "3"),   // the quotient needs more than 32 bits
        app("$trunc", vec(NUM, {"3000000000.5"})),
        app("$floor", vec(NUM, {"~10000000000.5", "1"})),
    });
}

TEST(StructureArithmetic, ScalarWithStructure)
{
    // An empty expected text means the application stays unreduced. Integer products wrap at 32
    // bits: 65536 * 65536 is 2^32 and leaves 0, while 65536 * 3 still fits. $div gives reals even
    // for whole quotients, and one real operand makes the result real. The remainder takes the
    // sign of the dividend: 7 by ~4 has the quotient ~1 cut toward zero, leaving 7 - 4 = 3, and ~7
    // by 2 leaves ~1.
    check_one_step({
        {app("$plus", "2", V3), vec(NUM, {"3", "4", "5"})},
        {app("$plus", V3, "2"), vec(NUM, {"3", "4", "5"})},
        {app("$minus", "10", V3), vec(NUM, {"9", "8", "7"})},
        {app("$minus", V3, "1"), vec(NUM, {"0", "1", "2"})},
        {app("$mult", "65536", vec(NUM, {"65536", "3"})), vec(NUM, {"0", "196608"})},  // wraps
        {app("$div", "2", vec(NUM, {"1", "2"})), vec(NUM, {"2.0", "1.0"})},
        {app("$div", vec(NUM, {"1", "3"}), "2"), vec(NUM, {"0.5", "1.5"})},
        {app("$plus", "2.5", vec(NUM, {"1", "2"})), vec(NUM, {"3.5", "4.5"})},
        {app("$mult", R2, "2"), vec(NUM, {"3.0", "5.0"})},
        {app("$mod", vec(NUM, {"7", "~7"}), "2"), vec(NUM, {"1", "~1"})},
        {app("$mod", "7", vec(NUM, {"2", "~4"})), vec(NUM, {"1", "3"})},
        {app("$mod", vec(NUM, {"7.5"}), "2"), vec(NUM, {"1.5"})},
        {app("$mod", "7", vec(NUM, {"2", "0"})), ""},    // a zero divisor element
        {app("$plus", "2", B3), ""},
        {app("$plus", "2", vec(STRS, {"nilstring"})), ""},
    });
}

// A real division by a zero element is not refused; its infinity has no number text.
TEST(StructureArithmetic, DivisionByAZeroElementGivesAnInfinity)
{
    PrimUnit unit(1);
    Answer a = unit.reduce_text(app("$div", "1", vec(NUM, {"0", "1"})));
    // The division itself succeeds; the message arises only when the infinity is turned into text
    // for the answer. $mod, in contrast, refuses a zero divisor element and stays unreduced.
    EXPECT_EQ(a.errmes, "convr : number out of range");
    EXPECT_EQ(heap_check(), "");
}

TEST(StructureArithmetic, TwoStructures)
{
    // Same numbers and length as the vector it is paired with, so only the kind of structure can
    // cause the refusal.
    const std::string T2 = tvec(NUM, {"1", "2"});
    // $mult works element by element; a matrix product of the same operands would give 6 6 and 14
    // 14. In the $minus case the single 0.5 makes the whole second vector real, so 2 - 0 comes
    // back as 2.0. Two empty vectors do reduce, to an empty vector, whereas differing lengths are
    // refused.
    check_one_step({
        {app("$plus", V3, vec(NUM, {"10", "20", "30"})), vec(NUM, {"11", "22", "33"})},
        {app("$minus", V3, vec(NUM, {"0.5", "0", "1"})), vec(NUM, {"0.5", "2.0", "2.0"})},
        {app("$mult", mat(NUM, {{"1", "2"}, {"3", "4"}}), mat(NUM, {{"2", "2"}, {"2", "2"}})),
         mat(NUM, {{"2", "4"}, {"6", "8"}})},
        {app("$div", vec(NUM, {"1", "3"}), vec(NUM, {"2", "4"})), vec(NUM, {"0.5", "0.75"})},
        {app("$mod", vec(NUM, {"7", "8"}), vec(NUM, {"3", "5"})), vec(NUM, {"1", "3"})},
        {app("$mod", vec(NUM, {"7", "8"}), vec(NUM, {"3", "0"})), ""},
        {app("$plus", vec(NUM, {"1", "2"}), T2), ""},    // a vector and a transposed vector
        {app("$plus", V3, vec(NUM, {"1", "2"})), ""},
        {app("$plus", E_VECT, E_VECT), E_VECT},
        {app("$plus", B3, B3), ""},
    });
    // The trailing 0 switches the unit to digit numbers, where a whole result is written without
    // ".0": 2 + ~3 gives ~1 beside 0.75. The refused $div has a valid first quotient, 1 / 4,
    // before it meets the zero.
    check_one_step({
        {app("$plus", vec(NUM, {"0.5", "2"}), vec(NUM, {"0.25", "~3"})), vec(NUM, {"0.75", "~1"})},
        {app("$minus", vec(NUM, {"0.5", "2"}), vec(NUM, {"0.25", "~3"})), vec(NUM, {"0.25", "5"})},
        {app("$div", vec(NUM, {"1", "3"}), vec(NUM, {"4", "0"})), ""},  // a zero digit divisor
    }, 0);
}

TEST(StructureArithmetic, DigitNumberWithStructure)
{
    // Both operand orders are needed for $minus and $div: 1 - ~2 is 3, but ~2 - 1 is ~3. Unlike
    // scalar reals, digit numbers have no infinity to fall back on, so a zero divisor leaves $div
    // unreduced.
    check_one_step({
        {app("$plus", "0.5", vec(NUM, {"1", "~2"})), vec(NUM, {"1.5", "~1.5"})},
        {app("$minus", "1", vec(NUM, {"0.25", "~2"})), vec(NUM, {"0.75", "3"})},
        {app("$minus", vec(NUM, {"0.25", "~2"}), "1"), vec(NUM, {"~0.75", "~3"})},
        {app("$mult", "~2", vec(NUM, {"1.5", "3"})), vec(NUM, {"~3", "~6"})},
        {app("$div", "1", vec(NUM, {"4", "8"})), vec(NUM, {"0.25", "0.125"})},
        {app("$div", vec(NUM, {"1", "2"}), "4"), vec(NUM, {"0.25", "0.5"})},
        {app("$mod", vec(NUM, {"7", "~7"}), "2"), vec(NUM, {"1", "~1"})},
        {app("$div", vec(NUM, {"1", "2"}), "0"), ""},
        {app("$mod", vec(NUM, {"1", "2"}), "0"), ""},
        {app("$div", "1", vec(NUM, {"4", "0", "8"})), ""},  // abandoned after the first element
    }, 0);
}

TEST(StructureArithmetic, OneStructure)
{
    // The two signs tell the roundings apart: ~2.7 becomes ~2 by $trunc and $ceil but ~3 by
    // $floor. W holds reals that are already whole, which must not move a step further; their
    // results are integers, written 2 and not 2.0.
    const std::string R = vec(NUM, {"2.7", "~2.7"});
    const std::string W = vec(NUM, {"2.0", "~2.0"});
    check_one_step({
        {app("$trunc", R), vec(NUM, {"2", "~2"})},
        {app("$floor", R), vec(NUM, {"2", "~3"})},
        {app("$ceil", R), vec(NUM, {"3", "~2"})},
        {app("$floor", W), vec(NUM, {"2", "~2"})},
        {app("$ceil", W), vec(NUM, {"2", "~2"})},
        {app("$frac", vec(NUM, {"2.5", "~1.25"})), vec(NUM, {"0.5", "~0.25"})},
        {app("$abs", vec(NUM, {"~1.5", "2.5"})), vec(NUM, {"1.5", "2.5"})},
        {app("$abs", vec(NUM, {"~3", "4"})), vec(NUM, {"3", "4"})},
        {app("$neg", V3), vec(NUM, {"~1", "~2", "~3"})},
        {app("$neg", R2), vec(NUM, {"~1.5", "~2.5"})},
        {app("$frac", V3), vec(NUM, {"0", "0", "0"})},
        {app("$trunc", V3), V3},
        {app("$abs", B3), ""},
        {app("$abs", vec(STRS, {"nilstring"})), ""},
    });
}

TEST(StructureComparison, OrderAndSelection)
{
    // The strings "a" and "z"; the scalar string #006d0014 used with them is "m", which lies
    // between, so the two elements give opposite answers.
    const std::string S2 = vec(STRS, {"str1 #00610014", "str1 #007a0014"});
    // Booleans order as false before true, so $lt of false with B3 gives B3 itself and $max acts
    // as a logical or. Selecting between a real and integers makes the result real, hence 3.0 in
    // the first $max. Numbers against booleans, or a vector against a transposed one, stay
    // unreduced.
    check_one_step({
        {app("$gt", "2.5", vec(NUM, {"2", "3"})), vec(BOOLS, {"true", "false"})},
        {app("$lt", V3, "2"), vec(BOOLS, {"true", "false", "false"})},
        {app("$ge", "2", V3), vec(BOOLS, {"true", "true", "false"})},
        {app("$le", V3, vec(NUM, {"1", "1.5", "4"})), vec(BOOLS, {"true", "false", "true"})},
        {app("$max", "2.5", vec(NUM, {"2", "3"})), vec(NUM, {"2.5", "3.0"})},
        {app("$min", V3, "2"), vec(NUM, {"1", "2", "2"})},
        {app("$max", V3, vec(NUM, {"3", "2", "1"})), vec(NUM, {"3", "2", "3"})},
        {app("$lt", "str1 #006d0014", S2), vec(BOOLS, {"false", "true"})},
        {app("$max", S2, "str1 #006d0014"), vec(STRS, {"str1 #006d0014", "str1 #007a0014"})},
        {app("$min", S2, vec(STRS, {"str1 #007a0014", "nilstring"})), vec(STRS, {"str1 #00610014", "nilstring"})},
        {app("$max", B3, vec(BOOLS, {"false", "false", "true"})), B3},          // or
        {app("$lt", B3, vec(BOOLS, {"true", "true", "true"})), vec(BOOLS, {"false", "true", "false"})},
        {app("$ge", "true", B3), vec(BOOLS, {"true", "true", "true"})},
        {app("$lt", "false", B3), B3},
        {app("$gt", "false", B3), vec(BOOLS, {"false", "false", "false"})},
        {app("$lt", V3, B3), ""},
        {app("$lt", V3, tvec(NUM, {"1", "2", "3"})), ""},
        {app("$lt", "2", B3), ""},
    });
    // With digit numbers a selected element keeps its own form: the larger of 5 and 1.5 is 5, not
    // 5.0.
    check_one_step({
        {app("$lt", "1.5", vec(NUM, {"1", "2"})), vec(BOOLS, {"false", "true"})},
        {app("$max", vec(NUM, {"1", "5"}), "1.5"), vec(NUM, {"1.5", "5"})},
        {app("$min", vec(NUM, {"1", "5"}), vec(NUM, {"2", "0.5"})), vec(NUM, {"1", "0.5"})},
        {app("$ge", vec(NUM, {"1", "5"}), vec(NUM, {"2", "0.5"})), vec(BOOLS, {"false", "true"})},
    }, 0);
}

TEST(StructureLogic, BooleanStructures)
{
    // Against B3 this gives the pairs true/false, false/false and true/true; the scalar cases
    // below add the mixed pair in the other order. A one-element vector is not spread like a
    // scalar, so $or of B3 with it is refused.
    const std::string C3 = vec(BOOLS, {"false", "false", "true"});
    check_one_step({
        {app("$not", B3), vec(BOOLS, {"false", "true", "false"})},
        {app("$or", B3, C3), vec(BOOLS, {"true", "false", "true"})},
        {app("$and", B3, C3), vec(BOOLS, {"false", "false", "true"})},
        {app("$xor", B3, C3), vec(BOOLS, {"true", "false", "false"})},
        {app("$or", "true", B3), vec(BOOLS, {"true", "true", "true"})},
        {app("$and", B3, "false"), vec(BOOLS, {"false", "false", "false"})},
        {app("$xor", "true", B3), vec(BOOLS, {"false", "true", "false"})},
        {app("$or", B3, vec(BOOLS, {"true"})), ""},
        {app("$not", V3), ""},
    });
}

namespace {

using InPlace = SmallUnit;
using descs::integer;

uint32_t bools(const std::vector<uint32_t> &values)
{
    return descs::structure(C_VECTOR, TY_BOOL, 1, static_cast<uint32_t>(values.size()), values);
}

// Only the application holds the operand: the result is the operand itself, changed.
TEST_F(InPlace, AnUnsharedOperandTakesItsResult)
{
    // The handler is called directly so that the test controls the reference counts. It returns 1
    // when it answers, takes over the argument's reference and leaves the result in red.kept.desc.
    uint32_t x = bools({1, 0});
    ASSERT_EQ(red_not(x, 0, 0, 0), 1);
    EXPECT_EQ(red.kept.desc, x);
    EXPECT_EQ(ref_count(x), 1u);
    EXPECT_EQ(mvt_words(x)[0], 0u);
    EXPECT_EQ(mvt_words(x)[1], 1u);
    // x and the result are one descriptor with one reference, so a single release ends both.
    ref_release(x);

    uint32_t v = descs::structure(C_VECTOR, TY_INTEGER, 1, 2, {1, 2});
    // The scalar's reference passes to the handler too, which is why it is not released here.
    ASSERT_EQ(red_plus(integer(2), v, 0, 0), 1);
    EXPECT_EQ(red.kept.desc, v);
    EXPECT_EQ(mvt_words(v)[1], 4u);
    ref_release(v);
}

// A second holder, or a storage shared with another descriptor, keeps the operand as it was.
TEST_F(InPlace, ASharedOperandIsLeftAsItWas)
{
    uint32_t x = bools({1, 0});
    // The call gives up one of the two references; the other keeps x readable afterwards and is
    // released at the end.
    ref_inc(x);
    ASSERT_EQ(red_not(x, 0, 0, 0), 1);
    EXPECT_NE(red.kept.desc, x);
    EXPECT_EQ(mvt_words(x)[0], 1u);
    ref_release(red.kept.desc);

    uint32_t v = descs::structure(C_VECTOR, TY_INTEGER, 1, 2, {1, 2});
    uint32_t view = gen_many_id(C_TVECTOR, v);  // count 1, but its storage is v's
    // The count of view alone would permit a change in place, but writing there would turn v's 2
    // into -2. The call uses up view's only reference, so just the result and v remain to be
    // released.
    ASSERT_EQ(red_neg(view, 0, 0, 0), 1);
    EXPECT_NE(red.kept.desc, view);
    EXPECT_EQ(static_cast<int32_t>(mvt_words(red.kept.desc)[1]), -2);
    EXPECT_EQ(mvt_words(v)[1], 2u);
    ref_release(red.kept.desc);
    ref_release(x);
    ref_release(v);
}

// An infinity or not-a-number has no integer either (such elements cannot be typed).
TEST_F(InPlace, NonFiniteRealsHaveNoInteger)
{
    uint32_t x = new_mvt(C_VECTOR, TY_REAL, 1, 2);
    // The first element converts without trouble, so the refusal has to come from the second,
    // after work has begun.
    mvt_reals(x)[0] = 1.0;
    mvt_reals(x)[1] = 1.0 / 0.0;
    // A refusal returns 0 and leaves the argument's reference with the caller, so the same x can
    // go to one handler after another; the count of 1 checked below confirms it.
    for (RedHandler h : {red_floor, red_ceil, red_trunc})
        EXPECT_EQ(h(x, 0, 0, 0), 0);
    mvt_reals(x)[1] = std::nan("");
    EXPECT_EQ(red_trunc(x, 0, 0, 0), 0);
    uint32_t one = integer(1);
    EXPECT_EQ(red_mod(x, one, 0, 0), 0);
    EXPECT_EQ(ref_count(x), 1u);
    ref_release(x);
    ref_release(one);
}

} // namespace
