// The type conversions through reduce: single values into one-element structures and back,
// structures into each other (sharing their elements), structures into lists of values, lists
// into vectors and matrices, and strings into one-element strings; and the arguments of a
// kind, shape or mixture they leave unreduced. Each table checks the heap after every case.
#include <gtest/gtest.h>
#include "mvt_text.h"
#include "prim_text.h"

using namespace mvttext;
using namespace primtext;

namespace {

// Operands shared by the tables below, all of plain integers. M22 is written row by row, so 1 and
// 2 form its first row; having two rows and two columns makes it the matrix that fits neither
// vector form.
const std::string V3 = vec(NUM, {"1", "2", "3"});
const std::string T3 = tvec(NUM, {"4", "5", "6"});
const std::string M22 = mat(NUM, {{"1", "2"}, {"3", "4"}});

// Runs a table under one number format: 1, the default, is the fixed format, and the tables that
// pass 0 repeat some conversions outside it. An empty expected text in a row means the application
// must stay unreduced.
void check_cases(const std::vector<PrimCase> &cases, int32_t formated = 1)
{
    check_prim_cases(cases, {.formated = formated, .result_as_sent = true, .one_step = true});
}

} // namespace

TEST(Conversions, SingleValuesAndOneElementStructures)
{
    // What counts for $to_scal is a single element, whatever the class of the structure around it:
    // the 1 by 1 matrix gives false, while V3 with three elements stays. A string is no scalar,
    // even inside a one-element vector, yet the other direction accepts it as one element.
    check_cases({
        {app("$to_scal", "3"), "3"},
        {app("$to_scal", "true"), "true"},
        {app("$to_scal", vec(NUM, {"2.5"})), "2.5"},
        {app("$to_scal", mat(BOOLS, {{"false"}})), "false"},
        {app("$to_scal", tvec(NUM, {"~7"})), "~7"},
        {app("$to_scal", vec(STRS, {str("a")})), ""},
        {app("$to_scal", V3), ""},
        {app("$to_scal", str("a")), ""},
        {app("$to_vect", "7"), vec(NUM, {"7"})},
        {app("$to_vect", "2.5"), vec(NUM, {"2.5"})},
        {app("$to_vect", "true"), vec(BOOLS, {"true"})},
        {app("$to_vect", str("ab")), vec(STRS, {str("ab")})},
        {app("$to_tvect", "false"), tvec(BOOLS, {"false"})},
        {app("$to_mat", "7"), mat(NUM, {{"7"}})},
        {app("$to_mat", str("ab")), mat(STRS, {{str("ab")}})},
        {app("$to_vect", "list2 1 2"), ""},
        {app("$to_vect", "nil"), ""},
        {app("$to_mat", "x"), ""},
    });
    check_cases({
        {app("$to_scal", vec(NUM, {"12.5"})), "12.5"},
        {app("$to_vect", "~12.5"), vec(NUM, {"~12.5"})},
        {app("$to_tvect", "3"), tvec(NUM, {"3"})},
    }, 0);
}

TEST(Conversions, StructuresOfAnotherClassShareTheElements)
{
    // A matrix becomes a vector only from a single row and a transposed vector only from a single
    // column, so M22 fails both. One element is row and column at once, which is why tvec 9
    // converts but T3 does not. Going to a matrix always fits: V3 gives one row of three, T3 three
    // rows of one.
    check_cases({
        {app("$to_vect", V3), V3},
        {app("$to_vect", mat(NUM, {{"1", "2", "3", "4"}})), vec(NUM, {"1", "2", "3", "4"})},
        {app("$to_vect", tvec(NUM, {"9"})), vec(NUM, {"9"})},
        {app("$to_vect", E_MAT), E_VECT},
        {app("$to_vect", M22), ""},
        {app("$to_vect", T3), ""},
        {app("$to_tvect", T3), T3},
        {app("$to_tvect", vec(STRS, {str("a")})), tvec(STRS, {str("a")})},
        {app("$to_tvect", mat(NUM, {{"1"}, {"2"}})), tvec(NUM, {"1", "2"})},
        {app("$to_tvect", E_VECT), E_TVECT},
        {app("$to_tvect", V3), ""},
        {app("$to_tvect", M22), ""},
        {app("$to_mat", M22), M22},
        {app("$to_mat", V3), mat(NUM, {{"1", "2", "3"}})},
        {app("$to_mat", T3), mat(NUM, {{"4"}, {"5"}, {"6"}})},
        {app("$to_mat", E_VECT), E_MAT},
        // A matrix of matrices has no vector form.
        {app("$to_vect", mat(MATS, {{M22}})), ""},
        {app("$to_tvect", mat(MATS, {{M22}})), ""},
    });
}

