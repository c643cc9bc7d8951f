// Arithmetic, logic and comparison on fixed-format scalars and booleans, through reduce: each
// case is one application and the text it reduces to; an unreduced application comes back as
// sent and counts no step.
#include <gtest/gtest.h>
#include "prim_text.h"

using primtext::app;

namespace {

// INT_MIN and INT_MAX as expressions (a text of 2147483647 or more is read as a real; the
// smallest integer has no text, so results that are INT_MIN are checked through a sum).
const std::string INT_MAX_EXPR = app("$plus", "2147483646", "1");
// The product is 2147483648, one more than the largest integer, and wraps to the smallest one.
// Further operations can use it as an operand even though it cannot be written in a request.
const std::string INT_MIN_EXPR = app("$mult", "65536", "32768");

// The default settings apply: fixed format, and the result text compared literally. The spelling
// therefore matters, since 5 and 5.0 tell an integer result from a real one. Steps are checked
// only for refused cases.
void check_cases(const std::vector<PrimCase> &cases) { check_prim_cases(cases); }

} // namespace

// Mixed operands give a real, so 2.5 times 2 is 5.0, unless a zero or one lets an operand be
// returned as it is. Integers wrap at 32 bits: 2147483647 plus 1 is the smallest integer, and
// adding 5 gives ~2147483643. The detour through a sum is needed because the smallest integer
// itself cannot be written back.
TEST(ScalarArithmetic, SumsDifferencesAndProducts)
{
    check_cases({
        {app("$plus", "2", "3"), "5"},
        {app("$plus", "2", "0.5"), "2.5"},
        {app("$plus", "0", "2.5"), "2.5"},
        {app("$plus", "0.0", "5"), "5"},        // the zero shortcut keeps the other's type
        {app("$plus", "5", "0.0"), "5"},
        {app("$plus", "~2.5", "2.5"), "0.0"},
        {INT_MAX_EXPR, "2147483647"},
        {app("$plus", app("$plus", INT_MAX_EXPR, "1"), "5"), "~2147483643"},  // wraps
        {app("$eq", app("$plus", INT_MAX_EXPR, "1"), INT_MIN_EXPR), "true"},
        {app("$minus", "2", "3"), "~1"},
        {app("$minus", "0", "2.5"), "~2.5"},
        {app("$minus", "2.5", "0"), "2.5"},
        {app("$minus", INT_MIN_EXPR, "1"), "2147483647"},
        {app("$mult", "6", "7"), "42"},
        {app("$mult", "0", "2.5"), "0"},        // a zero gives a
        {app("$mult", "2.5", "0"), "0"},        // b zero gives b
        {app("$mult", "1", "2.5"), "2.5"},
        {app("$mult", "2.5", "1"), "2.5"},
        {app("$mult", "2.5", "2"), "5.0"},
        {app("$plus", INT_MIN_EXPR, "1"), "~2147483647"},
        {app("$mult", "65536", "65536"), "0"},  // the low 32 bits of the product
        {app("$mult", "~3", "0.5"), "~1.5"},
    });
}

// Two integers divide to a real, 7 by 2 giving 3.5, and ~0.33333 shows the five decimals of the
// unit's default truncation. A remainder goes with a quotient cut toward zero: ~7 is ~3 times 2
// plus ~1, and 7 is ~3 times ~2 plus 1. The smallest integer modulo ~1 has its own case because
// that operation is undefined for a plain C++ int. An empty result marks a refused zero divisor.
TEST(ScalarArithmetic, QuotientsAndRemainders)
{
    check_cases({
        {app("$div", "7", "2"), "3.5"},
        {app("$div", "7", "1"), "7"},           // the dividend itself, unconverted
        {app("$div", "7.5", "1.0"), "7.5"},
        {app("$div", "1", "4"), "0.25"},
        {app("$div", "~1", "3"), "~0.33333"},
        {app("$div", "7.5", "2"), "3.75"},
        {app("$div", "7", "0"), ""},
        {app("$div", "7", "0.0"), ""},
        {app("$div", "0.0", "0"), ""},
        {app("$mod", "7", "2"), "1"},
        {app("$mod", "~7", "2"), "~1"},         // the sign of the dividend
        {app("$mod", "7", "~2"), "1"},
        {app("$mod", "7.5", "2"), "1.5"},
        {app("$mod", "7.0", "2.0"), "1"},       // an integral remainder is an integer
        {app("$mod", "~7.5", "2"), "~1.5"},
        {app("$mod", "7", "0"), ""},
        {app("$mod", "7.5", "0.0"), ""},        // refused as div refuses it
        {app("$mod", INT_MIN_EXPR, "~1"), "0"},
    });
}

