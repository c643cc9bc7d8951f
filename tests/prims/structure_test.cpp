// The handlers of this folder that work on whole matrices, vectors and transposed vectors
// themselves, through reduce: the inner product in every class combination and element type,
// element-wise equality, structural equality, and the shortcuts that answer a structure
// operand itself.
#include <gtest/gtest.h>
#include "mvt_text.h"
#include "prim_text.h"

using primtext::app;
using namespace mvttext;

namespace {

// The format is passed per call: with 1 the tables below expect integers and reals ("34.0"), with
// 0 digit numbers ("99999995.01"). An empty expected text stands for an application that stays
// unreduced.
void check_cases(int32_t formated, const std::vector<PrimCase> &cases)
{
    check_prim_cases(cases, {.formated = formated, .one_step = true});
}

// V3 behaves as one row and T3 as one column, so the order of the two decides the class: V3 with
// T3 is 1*4 + 2*5 + 3*6 = 32, T3 with V3 a 3 by 3 matrix.
const std::string V3 = vec(NUM, {"1", "2", "3"});
const std::string T3 = tvec(NUM, {"4", "5", "6"});
const std::string M22 = mat(NUM, {{"1", "2"}, {"3", "4"}});
// Two rows like M22 but three columns, so the pair also serves as operands whose shapes differ.
const std::string M23 = mat(NUM, {{"1", "0", "2"}, {"0", "1", "3"}});

} // namespace

// The left operand must have as many columns as the right has rows. The outer dimensions then pick
// the class: 1 by 1 is a scalar, one row a vector, one column a transposed vector, otherwise a
// matrix. M23 with T3 is 2 by 3 against 3 by 1, hence the transposed vector 1*4 + 0*5 + 2*6 = 16
// and 0*4 + 1*5 + 3*6 = 23.
TEST(InnerProduct, ClassesOfTheResultFollowTheOperands)
{
    check_cases(1, {
        {app("$ip", V3, T3), "32"},
        {app("$ip", T3, V3), mat(NUM, {{"4", "8", "12"}, {"5", "10", "15"}, {"6", "12", "18"}})},
        {app("$ip", M22, M22), mat(NUM, {{"7", "10"}, {"15", "22"}})},
        {app("$ip", M23, T3), tvec(NUM, {"16", "23"})},
        {app("$ip", mat(NUM, {{"1", "2", "3"}}), T3), "32"},  // one row: a scalar
        {app("$ip", vec(NUM, {"1", "2"}), M23), vec(NUM, {"1", "2", "8"})},
        {app("$ip", vec(NUM, {"1", "2"}), mat(NUM, {{"5"}, {"7"}})), "19"},
        {app("$ip", tvec(NUM, {"2", "3"}), mat(NUM, {{"1", "4"}})), mat(NUM, {{"2", "8"}, {"3", "12"}})},
        {app("$ip", M22, vec(NUM, {"1", "2", "3"})), ""},     // 2 columns against 1 row
        {app("$ip", V3, vec(NUM, {"1", "2", "3"})), ""},
        {app("$ip", V3, tvec(NUM, {"1", "2"})), ""},
        {app("$ip", V3, "2"), ""},
        {app("$ip", "2", "3"), ""},
    });
}

// One real operand makes the whole result real, even when the sum is whole: 1.5*4 + 2*5 + 3*6
// gives 34.0. Booleans have no product and stay unreduced.
TEST(InnerProduct, ElementTypes)
{
    // 65536 * 32768 is 2^31, which wraps to -2147483648; adding 1 * -1 wraps back to 2147483647.
    // The sum must therefore wrap rather than saturate or turn real.
    const std::string big = vec(NUM, {"65536", "1"});
    check_cases(1, {
        {app("$ip", vec(NUM, {"1.5", "2", "3"}), T3), "34.0"},
        {app("$ip", V3, tvec(NUM, {"0.5", "0.25", "2"})), "7.0"},
        {app("$ip", big, tvec(NUM, {"32768", "~1"})), "2147483647"},  // wraps through INT_MIN
        {app("$ip", vec(BOOLS, {"true"}), tvec(BOOLS, {"true"})), ""},
    });
    // Digit elements in variable format: exact sums of exact products.
    check_cases(0, {
        {app("$ip", vec(NUM, {"0.1", "~2", "10000.0001"}), tvec(NUM, {"0.1", "3", "10000"})),
         "99999995.01"},
        {app("$ip", tvec(NUM, {"1.5", "~1"}), vec(NUM, {"2", "0.5"})),
         mat(NUM, {{"3", "0.75"}, {"~2", "~0.5"}})},
    });
}

