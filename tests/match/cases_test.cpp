// Cases, lone when clauses and NOMAT values through the whole path: clause order and guards,
// every NOMAT kind and its resumption, programs written by cases (nested in conditionals and
// functions, recursive, over strings), partly reduced results that reduce to the same value,
// and the fatal ends of patterns the compiler or the machine cannot take.
#include "tests/support/stack_ceiling.h"
#include <csignal>
#include <thread>
#include <unistd.h>
#include "case_fixture.h"

namespace {

class Cases : public casefix::Cases {};

const std::string MIN = "ap case when < X, Y > guard ( X lt Y ) do X, when < X, Y > guard true do Y end to ";

TEST_F(Cases, TheFirstClauseWhosePatternAndGuardHoldIsTaken)
{
    expect_reduces(MIN + "[ < 1, 2 > ]", "1");
    expect_reduces(MIN + "[ < 3, 2 > ]", "2");
    expect_reduces("ap case when 1 guard true do 2 otherwise 3 end to [ 1 ]", "2");
    expect_reduces("ap case when 1 guard true do 2 otherwise 3 end to [ 5 ]", "3");
    expect_reduces("ap when X guard ( X gt 1 ) do 7 to [ 2 ]", "7");
    expect_reduces("ap case when ( X, Y ) guard true do ( X - Y ) end to [ 7, 1 ]", "6");
    expect_reduces("letp < X, Y > = < 1, 2 > in ( X + Y )", "3");
    expect_reduces("letp X = 1, < Y, Z > = < 2, 3 > in ( X + ( Y + Z ) )", "6");
    expect_reduces("ap switch when X guard true do ( X + 1 ) end to [ 1 ]", "2");
    expect_reduces("ap case_f when X guard true do ( X + 1 ) end to [ 1 ]", "2");
    expect_reduces("ap caserec_f C when X guard true do ( X + 1 ) end to [ 1 ]", "2");
}

// A match costs one step; a case that finds no clause costs none and comes back as it was.
TEST_F(Cases, NoClauseMatchingIsAValueThatCostsNoStep)
{
    expect_reduces("ap case when X guard true do X end to [ 1 ]", "1");
    EXPECT_EQ(last.steps, 1);
    const std::string none = "ap case when 1 guard true do 2 end to [ 5 ]";
    expect_reduces(none, none);
    EXPECT_EQ(last.steps, 0);
    const std::string lone = "ap when X guard ( X gt 1 ) do 7 to [ 0 ]";
    expect_reduces(lone, lone);
    const std::string pair = "ap case when ( 1, Y ) guard true do Y end to [ 2, 3 ]";
    expect_reduces(pair, pair);
    // A letp whose patterns do not match comes back as the application of its when clause.
    expect_reduces("letp < X > = 1, Y = 2 in Y", "ap when ( < X >, Y ) guard true do Y to [ 1, 2 ]");
}

// A pattern that meets an unevaluated application waits at its clause: the clauses tried before
// it are gone from the case that comes back.
TEST_F(Cases, AnUndecidedClauseKeepsTheClausesFromItOn)
{
    expect_reduces("ap case when 1 guard true do 1, when < 1, 2 > guard true do 2 end to [ < F [ 1 ], 2 > ]",
                   "ap case when < 1, 2 > guard true do 2 end to [ < F [ 1 ], 2 > ]");
}

// A guard that is no boolean keeps its value in place of the guard, the body as written; when
// the case comes again it is decided by that value.
TEST_F(Cases, AGuardOfAnotherValueStaysInTheCase)
{
    expect_reduces("ap case when X guard ( X + 1 ) do X end to [ 4 ]", "ap case when X guard 5 do X end to [ 4 ]");
    expect_reduces("ap when X guard ( X + 1 ) do 7 to [ 0 ]", "ap when X guard 1 do 7 to [ 0 ]");
}

// A guard cut off by the step budget comes back with what it reduced to so far, the body as it
// was written; continuing the result with more steps resumes the guard where it stopped, for a
// case and a lone when.
TEST_F(Cases, AGuardCutOffByTheBudgetResumes)
{
    const std::string guard = "ap case when X guard ( ( X + 1 ) gt 3 ) do X, when Y guard true do 0 end to [ 4 ]";
    expect_words(reduce_text(guard, 2), "ap case when X guard ( 5 gt 3 ) do X, when Y guard true do 0 end to [ 4 ]", guard);
    expect_words(again(), "4", "the case continued");
    expect_words(reduce_text(guard, 2), "ap case when X guard ( 5 gt 3 ) do X, when Y guard true do 0 end to [ 4 ]", guard);
    expect_words(again(1), "4", "the case continued with one step");
    expect_reduces("ap case when X guard ( 5 gt 3 ) do X, when Y guard true do 0 end to [ 4 ]", "4");

    const std::string lone = "ap when X guard ( ( X + 1 ) gt 3 ) do X to [ 4 ]";
    expect_words(reduce_text(lone, 2), "ap when X guard ( 5 gt 3 ) do X to [ 4 ]", lone);
    expect_words(again(), "4", "the when continued");

    const std::string failing = "ap case when X guard ( ( X + 1 ) lt 3 ) do X, when Y guard true do 0 end to [ 4 ]";
    reduce_text(failing, 2);
    expect_words(again(), "0", "the next clause after a false guard");

    // Inside a function the waiting case is closed over the function's values, which the
    // clauses after the guard still reach when it resumes.
    const std::string closed = "let Y = 5 in ap case when X guard ( ( X + 1 ) lt Y ) do 1 otherwise Y end to [ 7 ]";
    expect_words(reduce_text(closed, 3), "ap case when X guard ( 8 lt 5 ) do 1 otherwise 5 end to [ 7 ]", closed);
    expect_words(again(), "5", "the closed case continued");
}

// The evaluating case answers for every clause its result, its guard's value and its body's.
TEST_F(Cases, AnEvaluatingCaseGivesATripleForEveryClause)
{
    expect_reduces("ap case_e when < X, Y > guard ( X lt Y ) do X, when < X, Y > guard true do ( X + Y ) end "
                   "to [ < 1, 2 > ]", "< ok, true, 1, ok, true, 3 >");
    expect_reduces("ap case_e when 1 guard true do 2, when X guard true do X end to [ 5 ]",
                   "< fail, true, true, ok, true, 5 >");
    expect_reduces("ap caserec_e C when 1 guard true do 2, when X guard true do 3 end to [ 1 ]",
                   "< ok, true, 2, ok, true, 3 >", 100000, false);
    expect_reduces("let Y = 5 in ap sub [ F ] in ap F to [ 1 ] to [ case_e when X guard true do ( X + Y ) end ]",
                   "< ok, true, 6 >");
    expect_words(reduce_text("ap case_e when X guard ( ( X + 1 ) gt 2 ) do X end to [ 4 ]", 2),
                 "< ok, ( 5 gt 2 ), 4 >", "cut off in the guard");
    // An undecided clause keeps true for its guard and body, as a failed one does.
    reduce_text("ap case_e when < 1 > guard true do 2 end to [ < F [ 1 ] > ]");
    const uint32_t undecided_triple[] = {0x00030068, 0x09050003, 0x02050003, 0x02050003};
    EXPECT_TRUE(std::equal(std::begin(undecided_triple), std::end(undecided_triple), last.words.begin()))
        << asmtext::disassemble(last.words);
}

TEST_F(Cases, ProgramsWrittenByCases)
{
    const char *len = "def Len [ L ] = ap case when nil guard true do 0, when < ., as ... T > guard true do "
                      "( 1 + Len [ T ] ) end to [ L ] in Len [ < 1, 2, 3 > ]";
    expect_reduces(len, "3", 100000, false);
    const char *sum = "def Sum [ L ] = ap case when nil guard true do 0, when < X, as ... T > guard true do "
                      "( X + Sum [ T ] ) end to [ L ] in Sum [ < 1, 2, 3, 4 > ]";
    expect_reduces(sum, "10", 100000, false);
    expect_reduces("ap caserec Len when nil guard true do 0, when < ., as ... T > guard true do "
                   "( 1 + Len [ T ] ) end to [ < 1, 2, 3 > ]", "3", 100000, false);
    expect_reduces("def N [ S ] = ap case when '\".\"as\"...\"R\"` guard true do ( 1 + N [ R ] ) otherwise 0 end "
                   "to [ S ] in N [ 'abc` ]", "3", 100000, false);
    expect_reduces("let Y = 5 in if ( Y gt 0 ) then ap case when X guard true do ( X + Y ) end to [ 1 ] else 0", "6");
    expect_reduces("let Y = 5 in ap case when X guard ( X gt Y ) do X otherwise Y end to [ 1 ]", "5");
    expect_reduces("ap sub [ X ] in case when 1 guard true do 2 otherwise X end to [ 7, 5 ]", "7");
    expect_reduces("ap sub [ X ] in case when 1 guard true do 2 otherwise X end to [ 7, 1 ]", "2");
    expect_reduces("ap case when X guard true do ap case when < Y > guard ( Y gt 0 ) do Y otherwise 0 end to [ X ] "
                   "end to [ < 3 > ]", "3");
    expect_reduces("ap case when X guard ap case when 1 guard true do true otherwise false end to [ X ] do 1 "
                   "otherwise 2 end to [ 1 ]", "1");
    expect_reduces("def F [ N ] = if ( N gt 0 ) then ap case when X guard true do ap F to [ ( X - 1 ) ] end to [ N ] "
                   "else N in F [ 3 ]", "0", 100000, false);
    expect_reduces("def F [ N, M ] = if ( N gt 0 ) then ap case when X guard ( X gt M ) do ap F to [ ( X - 1 ), M ] "
                   "otherwise M end to [ N ] else N in F [ 5, 2 ]", "2", 100000, false);
}

// An abstraction directly over a case is one case of more patterns inside the unit; it comes
// back as the abstraction around the case as it was typed.
TEST_F(Cases, AMergedAbstractionComesBackAroundItsCase)
{
    for (const char *t : {"sub [ X ] in case when 1 guard true do X end",
                          "sub [ X, Y ] in case when ( 1, Z ) guard true do ( X + Z ) otherwise Y end",
                          "ap sub [ X ] in case when 1 guard true do X end to [ 7, 5 ]"})
        expect_reduces(t, t);
}

// In the fixed number format numbers are scalars: a constant pattern compares scalars and a
// list length is bound as an integer scalar.
TEST_F(Cases, PatternsMatchScalarsInTheFixedFormat)
{
    unit().parms.formated = 1;
    unit().command(CMD_FORMAT);
    expect_reduces("ap case when < 2, X > guard true do X end to [ < 2, 3 > ]", "3");
    expect_reduces("ap case when list N L guard true do ( N + 1 ) end to [ < 4, 5 > ]", "3");
    expect_reduces("ap case when 2.5 guard true do 1 otherwise 0 end to [ 2.5 ]", "1");
    unit().parms.formated = 0;
    unit().command(CMD_FORMAT);
}

// Whatever the budget, the partly reduced result is an expression of its own that reduces to
// the same value.
TEST_F(Cases, PartlyReducedResultsReduceToTheSameValue)
{
    const char *programs[] = {
        "def Sum [ L ] = ap case when nil guard true do 0, when < X, as ... T > guard true do ( X + Sum [ T ] ) end "
        "to [ L ] in Sum [ < 1, 2, 3 > ]",
        "ap caserec Len when nil guard true do 0, when < ., as ... T > guard true do ( 1 + Len [ T ] ) end "
        "to [ < 1, 2, 3 > ]",
        "let Y = 5 in ap case when X guard ( ( X + 1 ) gt Y ) do X otherwise Y end to [ 7 ]",
        "ap when < X, Y > guard ( X lt Y ) do ( Y - X ) to [ < 1, ( 1 + 2 ) > ]",
        "ap caserec C when 1 guard true do 0, when < X > guard true do ( 1 + C [ X ] ) end to [ < 5 > ]",
        "ap sub [ X ] in case when < Y > guard ( Y lt X ) do Y otherwise X end to [ 3, < 1 > ]",
    };
    for (const char *p : programs) {
        std::vector<edword> full = reduce_text(p);
        for (int32_t budget = 1; budget < 12; ++budget) {
            std::vector<edword> partial = reduce_text(p, budget);
            clearstack(&E);
            trfix::push_words(&E, partial);
            clearstack(&R);
            ASSERT_EQ(tored(&E, &R), TR_OK) << p << " budget " << budget;
            EXPECT_EQ(trfix::hex(finish(unit().send(trfix::words_of(&R), 100000))), trfix::hex(full))
                << p << " budget " << budget;
        }
    }
}

TEST_F(Cases, PatternsThatCannotBeCompiledOrMatchedEndTheReduction)
{
    expect_fatal("ap case when < $, ..., X > guard true do X end to [ < 1 > ]",
                 "pm_pattern: unzulaessiger Ausdruck im Pattern");
    expect_fatal("ap case when '\"in\"$'a`\"\"in\"...'b`\"` guard true do 1 end to [ 'ab` ]",
                 "pm_pattern: unzulaessiger Ausdruck im Pattern");
    expect_fatal("ap case when '\"in\".*'a`\"` guard true do 1 end to [ 'a` ]",
                 "pm_pattern: unzulaessiger Ausdruck im Pattern");
    expect_fatal("ap case when not X guard true do 1 end to [ 1 ]", "pm_Apatter: unzulaessiger Ausdruck im Pattern");
    expect_fatal("ap case when < not X > guard true do 1 end to [ < 1 > ]",
                 "pm_pattern: unzulaessiger Ausdruck im Pattern");

    std::string wide = "ap case when < ";
    std::string deep_pattern = "X", deep_argument = "1";
    for (int i = 0; i < 150; ++i)
        wide += i == 0 ? "1" : ", 1";
    for (int i = 0; i < 52; ++i) {
        deep_pattern = "< " + deep_pattern + " >";
        deep_argument = "< " + deep_argument + " >";
    }
    expect_fatal(wide + " > guard true do 1 end to [ 1 ]", "pm_gen: Instruction-Array zu klein");
    expect_fatal("ap case when " + deep_pattern + " guard true do X end to [ " + deep_argument + " ]",
                 "pm_am: Systemstack zu klein \n");

    std::string sets = "'", string = "'", slices = "'";
    for (int i = 0; i < 12; ++i) {
        sets += "\"in\"...'a`\"";
        string += "a";
    }
    for (int i = 0; i < 33; ++i)
        slices += "\"X\"";
    sets += "`";
    string += "`";
    slices += "`";
    expect_fatal("ap case when " + sets + " guard true do 1 end to [ " + string + " ]",
                 "pm_am: backtracking stack too small for the pattern");
    std::string letters = "'";
    for (int i = 0; i < 33; ++i)
        letters += "a";
    expect_fatal("ap case when " + slices + " guard true do X end to [ " + letters + "` ]",
                 "pm_am: slice stack too small for the pattern");
}

// Whichever allocation fails, the request ends with a message and a sound heap, or the store
// that failed only stopped the reducing and the rest reduces to the same value.
TEST_F(Cases, EveryAllocationFailureEndsCleanly)
{
    const char *programs[] = {
        "def Sum [ L ] = ap case when nil guard true do 0, when < X, as ... T > guard true do ( X + Sum [ T ] ) end "
        "to [ L ] in Sum [ < 1, 2, 3 > ]",
        "ap case when < X, as ... S > guard ( X lt 3 ) do S, when '\"as\"...\"R\"c` guard true do R otherwise 0 end "
        "to [ 'abc` ]",
        "ap case_e when < X, Y > guard ( X lt Y ) do X end to [ < 1, 2 > ]",
    };
    for (const char *p : programs) {
        ASSERT_EQ(translate(p), TR_OK) << p;
        std::vector<uint32_t> words = trfix::words_of(&R);
        std::vector<uint32_t> expected = unit().send(words, 100000).words;
        int32_t allocations = expect_allocation_failures_end_cleanly(unit(), words, expected, 100000);
        EXPECT_GT(allocations, 20) << p;  // every program allocates that many times at least
        EXPECT_LT(allocations, 2000) << p;
    }
}

// Recursion through cases ends within the budget or with a stack message, and the unit is usable.
TEST_F(Cases, DeepRecursionThroughCasesEndsCleanly)
{
    const std::string loop = "def F [ X ] = ap case when Y guard true do ap F to [ Y ] end to [ X ] in F [ 1 ]";
    reduce_text(loop, 5000);
    EXPECT_EQ(last.errmes, "");
    EXPECT_EQ(last.steps, 5000);
    StackCeiling fixed;
    expect_fatal("def Down [ N ] = ap case when 0 guard true do 0 otherwise ( 1 + Down [ ( N - 1 ) ] ) end "
                 "to [ N ] in Down [ 5000 ]",
                 "IS_SPACE: Stackoverflow on Stack e");
}

// A match that backtracks over many restricted skips of a long string takes long; the
// interrupt key ends it, and the unit stays usable.
TEST_F(Cases, TheInterruptKeyEndsALongMatch)
{
    std::string skips = "'", text = "'";
    for (int i = 0; i < 9; ++i)
        skips += "\"in\"...'a`\"";
    for (int i = 0; i < 200; ++i)
        text += "a";
    std::thread interrupter([] {
        usleep(200000);
        kill(getpid(), SIGINT);
    });
    expect_fatal("ap case when " + skips + "b` guard true do 1 end to [ " + text + "` ]", "reduction process interrupted");
    interrupter.join();
}

} // namespace