TEST(ScalarArithmetic, OneOperandOperations)
{
    check_cases({
        {app("$abs", "~3"), "3"},
        {app("$abs", "3"), "3"},
        {app("$abs", "~2.5"), "2.5"},
        {app("$abs", "0"), "0"},
        {app("$plus", app("$abs", INT_MIN_EXPR), "1"), "~2147483647"},
        {app("$neg", "3"), "~3"},
        {app("$neg", "~2.5"), "2.5"},
        {app("$plus", app("$neg", INT_MIN_EXPR), "1"), "~2147483647"},
        {app("$trunc", "2.7"), "2"},
        {app("$trunc", "~2.7"), "~2"},
        {app("$trunc", "5"), "5"},
        {app("$frac", "5"), "0"},
        {app("$frac", "2.5"), "0.5"},
        {app("$frac", "~2.5"), "~0.5"},
        {app("$floor", "~2.5"), "~3"},
        {app("$floor", "~2.0"), "~2"},
        {app("$floor", "2.5"), "2"},
        {app("$floor", "7"), "7"},
        {app("$ceil", "2.0"), "2"},
        {app("$ceil", "2.5"), "3"},
        {app("$ceil", "~0.5"), "0"},
        {app("$ceil", "~2.5"), "~2"},
    });
}

TEST(ScalarArithmetic, RealsWithoutAnIntegerPartInThirtyTwoBitsStayUnreduced)
{
    PrimUnit unit(1);
    for (const char *f : {"$trunc", "$floor", "$ceil"}) {
        SCOPED_TRACE(f);
        // The literal is too large for an integer and is read as a real, so there is no 32-bit
        // integer to answer.
        Answer a = unit.reduce_text(app(f, "100000000000000000000"));
        EXPECT_EQ(a.errorflag, 0);
        EXPECT_EQ(a.steps, 0);
        // Only the two ends of the text are compared, the application word in front and the
        // function at the back, so the test does not depend on how the large number is spelled in
        // between.
        EXPECT_EQ(a.text.substr(0, 4), "ap2 ");
        EXPECT_EQ(a.text.substr(a.text.size() - std::string(f).size()), f);
    }
    // In single precision 2147483647.5 rounds to 2147483648, one past the largest integer, so it
    // is refused although its written integer part would fit.
    EXPECT_EQ(unit.reduce_text(app("$trunc", "2147483647.5")).steps, 0);
    // The lower bound itself still fits. The 1 is added because the smallest integer could not be
    // written back.
    EXPECT_EQ(unit.reduce_text(app("$plus", app("$floor", "~2147483648.0"), "1")).text, "~2147483647");
}

// Covers booleans, lists, strings, names and nil next to numbers. The refusal depends on the
// operation too: $minus rejects two booleans, although the comparisons in BooleanLogic accept
// them.
TEST(ScalarArithmetic, OperandsOfOtherKindsStayUnreduced)
{
    check_cases({
        {app("$plus", "2", "true"), ""},
        {app("$minus", "true", "false"), ""},
        {app("$mult", "list2 a b", "2"), ""},
        {app("$div", "str1 #00410014", "2"), ""},
        {app("$mod", "x", "2"), ""},
        {app("$abs", "true"), ""},
        {app("$neg", "list1 a"), ""},
        {app("$floor", "nil"), ""},
        {app("$not", "2"), ""},
        {app("$and", "true", "1"), ""},
        {app("$lt", "2", "true"), ""},
        {app("$lt", "2", "list1 a"), ""},
        {app("$max", "a", "b"), ""},
    });
}