// The lists made here carry the edit field of the list constructor, 68.
TEST(Conversions, StructuresBecomeListsOfValues)
{
    // A matrix gives one inner list per row, but T3 gives a flat list although its matrix form has
    // three rows. One fractional element makes the whole vector fractional in the fixed format, so
    // the 2 beside 1.5 comes back as 2.0.
    check_cases({
        {app("$to_list", mat(NUM, {{"1", "2", "3"}, {"4", "5", "6"}})), "list2'68 list3'68 1 2 3 list3'68 4 5 6"},
        {app("$to_list", vec(NUM, {"1.5", "2"})), "list2'68 1.5 2.0"},
        {app("$to_list", T3), "list3'68 4 5 6"},
        {app("$to_list", vec(BOOLS, {"true", "false"})), "list2'68 true false"},
        {app("$to_list", vec(STRS, {str("a"), str("b")})), "list2'68 " + str("a") + " " + str("b")},
        {app("$to_list", E_VECT), "nil"},
        {app("$to_list", E_MAT), "nil"},
        {app("$to_list", "list2 1 2"), ""},
        {app("$to_list", "3"), ""},
    });
    // Outside the fixed format each number keeps its own form: ~2 stays an integer beside 0.5.
    check_cases({{app("$to_list", mat(NUM, {{"0.5"}, {"~2"}})), "list2'68 list1'68 0.5 list1'68 ~2"}}, 0);
}

TEST(Conversions, ListsOfValuesBecomeVectorsOrMatrices)
{
    // Plain values make a vector and inner lists make the rows of a matrix, so rows must be
    // equally long and all elements of one kind; integers mixed with 2.5 are widened, not refused.
    // M22 is accepted as an element inside a row but not directly in the outer list, since
    // matrices have no vector form. One nil is an empty row and gives the empty matrix, two are
    // refused.
    check_cases({
        {app("$to_field", "list3 1 2.5 3"), vec(NUM, {"1.0", "2.5", "3.0"})},
        {app("$to_field", "list2 1 2"), vec(NUM, {"1", "2"})},
        {app("$to_field", "list2 true false"), vec(BOOLS, {"true", "false"})},
        {app("$to_field", "list2 " + str("a") + " nilstring"), vec(STRS, {str("a"), "nilstring"})},
        {app("$to_field", "list2 list2 1 2 list2 3 4"), M22},
        {app("$to_field", "list1 list2 1 2.5"), mat(NUM, {{"1.0", "2.5"}})},
        {app("$to_field", "list2 list1 false list1 true"), mat(BOOLS, {{"false"}, {"true"}})},
        {app("$to_field", "list1 list1 " + M22), mat(MATS, {{M22}})},
        {app("$to_field", "list1 nil"), E_MAT},
        {app("$to_field", "nil"), E_VECT},
        {app("$to_field", "list2 1 " + str("a")), ""},
        {app("$to_field", "list2 true 1"), ""},
        {app("$to_field", "list2 list2 1 2 list1 3"), ""},
        {app("$to_field", "list2 list2 1 2 3"), ""},
        {app("$to_field", "list2 list1 true list1 1"), ""},
        {app("$to_field", "list2 nil nil"), ""},
        {app("$to_field", "list1 " + M22), ""},
        {app("$to_field", str("ab")), ""},
    });
    // Without the fixed format 1.5 and ~2 still share a vector, unwidened, but a number beside a
    // boolean remains a mixture.
    check_cases({
        {app("$to_field", "list2 1.5 ~2"), vec(NUM, {"1.5", "~2"})},
        {app("$to_field", "list2 1.5 true"), ""},
    }, 0);
}

TEST(Conversions, MkstringWrapsAString)
{
    // The argument becomes the single element as a whole, not character by character, so the empty
    // string gives a string of one element and not an empty one.
    check_cases({
        {app("$mkstring", str("abc")), "str1 " + str("abc")},
        {app("$mkstring", "nilstring"), "str1 nilstring"},
        {app("$mkstring", "list1 a"), ""},
        {app("$mkstring", "3"), ""},
    });
}
