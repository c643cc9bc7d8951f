// Patterns through the whole path: a one-clause case over each pattern form applied to
// arguments that match (the body's value comes back), do not match, or cannot be decided yet
// (the application comes back as it was typed); and the code the compiler makes for the forms
// whose layout matters.
#include "case_fixture.h"
#include "match/pmint.h"
#include "reduce/engine.h"
#include "reduce/stacks.h"

namespace {

constexpr const char *SAME = "";  // the application comes back unchanged

struct Row {
    const char *pattern;
    const char *argument;
    const char *body;
    const char *expected;
};

const Row ROWS[] = {
    {"X", "1", "X", "1"},
    {".", "1", "9", "9"},
    {"< X, ..., Y >", "< 1, 2, 3 >", "< X, Y >", "< 1, 3 >"},
    {"< X, ..., Y >", "< 1 >", "X", SAME},
    {"< as ... A, 2, ... >", "< 1, 2, 3, 2 >", "A", "< 1 >"},
    {"< as ... V, 9 >", "< 7, 8, 9 >", "V", "< 7, 8 >"},
    {"< as ... V, 9 >", "< 9 >", "V", "nil"},
    {"< X, as ... S, Y >", "< 1, 2, 3, 4 >", "< X, S, Y >", "< 1, < 2, 3 >, 4 >"},
    {"< $, 3, X >", "< 1, 3, 5 >", "X", "5"},
    {"< $, 3, X >", "< 1, 3, 3, 5 >", "X", SAME},
    {"< ., $, 3 >", "< 1, 2, 3 >", "9", "9"},
    {"< < X, ... >, Y >", "< < 1, 2 >, 3 >", "< X, Y >", "< 1, 3 >"},
    {"< X >", "'a`", "X", SAME},
    {"'\"X\"`", "< 1 >", "X", SAME},
    {"'ab\"X\"`", "'abc`", "X", "'c`"},
    {"'\"as\"...\"X\"c`", "'abc`", "X", "'ab`"},
    {"'\"in\"...'ab`\"c`", "'abc`", "1", "1"},
    {"'\"in\"...'\\ab`\"c`", "'xyc`", "1", "1"},
    {"'\"in\".+'ab`\"c`", "'c`", "1", SAME},
    {"list N L", "< 4, 5 >", "N", "2"},
    {"<( N ) L", "< 4, 5 >", "L", "< 4, 5 >"},
    {"list N L", "5", "N", SAME},
    {"as num X", "1", "X", "1"},
    {"as bool X", "1", "X", SAME},
    {"as string S", "'ab`", "S", "'ab`"},
    {"as < A, B > P", "< 1, 2 >", "< P, A >", "< < 1, 2 >, 1 >"},
    {"true", "true", "1", "1"},
    {"true", "false", "1", SAME},
    {"nil", "nil", "1", "1"},
    {"< nil, X >", "< nil, 2 >", "X", "2"},
    {"'a`", "'a`", "1", "1"},
    {"12.5", "12.5", "1", "1"},
    {"3", "4", "1", SAME},
};

class Patterns : public casefix::Cases {};

TEST_F(Patterns, EachFormMatchesOrComesBackUnchanged)
{
    for (const Row &r : ROWS) {
        std::string program = std::string("ap case when ") + r.pattern + " guard true do " + r.body +
                              " end to [ " + r.argument + " ]";
        expect_reduces(program, *r.expected ? r.expected : program);
    }
}

// A definite mismatch anywhere wins over a part not evaluated yet: with the second element
// wrong the first clause fails and the second is taken; with it right the case waits.
TEST_F(Patterns, AMismatchWinsOverUndecided)
{
    const std::string clauses = "ap case when < 1, 2 > guard true do 1, when X guard true do 2 end to ";
    expect_reduces(clauses + "[ < F [ 1 ], 3 > ]", "2");
    expect_reduces(clauses + "[ < F [ 1 ], 2 > ]", clauses + "[ < F [ 1 ], 2 > ]");
    EXPECT_EQ(last.steps, 0);
}

// A set that begins with a backslash holds every character but the rest of it.
TEST_F(Patterns, ABackslashNegatesACharacterSet)
{
    const std::string clauses = "ap case when '\"in\"...'\\ab`\"c` guard true do 1, when S guard true do 2 end to ";
    expect_reduces(clauses + "[ 'xyc` ]", "1");
    expect_reduces(clauses + "[ 'xbc` ]", "2");
}

// The compiled program of the case's first clause, instructions by name, descriptor operands
// as #, other operands as numbers.
class Compiled : public casefix::Cases {
protected:
    std::string program(const std::string &pattern)
    {
        std::string text = "case when " + pattern + " guard true do 1 end";
        EXPECT_EQ(translate(text.c_str()), TR_OK) << text;
        std::vector<edword> words = trfix::words_of(&R);
        unit();
        FormatStack();
        for (size_t k = words.size(); k > 0; --k)
            push_stack(red.S_e, words[k - 1]);
        ea_create();
        uint32_t sw = pop_stack(red.S_a);
        const uint32_t *code = heap_at(match_code(heap_at(sw_vec(sw))[1]));
        std::string listing;
        for (uint32_t i = PV_PROGRAM; i < PV_PROGRAM + code[PV_LENGTH]; ++i) {
            uint32_t w = code[i];
            std::string name = pm_translate(w);
            if (!listing.empty())
                listing += ' ';
            if (name[0] >= 'A' && name[0] <= 'Z')
                listing += name;
            else if (rw_desc(w) && w >= 0x100)
                listing += '#';
            else
                listing += std::to_string(w);
        }
        ref_release(sw);
        FormatStack();
        return listing;
    }
};

TEST_F(Compiled, SkipsListsAndConstantsCompileToTheirInstructions)
{
    EXPECT_EQ(program("< X, ..., Y >"), "A_LI_CHECK A_TESTV 2 7 LOAD LA_SKIPSKIP 1 LOAD EOT");
    EXPECT_EQ(program("< ..., 1, ... >"), "A_LI_CHECK A_TESTV 1 9 SKIPSKIP 1 DIG_TEST # LA_SKIPSKIP 0 EOT");
    EXPECT_EQ(program("< $, 3, X >"),
              "A_LI_CHECK A_TESTV 2 11 GEN_BLOCK PM_DOLL 2 DIG_TEST # PM_CUTT LOAD END_DOLL EOT");
    EXPECT_EQ(program("nil"), "A_NIL_TEST EOT");
    EXPECT_EQ(program("'`"), "A_NILSTRING_TEST EOT");
    EXPECT_EQ(program("< < X >, nil >"),
              "A_LI_CHECK A_TESTN 2 10 LI_CHECK TESTN 1 5 LOAD RETURN NIL_TEST EOT");
    EXPECT_EQ(program("'a\"X\"`"), "A_STR_CHECK A_TESTN 2 8 ATOM_TEST 6357012 L_LOAD_A INCR L_LOAD_B EOT");
    EXPECT_EQ(program("'\"in\".+'ab`\"`"),
              "A_STR_CHECK A_TESTV 1 11 GEN_BLOCK INCR IN_TEST # LA_IN_SKIPSKIP 0 DEL_BLOCKS 1 EOT");
    EXPECT_EQ(program("as bool B"), "A_TY_TEST 5 A_LOAD EOT");
    EXPECT_EQ(program("list N L"), "A_LOAD_ARITY A_LOAD EOT");
}

} // namespace
