// The list and string handlers through reduce: slices, rotations, concatenation, replacement,
// the matrix made of a list, the queries, and the arguments they refuse; each table runs in one
// unit and checks the heap after every case.
#include <gtest/gtest.h>
#include "prim_text.h"

using primtext::app;

namespace {

// A string of plain characters.
std::string str(const std::string &s)
{
    // A count of zero has no "str0" form here: the empty string is the single word nilstring,
    // which the slice and replacement cases also expect back.
    if (s.empty())
        return "nilstring";
    std::string out = "str" + std::to_string(s.size());
    // Each character becomes one word with its code in bits 16 to 23 and 0x14 in the low byte, so
    // 'a' (0x61) gives #00610014. The cast to uint8_t comes first because a negative char would
    // otherwise sign-extend and fill the top byte too.
    for (char c : s)
        out += " " + primtext::hex((uint32_t(uint8_t(c)) << 16) | 0x14);
    return out;
}

const std::string ABC = "list3 a b c";
// Class and type constants.
const std::string SCALAR_C = "#02020003";
// The same word serves as the element type of strings, so $class of a string and $type of a string
// have equal answers in the Queries table.
const std::string STRING_C = "#05030003";
const std::string LIST_C = "#07020003";

// An empty result string marks a refused application, which must come back as it was sent. With
// formated 0 the numbers are digit numbers instead of fixed-format integers and reals.
void check_cases(const std::vector<PrimCase> &cases, int32_t formated = 1)
{
    check_prim_cases(cases, {.formated = formated, .result_as_sent = true});
}

} // namespace

// Positions count from 1. $substr takes position, length and source, and the position must name an
// existing element even for length 0, so "4 0" on three elements is refused; "3 2" is refused
// because it would need element 4. $lcut drops from the front for a positive count and from the
// end for a negative one, and its magnitude may equal the length but not exceed it.
TEST(ListPrimitives, SelectAndSlices)
{
    check_cases({
        {app("$lselect", "2", ABC), "b"},
        {app("$lselect", "1", ABC), "a"},
        {app("$lselect", "3.0", ABC), "c"},          // a whole real is an index
        {app("$lselect", "0", ABC), ""},
        {app("$lselect", "4", ABC), ""},
        {app("$lselect", "1.5", ABC), ""},
        {app("$lselect", "1", str("xy")), str("x")}, // a one-character string, not a character
        {app("$lselect", "1", "list1 " + app("$plus", "1", "2")), "3"},  // evaluated further
        {app("$substr", "2", "0", ABC), "nil"},
        {app("$substr", "2", "0", str("xy")), "nilstring"},
        {app("$substr", "2", "2", ABC), "list2 b c"},
        {app("$substr", "3", "2", ABC), ""},
        {app("$substr", "4", "0", ABC), ""},
        {app("$substr", "1", "~1", ABC), ""},
        {app("$lcut", "1", ABC), "list2 b c"},
        {app("$lcut", "~1", ABC), "list2 a b"},
        {app("$lcut", "0", ABC), ABC},
        {app("$lcut", "3", ABC), "nil"},
        {app("$lcut", "~3", str("abc")), "nilstring"},
        {app("$lcut", "4", ABC), ""},
        {app("$lcut", "~4", ABC), ""},
        {app("$lcut", "1", "nil"), ""},
        {app("$lcut", "0", "nil"), "nil"},
        {app("$lcut", "1", app("$lcut", "1", str("abcd"))), str("cd")},  // a slice of a slice
        {app("$lcut", "1", "2"), ""},
        {app("$lcut", "a", ABC), ""},
    });
    // Only the digit format is used here, since this index does not fit a 32-bit integer; it must
    // be refused, not cut down to some smaller position.
    check_cases({{app("$lselect", "99999999999", ABC), ""}}, 0);  // beyond 32 bits
}

// $lrotate turns left by the count modulo the length: ~7 on three elements is 2, the same as ~1.
// The smallest integer has no positive counterpart in 32 bits, and an empty list has no length to
// divide by, so both have a case. $lreplace on a string accepts a one-character string or
// nilstring, which stays as an element and does not shorten the string. $repstr, unlike $substr,
// accepts the position just past the end with length 0, which appends.
TEST(ListPrimitives, NewListsFromOldOnes)
{
    check_cases({
        {app("$lrotate", "1", ABC), "list3 b c a"},
        {app("$lrotate", "~1", ABC), "list3 c a b"},
        {app("$lrotate", "3", ABC), ABC},
        {app("$lrotate", "~7", ABC), "list3 c a b"},
        {app("$lrotate", "~2147483648", ABC), "list3 b c a"},  // the smallest integer, 1 mod 3
        {app("$lrotate", "1", "nil"), "nil"},
        {app("$lrotate", "1", "3"), ""},
        {app("$lunite", ABC, "list1 d"), "list4 a b c d"},
        {app("$lunite", "nil", ABC), ABC},
        {app("$lunite", str("ab"), str("c")), str("abc")},
        {app("$lunite", "nilstring", "nilstring"), "nilstring"},
        {app("$lunite", ABC, str("c")), ""},        // a list and a string
        {app("$reverse", str("abc")), str("cba")},
        {app("$reverse", ABC), "list3 c b a"},
        {app("$reverse", "nil"), "nil"},
        {app("$reverse", "true"), ""},
        {app("$lreplace", "2", "x", ABC), "list3 a x c"},
        {app("$lreplace", "1", ABC, ABC), "list3 " + ABC + " b c"},
        {app("$lreplace", "2", str("x"), str("abc")), str("axc")},
        {app("$lreplace", "2", "nilstring", str("abc")), "str3 #00610014 nilstring #00630014"},
        {app("$lreplace", "2", str("xy"), str("abc")), ""},
        {app("$lreplace", "2", "x", str("abc")), ""},
        {app("$lreplace", "0", "x", ABC), ""},
        {app("$lreplace", "4", "x", ABC), ""},
        {app("$repstr", "2", "1", "list2 x y", ABC), "list4 a x y c"},
        {app("$repstr", "4", "0", "list1 x", ABC), "list4 a b c x"},
        {app("$repstr", "1", "3", "nil", ABC), "nil"},
        {app("$repstr", "1", "2", str("xyz"), str("ab")), str("xyz")},
        {app("$repstr", "1", "3", "nilstring", str("abc")), "nilstring"},
        {app("$repstr", "3", "2", "list1 x", ABC), ""},
        {app("$repstr", "1", "~1", "list1 x", ABC), ""},
        {app("$repstr", "1", "1", str("x"), ABC), ""},
    });
}

