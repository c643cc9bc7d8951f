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

const std::string &N = NUM;
const std::string &B = BOOLS;
const std::string &S = STRS;

const std::string &NILMAT = E_MAT;
const std::string &NILVECT = E_VECT;
const std::string &NILTVECT = E_TVECT;
const std::string V3 = vec(N, {"1", "2", "3"});
const std::string T3 = tvec(N, {"4", "5", "6"});
const std::string M22 = mat(N, {{"1", "2"}, {"3", "4"}});

void check_cases(const std::vector<PrimCase> &cases, int32_t formated = 1)
{
    check_prim_cases(cases, {.formated = formated, .result_as_sent = true, .one_step = true});
}

} // namespace

TEST(Conversions, SingleValuesAndOneElementStructures)
{
    check_cases({
        {app("$to_scal", "3"), "3"},
        {app("$to_scal", "true"), "true"},
        {app("$to_scal", vec(N, {"2.5"})), "2.5"},
        {app("$to_scal", mat(B, {{"false"}})), "false"},
        {app("$to_scal", tvec(N, {"~7"})), "~7"},
        {app("$to_scal", vec(S, {str("a")})), ""},
        {app("$to_scal", V3), ""},
        {app("$to_scal", str("a")), ""},
        {app("$to_vect", "7"), vec(N, {"7"})},
        {app("$to_vect", "2.5"), vec(N, {"2.5"})},
        {app("$to_vect", "true"), vec(B, {"true"})},
        {app("$to_vect", str("ab")), vec(S, {str("ab")})},
        {app("$to_tvect", "false"), tvec(B, {"false"})},
        {app("$to_mat", "7"), mat(N, {{"7"}})},
        {app("$to_mat", str("ab")), mat(S, {{str("ab")}})},
        {app("$to_vect", "list2 1 2"), ""},
        {app("$to_vect", "nil"), ""},
        {app("$to_mat", "x"), ""},
    });
    check_cases({
        {app("$to_scal", vec(N, {"12.5"})), "12.5"},
        {app("$to_vect", "~12.5"), vec(N, {"~12.5"})},
        {app("$to_tvect", "3"), tvec(N, {"3"})},
    }, 0);
}

TEST(Conversions, StructuresOfAnotherClassShareTheElements)
{
    check_cases({
        {app("$to_vect", V3), V3},
        {app("$to_vect", mat(N, {{"1", "2", "3", "4"}})), vec(N, {"1", "2", "3", "4"})},
        {app("$to_vect", tvec(N, {"9"})), vec(N, {"9"})},
        {app("$to_vect", NILMAT), NILVECT},
        {app("$to_vect", M22), ""},
        {app("$to_vect", T3), ""},
        {app("$to_tvect", T3), T3},
        {app("$to_tvect", vec(S, {str("a")})), tvec(S, {str("a")})},
        {app("$to_tvect", mat(N, {{"1"}, {"2"}})), tvec(N, {"1", "2"})},
        {app("$to_tvect", NILVECT), NILTVECT},
        {app("$to_tvect", V3), ""},
        {app("$to_tvect", M22), ""},
        {app("$to_mat", M22), M22},
        {app("$to_mat", V3), mat(N, {{"1", "2", "3"}})},
        {app("$to_mat", T3), mat(N, {{"4"}, {"5"}, {"6"}})},
        {app("$to_mat", NILVECT), NILMAT},
        // A matrix of matrices has no vector form.
        {app("$to_vect", mat(MATS, {{M22}})), ""},
        {app("$to_tvect", mat(MATS, {{M22}})), ""},
    });
}

// The lists made here carry the edit field of the list constructor, 68.
TEST(Conversions, StructuresBecomeListsOfValues)
{
    check_cases({
        {app("$to_list", mat(N, {{"1", "2", "3"}, {"4", "5", "6"}})), "list2'68 list3'68 1 2 3 list3'68 4 5 6"},
        {app("$to_list", vec(N, {"1.5", "2"})), "list2'68 1.5 2.0"},
        {app("$to_list", T3), "list3'68 4 5 6"},
        {app("$to_list", vec(B, {"true", "false"})), "list2'68 true false"},
        {app("$to_list", vec(S, {str("a"), str("b")})), "list2'68 " + str("a") + " " + str("b")},
        {app("$to_list", NILVECT), "nil"},
        {app("$to_list", NILMAT), "nil"},
        {app("$to_list", "list2 1 2"), ""},
        {app("$to_list", "3"), ""},
    });
    check_cases({{app("$to_list", mat(N, {{"0.5"}, {"~2"}})), "list2'68 list1'68 0.5 list1'68 ~2"}}, 0);
}

TEST(Conversions, ListsOfValuesBecomeVectorsOrMatrices)
{
    check_cases({
        {app("$to_field", "list3 1 2.5 3"), vec(N, {"1.0", "2.5", "3.0"})},
        {app("$to_field", "list2 1 2"), vec(N, {"1", "2"})},
        {app("$to_field", "list2 true false"), vec(B, {"true", "false"})},
        {app("$to_field", "list2 " + str("a") + " nilstring"), vec(S, {str("a"), "nilstring"})},
        {app("$to_field", "list2 list2 1 2 list2 3 4"), M22},
        {app("$to_field", "list1 list2 1 2.5"), mat(N, {{"1.0", "2.5"}})},
        {app("$to_field", "list2 list1 false list1 true"), mat(B, {{"false"}, {"true"}})},
        {app("$to_field", "list1 list1 " + M22), mat(MATS, {{M22}})},
        {app("$to_field", "list1 nil"), NILMAT},
        {app("$to_field", "nil"), NILVECT},
        {app("$to_field", "list2 1 " + str("a")), ""},
        {app("$to_field", "list2 true 1"), ""},
        {app("$to_field", "list2 list2 1 2 list1 3"), ""},
        {app("$to_field", "list2 list2 1 2 3"), ""},
        {app("$to_field", "list2 list1 true list1 1"), ""},
        {app("$to_field", "list2 nil nil"), ""},
        {app("$to_field", "list1 " + M22), ""},
        {app("$to_field", str("ab")), ""},
    });
    check_cases({
        {app("$to_field", "list2 1.5 ~2"), vec(N, {"1.5", "~2"})},
        {app("$to_field", "list2 1.5 true"), ""},
    }, 0);
}

TEST(Conversions, MkstringWrapsAString)
{
    check_cases({
        {app("$mkstring", str("abc")), "str1 " + str("abc")},
        {app("$mkstring", "nilstring"), "str1 nilstring"},
        {app("$mkstring", "list1 a"), ""},
        {app("$mkstring", "3"), ""},
    });
}
