// The constructor-wise operations through reduce: vc_ combines a vector or transposed vector,
// c_ the columns or rows of a matrix, over every element type, and the arguments and element
// types they leave unreduced. Each table runs in one unit and checks the heap after every case.
#include <gtest/gtest.h>
#include "../reduce/unit_fixture.h"
#include "mvt_text.h"
#include "prim_text.h"
#include "prims/prims.h"

using namespace mvttext;
using namespace primtext;

namespace {

const std::string M22 = mat(NUM, {{"1", "2"}, {"3", "4"}});
const std::string STRINGS = vec(STRS, {str("b"), str("d"), str("a")});
const std::string BOOL_VECTOR = vec(BOOLS, {"false", "true"});

void check_cases(int32_t formated, const std::vector<PrimCase> &cases)
{
    check_prim_cases(cases, {.formated = formated, .result_as_sent = true, .one_step = true});
}

} // namespace

TEST(ConstructorWise, VectorsCombineIntoOneValue)
{
    check_cases(1, {
        {app("$vc_plus", vec(NUM, {"1", "2", "3"})), "6"},
        {app("$vc_minus", vec(NUM, {"10", "3", "2"})), "9"},
        {app("$vc_minus", vec(NUM, {"10", "3", "2", "4"})), "5"},
        {app("$vc_mult", tvec(NUM, {"2", "3", "4"})), "24"},
        {app("$vc_div", vec(NUM, {"8", "2", "4"})), "16.0"},
        {app("$vc_max", vec(NUM, {"3", "~9", "7"})), "7"},
        {app("$vc_min", tvec(NUM, {"3", "~9", "7"})), "~9"},
        {app("$vc_max", vec(NUM, {"5"})), "5"},
        {app("$vc_plus", vec(NUM, {"1.5", "2", "0.25"})), "3.75"},
        {app("$vc_minus", vec(NUM, {"1.5", "0.5", "2"})), "3.0"},
        {app("$vc_min", vec(NUM, {"1.5", "~0.5"})), "~0.5"},
        // Integers wrap at 32 bits.
        {app("$vc_plus", vec(NUM, {"2000000000", "2000000000"})), "~294967296"},
        {app("$vc_mult", vec(NUM, {"65536", "65536"})), "0"},
        {app("$vc_max", BOOL_VECTOR), "true"},
        {app("$vc_min", BOOL_VECTOR), "false"},
        {app("$vc_min", vec(BOOLS, {"true", "true"})), "true"},
        {app("$vc_max", STRINGS), str("d")},
        {app("$vc_min", STRINGS), str("a")},
        // The empty vector gives the digit zero, whatever the operation.
        {app("$vc_mult", "#04010003"), "0"},
        {app("$vc_plus", BOOL_VECTOR), ""},
        {app("$vc_div", STRINGS), ""},
        {app("$vc_plus", M22), ""},
        {app("$vc_plus", "3"), ""},
    });
}

TEST(ConstructorWise, DigitVectorsCombineWithDigitArithmetic)
{
    check_cases(0, {
        {app("$vc_plus", vec(NUM, {"1.5", "~2.25", "10000"})), "9999.25"},
        {app("$vc_minus", vec(NUM, {"10", "3", "2"})), "9"},
        {app("$vc_mult", vec(NUM, {"1.5", "~4"})), "~6"},
        {app("$vc_div", vec(NUM, {"8", "2", "4"})), "16"},
        {app("$vc_div", vec(NUM, {"1", "3"})), "0.33333"},
        {app("$vc_max", vec(NUM, {"~1", "2.5", "2"})), "2.5"},
        {app("$vc_min", vec(NUM, {"~1", "2.5", "~1.5"})), "~1.5"},
        // A zero divisor leaves the application as it was.
        {app("$vc_div", vec(NUM, {"1", "0", "2"})), ""},
    });
}

TEST(ConstructorWise, MatricesCombineColumnsOrRows)
{
    check_cases(1, {
        {app("$c_plus", "1", M22), vec(NUM, {"4", "6"})},
        {app("$c_plus", "2", M22), tvec(NUM, {"3", "7"})},
        {app("$c_minus", "1", mat(NUM, {{"9", "8"}, {"3", "4"}, {"1", "1"}})), vec(NUM, {"7", "5"})},
        {app("$c_div", "2", M22), tvec(NUM, {"0.5", "0.75"})},
        {app("$c_max", "1.0", mat(NUM, {{"1.5", "2"}, {"3", "~4"}})), vec(NUM, {"3.0", "2.0"})},
        {app("$c_min", "2", mat(BOOLS, {{"true", "false"}, {"true", "true"}})), tvec(BOOLS, {"false", "true"})},
        {app("$c_max", "1", mat(STRS, {{str("a"), str("z")}, {str("b"), str("y")}})),
         vec(STRS, {str("b"), str("z")})},
        // One row by columns, or one column by rows, is that row or column itself.
        {app("$c_mult", "1", mat(NUM, {{"1", "2", "3"}})), vec(NUM, {"1", "2", "3"})},
        {app("$c_plus", "2", mat(NUM, {{"1"}, {"2"}})), tvec(NUM, {"1", "2"})},
        {app("$c_plus", "3", M22), ""},
        {app("$c_plus", "1.5", M22), ""},
        {app("$c_plus", "1", vec(NUM, {"1", "2"})), ""},
        {app("$c_plus", "1", mat(BOOLS, {{"true"}, {"false"}})), ""},
        {app("$c_plus", "1", "#03010003"), ""},
    });
    check_cases(0, {
        {app("$c_mult", "1", mat(NUM, {{"1.5", "2"}, {"~2", "0.5"}})), vec(NUM, {"~3", "1"})},
        {app("$c_div", "2", mat(NUM, {{"1", "4"}, {"9", "0"}})), ""},
    });
}

class ConstructorWiseCalls : public SmallUnit {};

// Each handler serves the six words of its own family only.
TEST_F(ConstructorWiseCalls, AFunctionWordOfAnotherOperationIsAnInternalError)
{
    for (uint32_t word : {0x00010021u, 0x002F0021u, 0x002D0011u}) {
        push_stack(red.S_e, word);
        EXPECT_EQ(fatal_message([] { red_vc(red.heap.nilvect, 0, 0, 0); }), "red_c: Unknown operation");
        pop_stack(red.S_e);
    }
    for (uint32_t word : {0x00010021u, 0x00290011u, 0x00330021u}) {
        push_stack(red.S_e, word);
        EXPECT_EQ(fatal_message([] { red_c(red.heap.dig1, red.heap.nilmat, 0, 0); }), "red_c: Unknown operation");
        pop_stack(red.S_e);
    }
}