// The arguments are rows, columns and a list read row by row, whose length must equal their
// product. ~1 and ~4 multiply to 4, matching the list, so the signs have to be checked separately.
// Elements must share one type, and in the fixed format a single real turns the integers beside it
// into reals: 1 2 3 4.5 becomes 1.0 2.0 3.0 4.5.
TEST(ListPrimitives, MatrixOfAList)
{
    const std::string NUMBER = "#04030003";
    check_cases({
        {app("$ltransform", "2", "2", "list4 1 2 3 4.5"),
         "#00030078 " + NUMBER + " list2 1.0 2.0 list2 3.0 4.5"},
        {app("$ltransform", "1", "2", "list2 true false"), "#00020078 #01030003 list2 true false"},
        {app("$ltransform", "2", "1", "list2 " + str("a") + " nilstring"),
         "#00030078 #05030003 list1 " + str("a") + " list1 nilstring"},
        {app("$ltransform", "0", "0", "nil"), "#03010003"},
        {app("$ltransform", "2", "2", "list3 1 2 3"), ""},
        {app("$ltransform", "~1", "~4", "list4 1 2 3 4"), ""},
        {app("$ltransform", "1", "2", "list2 1 true"), ""},
        {app("$ltransform", "1", "2", "list2 " + ABC + " " + ABC), ""},
        {app("$ltransform", "1", "2", str("ab")), ""},      // a string is no general list
    });
    // Digit numbers have no separate integer and real forms, so 2 stays 2 beside 1.5.
    check_cases({{app("$ltransform", "1", "2", "list2 1.5 2"), "#00020078 " + NUMBER + " list2 1.5 2"}}, 0);
}

TEST(ListPrimitives, Queries)
{
    const std::string V = "#0002008c #04030003 list3 1 2 3";
    const std::string T = "#0002009c #04030003 list2 1 2";
    // The upper half of the first word is one more than the number of row lists, 3 for two rows.
    // The 2 x 3 shape makes swapped dimensions show up in $mdim and $dim.
    const std::string M = "#00030078 #04030003 list3 1 2 3 list3 4 5 6";
    check_cases({
        {app("$ldim", ABC), "3"},
        {app("$ldim", "nilstring"), "0"},
        {app("$ldim", V), ""},
        {app("$vdim", V), "3"},
        {app("$vdim", T), "2"},
        {app("$vdim", M), ""},
        {app("$mdim", "1", M), "2"},
        {app("$mdim", "2", M), "3"},
        {app("$mdim", "3", M), ""},
        {app("$dim", "2", M), "3"},
        {app("$dim", "0", V), "3"},
        {app("$dim", "0", ABC), "3"},
        {app("$dim", "1", ABC), ""},
        {app("$empty", "nil"), "true"},
        {app("$empty", ABC), "false"},
        {app("$empty", "#04010003"), "true"},
        {app("$empty", M), "false"},
        {app("$empty", "true"), ""},
        {app("$class", str("abc")), STRING_C},
        {app("$class", ABC), LIST_C},
        {app("$class", "2"), SCALAR_C},
        {app("$class", "false"), SCALAR_C},
        {app("$class", M), "#05020003"},
        {app("$class", V), "#03020003"},
        {app("$class", T), "#04020003"},
        {app("$class", "$plus"), "#01020003"},
        {app("$class", "sub2 x x"), "#01020003"},
        {app("$class", "nil"), LIST_C},
        {app("$type", V), "#04030003"},
        {app("$type", "2.5"), "#04030003"},
        {app("$type", "true"), "#01030003"},
        {app("$type", str("a")), "#05030003"},
        {app("$type", "$plus"), "#08030003"},
        {app("$type", "sub2 x x"), "#0b030003"},
        {app("$type", ABC), ""},
    });
    // Without the fixed format, lengths are digit numbers.
    check_cases({{app("$ldim", ABC), "3"}, {app("$mdim", "1", M), "2"}}, 0);
}