// Integers and reals compare by value, so 2 equals 2.0, while $max and $min hand back one of the
// operands with its type intact; the spelling shows which one was chosen in a tie. The pair of
// extreme integers guards against comparing by subtraction: their difference wraps to 1 and would
// make the smaller one look greater.
TEST(ScalarComparison, OrderEqualityAndSelection)
{
    check_cases({
        {app("$lt", "2", "3"), "true"},
        {app("$lt", "3", "2.5"), "false"},
        {app("$le", "2", "2.0"), "true"},
        {app("$le", "3", "2"), "false"},
        {app("$gt", "2.5", "2"), "true"},
        {app("$gt", "2", "2"), "false"},
        {app("$ge", "2", "3"), "false"},
        {app("$ge", "~1", "~1.0"), "true"},
        {app("$lt", INT_MIN_EXPR, INT_MAX_EXPR), "true"},
        {app("$eq", "2", "2.0"), "true"},
        {app("$eq", "2", "3"), "false"},
        {app("$ne", "2", "2.0"), "false"},
        {app("$ne", "2.5", "3"), "true"},
        {app("$max", "2", "2.0"), "2.0"},       // the second operand when neither is greater
        {app("$min", "2", "2.0"), "2"},         // the first
        {app("$max", "3", "2.5"), "3"},
        {app("$min", "3", "2.5"), "2.5"},
        {app("$max", "~3", "~2"), "~2"},
    });
}

// Booleans are ordered with false below true, so $max behaves like $or and $min like $and. Each
// connective is tried on selected pairs, not on its full truth table.
TEST(BooleanLogic, ConnectivesAndOrder)
{
    check_cases({
        {app("$not", "true"), "false"},
        {app("$not", "false"), "true"},
        {app("$or", "false", "false"), "false"},
        {app("$or", "false", "true"), "true"},
        {app("$and", "true", "true"), "true"},
        {app("$and", "true", "false"), "false"},
        {app("$xor", "true", "true"), "false"},
        {app("$xor", "false", "true"), "true"},
        {app("$lt", "false", "true"), "true"},
        {app("$lt", "true", "true"), "false"},
        {app("$le", "true", "false"), "false"},
        {app("$le", "false", "false"), "true"},
        {app("$gt", "true", "false"), "true"},
        {app("$gt", "false", "false"), "false"},
        {app("$ge", "false", "true"), "false"},
        {app("$ge", "true", "true"), "true"},
        {app("$max", "false", "true"), "true"},
        {app("$min", "true", "false"), "false"},
        {app("$eq", "true", "true"), "true"},
        {app("$ne", "true", "false"), "true"},
    });
}

TEST(ScalarArithmetic, AResultOfTheSmallestIntegerCannotBeWrittenBack)
{
    PrimUnit unit(1);
    // The sum itself reduces, and the error arises when its result is turned into text. This is
    // why the other tests add 1 or 5, or compare, before they look at such a value.
    Answer a = unit.reduce_text(app("$plus", INT_MAX_EXPR, "1"));
    EXPECT_EQ(a.errorflag, 1);
    EXPECT_EQ(a.errmes, "convi :  integer overflow");
    EXPECT_EQ(heap_check(), "");
}

TEST(ScalarArithmetic, ARealBeyondSinglePrecisionStopsTheReductionWhenWrittenBack)
{
    // 1e30 fits single precision, whose largest value is about 3.4e38, but 1e60 does not. The
    // product, the quotient by 1e-30 and the negative product less 1 all go beyond the range.
    const std::string big = "1000000000000000000000000000000";  // 1e30
    // One unit serves all the requests, so each must leave it usable after an error. The closing
    // comparison succeeds because its answer is a boolean and the infinity is never written.
    PrimUnit unit(1);
    for (const std::string &e : {app("$mult", big, big), app("$div", big, "0.000000000000000000000000000001"),
                                 app("$minus", app("$mult", "~" + big, big), "1")}) {
        SCOPED_TRACE(e);
        Answer a = unit.reduce_text(e);
        EXPECT_EQ(a.errorflag, 1);
        EXPECT_EQ(a.errmes, "convr : number out of range");
        EXPECT_EQ(heap_check(), "");
    }
    // The infinity still compares.
    EXPECT_EQ(unit.reduce_text(app("$lt", app("$mult", big, big), big)).text, "false");
}