// The answer is a boolean structure of the operands' class and shape. Where classes, shapes or
// element types differ there is no element to pair, so the application stays as it is, unlike $eq,
// which answers false.
TEST(FieldEquality, ElementByElement)
{
    // The first elements are equal and the second ones differ only in length, so $f_ne must give
    // false and then true.
    const std::string S1 = vec(STRS, {"str1 #00410014", "str2 #00410014 #00420014"});
    const std::string S2 = vec(STRS, {"str1 #00410014", "str1 #00410014"});
    check_cases(1, {
        {app("$f_eq", V3, vec(NUM, {"1", "0", "3"})), vec(BOOLS, {"true", "false", "true"})},
        {app("$f_ne", V3, vec(NUM, {"1.0", "2.5", "3"})), vec(BOOLS, {"false", "true", "false"})},
        {app("$f_eq", M22, mat(NUM, {{"1", "2"}, {"0", "4"}})),
         mat(BOOLS, {{"true", "true"}, {"false", "true"}})},
        {app("$f_eq", vec(BOOLS, {"true", "false"}), vec(BOOLS, {"true", "true"})), vec(BOOLS, {"true", "false"})},
        {app("$f_ne", S1, S2), vec(BOOLS, {"false", "true"})},
        {app("$f_eq", V3, T3), ""},                          // classes differ
        {app("$f_eq", V3, vec(NUM, {"1", "2"})), ""},     // shapes differ
        {app("$f_eq", vec(BOOLS, {"true"}), vec(NUM, {"1"})), ""},
        {app("$f_eq", "1", "1"), ""},
    });
    // Digit numbers are compared by value: the trailing zero of 1.50 does not make it differ from
    // 1.5.
    check_cases(0, {
        {app("$f_eq", vec(NUM, {"1.5", "2"}), vec(NUM, {"1.50", "3"})), vec(BOOLS, {"true", "false"})},
    });
}

// One boolean answers for the whole structure, and a mismatch of class, shape or element type
// already decides it as false. Integers and reals still count as comparable, so 1 equals 1.0,
// while the boolean true does not equal the number 1.
TEST(StructureEquality, ShapeThenEveryElement)
{
    check_cases(1, {
        {app("$eq", M22, mat(NUM, {{"1", "2"}, {"3", "4"}})), "true"},
        {app("$eq", M22, mat(NUM, {{"1", "2"}, {"3", "5"}})), "false"},
        {app("$ne", M22, M23), "true"},                             // shapes differ
        {app("$eq", V3, T3), "false"},                              // classes differ
        {app("$eq", V3, vec(NUM, {"1.0", "2", "3"})), "true"},   // integers against reals
        {app("$eq", vec(BOOLS, {"true", "false"}), vec(BOOLS, {"true", "false"})), "true"},
        {app("$eq", vec(STRS, {"str1 #00410014"}), vec(STRS, {"str1 #00420014"})), "false"},
        {app("$eq", vec(BOOLS, {"true"}), vec(NUM, {"1"})), "false"},  // element types differ
        {app("$eq", V3, "1"), "false"},
    });
}

// Each constant is the neutral element of its operation. For $minus and $div it stands only on the
// right, since 0 - V and 1 / V are not V.
TEST(StructureShortcuts, DigitZeroAndOneGiveTheStructureItself)
{
    const std::string V = vec(NUM, {"1.5", "2", "3"});
    check_cases(0, {
        {app("$plus", "0", V), V},
        {app("$plus", V, "0"), V},
        {app("$minus", V, "0"), V},
        {app("$mult", "1", V), V},
        {app("$mult", V, "1"), V},
        {app("$div", V, "1"), V},
        {app("$or", "false", vec(BOOLS, {"true", "false"})), vec(BOOLS, {"true", "false"})},
        {app("$and", vec(BOOLS, {"true", "false"}), "true"), vec(BOOLS, {"true", "false"})},
        {app("$xor", "false", vec(BOOLS, {"false"})), vec(BOOLS, {"false"})},
    });
}
