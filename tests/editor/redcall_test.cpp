// The reduction call run in-process in batch mode: the expression at the cursor sent, reduced
// and replaced by its result; results of several pages; the size limit; the unchanged-expression
// word; the refusals and failures with their messages and the expression put back unchanged.
#include "tests/support/stack_ceiling.h"
#include <cstdio>
#include "terminal/session.h"
#include "editor/commands.h"
#include "editor/editstate.h"
#include "editor/redcall.h"
#include "transl/transl_fixture.h"

#include <unistd.h>

#include <filesystem>

#include "editor/params.h"
#include "syntax/edit.h"

namespace {

using trfix::hex;
using trfix::unmarked;
using trfix::words_of;

class Call : public trfix::Transl {
protected:
    ParmRecord saved;

    void SetUp() override
    {
        trfix::Transl::SetUp();
        saved = Parms;
        initialize = 1;
        Parms.debug_info = 0;
        Parms.add_par1 = 0;
    }
    void TearDown() override
    {
        std::free(Bottom);
        Bottom = nullptr;
        Parms = saved;
        trfix::Transl::TearDown();
    }

    // The whole expression as typed, to compare with E.
    std::string expect(const char *text) { return hex(typed(text)); }
    std::string now() { return hex(unmarked(words_of(&E))); }

    int reduce_typed(const char *text, int steps = 1000)
    {
        load(text);
        Changes = 1;
        return redc(steps, RS_NORMAL);
    }
};

// spECIAL's numbers are the count, the edition, the trace level, the display level and ftrace,
// in that order; only the count and the trace level reach the request.
TEST_F(Call, SpecialTakesCountEditionAndTraceInTheirOrder)
{
    struct Case {
        const char *par;
        int count;
        int trace;
    } cases[] = {{"", 1, 0}, {"5 3", 5, 0}, {"5 1 3", 5, 3}, {"9 1 2 0 4", 9, 2}};
    for (const Case &c : cases) {
        load("ap sub [ X, Y ] in ( X + Y ) to [ 1, 2 ]");
        Changes = 1;
        trace = -1;
        cmd_special(c.par);
        EXPECT_EQ(rc, c.count) << c.par;
        EXPECT_EQ(trace, c.trace) << c.par;
    }
    trace = 0;
}

TEST_F(Call, TheResultReplacesTheExpressionAndTheStepsAreReported)
{
    std::string three = expect("3");
    EXPECT_EQ(reduce_typed("ap sub [ X, Y ] in ( X + Y ) to [ 1, 2 ]"), 0);
    EXPECT_EQ(now(), three);
    EXPECT_STREQ(msg, "Performed 2 reduction steps ");
    EXPECT_EQ(etype(topof(&E)), ET_EXPR_OR_DEF);    // the whole expression again
    EXPECT_EQ(Bottom, nullptr);                     // the buffer lives until the fetch only
    EXPECT_EQ(reduce_typed("( 3 * 4 )"), 0);
    EXPECT_STREQ(msg, "Performed 1 reduction step  ");
}

TEST_F(Call, AResultOfSeveralPagesIsReassembledInOrder)
{
    const char *text = "< 12345, ~6, 7.5, 12345, ~6, 7.5 >";
    std::string result = expect(text);
    EXPECT_EQ(reduce_typed("ap sub [ X, Y, Z ] in < X, Y, Z, X, Y, Z > to [ 12345, ~6, 7.5 ]"), 0);
    EXPECT_EQ(now(), result);
}

// A result hundreds of times longer than what was sent comes in pages that widen.
TEST_F(Call, ALongResultOfAShortExpressionIsReassembledWhole)
{
    std::string digits;
    while (digits.size() < 3000)
        digits += "142857";
    std::string result = expect(("0." + digits.substr(0, 3000)).c_str());
    Parms.div_precision = 3000;
    Parms.truncation = 3000;
    EXPECT_EQ(reduce_typed("( 1 / 7 )"), 0);
    EXPECT_EQ(now(), result);
}

TEST_F(Call, AnExpressionOfQstacksizeWordsIsRefused)
{
    std::string before = expect("< 1, 2 >");    // seven words
    EXPECT_EQ(reduce_typed("1"), 0);            // the unit is initialised with the default sizes
    Parms.qstacksize = 7;
    Parms.memceiling = 0;                       // stacks that never grow
    EXPECT_EQ(reduce_typed("< 1, 2 >"), -1);
    EXPECT_STREQ(msg, "Expression is too big for velmor (qstacksize) !");
    EXPECT_EQ(now(), before);
    Parms.qstacksize = 8;
    EXPECT_EQ(reduce_typed("< 1, 2 >"), 0);
    EXPECT_EQ(now(), before);
    Parms.qstacksize = 7;
    Parms.memceiling = ParmRecord{}.memceiling; // the stacks grow, so the expression fits
    EXPECT_EQ(reduce_typed("< 1, 2 >"), 0);
    EXPECT_EQ(now(), before);
}

TEST_F(Call, AnUnchangedExpressionIsContinuedUnlessEveryRequestTranslates)
{
    std::string three = expect("3"), ten = expect("10");
    EXPECT_EQ(reduce_typed("( 1 + 2 )"), 0);
    EXPECT_EQ(Changes, 0);
    load("( 5 + 5 )");      // behind the change flag's back: the unit's own result comes back
    Changes = 0;
    EXPECT_EQ(redc(1000, RS_NORMAL), 0);
    EXPECT_EQ(now(), three);
    EXPECT_STREQ(msg, "Performed 0 reduction steps ");
    Parms.add_par1 = 2;
    load("( 5 + 5 )");
    Changes = 0;
    EXPECT_EQ(redc(1000, RS_NORMAL), 0);
    EXPECT_EQ(now(), ten);
}

TEST_F(Call, FailuresShowTheirMessageAndPutTheExpressionBack)
{
    struct Case {
        const char *typed;
        int answer;
        const char *message;
    } cases[] = {
        {"ap sub [ X ] in X to [ # ]", -1, "Can't reduce #"},
        {"def F [ ] = 1, F [ ] = 2 in F", -1, "Double-defined function"},
    };
    for (const Case &c : cases) {
        std::string before = expect(c.typed);
        EXPECT_EQ(reduce_typed(c.typed), c.answer) << c.typed;
        EXPECT_STREQ(msg, c.message) << c.typed;
        EXPECT_EQ(now(), before) << c.typed;
        EXPECT_EQ(Changes, 1) << c.typed;
        EXPECT_TRUE(isempty(&R)) << c.typed;
    }
}

TEST_F(Call, AReductionThatStopsInItsWriteBackLeavesNothingForTheNextOne)
{
    // A closure over G [ 1 ] copied into a list too long for the stacks: the write-back stops.
    std::string list = "< F";
    for (int k = 1; k < 600; ++k)
        list += ", F";
    std::string text = "def G [ N ] = sub [ X ] in ( X + N ) in ap sub [ F ] in " + list + " > to [ G [ 1 ] ]";
    Parms.qstacksize = 2000;
    StackCeiling fixed;
    load(text.c_str());
    Changes = 1;
    redc(1000, RS_NORMAL);
    EXPECT_STREQ(Parms.errmes, "stackmanager: Stackoverflow on Stack a");
    std::string list_result = expect("< 1, 2, 3 >");
    EXPECT_EQ(reduce_typed("< 1, 2, 3 >"), 0);
    EXPECT_EQ(now(), list_result);
    std::string hundred = expect("100");
    EXPECT_EQ(reduce_typed("let A = 10 in ( A * A )"), 0);
    EXPECT_EQ(now(), hundred);
}

TEST_F(Call, EveryBudgetGivesAPartialResultThatReducesOnToTheSameValue)
{
    const char *programs[] = {
        "ap sub [ A ] in def F [ X ] = ( X * 3 ) in if ( A gt 0 ) then F [ A ] else ( 0 - A ) to [ 5 ]",
        "ap sub [ A, B ] in def F [ X ] = if ( X gt A ) then X else F [ ( X + B ) ] in F [ 0 ] to [ 7, 2 ]",
        "def F [ N ] = if ( N le 1 ) then 1 else ( N * F [ ( N - 1 ) ] ) in F [ 6 ]",
        "ap sub [ A ] in < sub [ X ] in ( X + A ), if ( A gt 1 ) then A else 0 > to [ 4 ]",
        "let A = 10 in let F = sub [ X ] in ( X * A ) in ap F to [ ( A + 1 ) ]",
        "ap sub [ G ] in ap G to [ 2 ] to [ ap sub [ A ] in sub [ X ] in if ( X lt A ) then A else X to [ 3 ] ]",
    };
    for (const char *program : programs) {
        reduce_typed(program, 1000000);
        std::string value = now();
        int full = 0;
        ASSERT_EQ(std::sscanf(msg, "Performed %d", &full), 1) << program;
        for (int budget = 1; budget < full; ++budget) {
            EXPECT_EQ(reduce_typed(program, budget), 0) << program << " with " << budget;
            EXPECT_EQ(Parms.errorflag, 0) << program << " with " << budget << ": " << Parms.errmes;
            Changes = 1;
            EXPECT_EQ(redc(1000000, RS_NORMAL), 0) << program << " after " << budget;
            EXPECT_EQ(now(), value) << program << " after " << budget;
        }
    }
}

TEST_F(Call, AMissingFileIsAWarningAndTheReductionGoesOn)
{
    EXPECT_EQ(reduce_typed("ap sub [ X ] in X to [ $missing ]"), 0);
    EXPECT_EQ(now(), "00240005 004D0005 00690005 00730005 00730005 00690005 006E0005 00670004");
}

TEST_F(Call, AStopOrErrorWithoutChangesIsNotSentAgain)
{
    struct Case {
        int32_t debug_info;
        const char *message;
    } cases[] = {
        {DEBUG_STOP_OCCURRED | DEBUG_STOP_AT_STOP, "STOP occurred and no changes: -> No Reduction"},
        {DEBUG_ERROR_OCCURRED | DEBUG_STOP_AT_IRREDUCIBLE,
         "ERROR occurred and no changes: -> No Reduction"},
    };
    for (const Case &c : cases) {
        load("( 1 + 2 )");
        std::string before = now();
        Changes = 0;
        Parms.debug_info = c.debug_info;
        EXPECT_EQ(redc(1000, RS_NORMAL), -1);
        EXPECT_STREQ(msg, c.message);
        EXPECT_EQ(now(), before);   // neither lost nor doubled
    }
}

TEST_F(Call, OnlyExpressionsAreReducible)
{
    load("sub [ X ] in ( X + 1 )");
    edfix::enter();                 // the cursor on the parameter X
    EXPECT_EQ(redc(1000, RS_NORMAL), -2);
    EXPECT_STREQ(msg, "No reducible Expression !");
    EXPECT_EQ(edfix::whole(), "38[X,28[X,+,1]]");
}

TEST_F(Call, ACallIsSentWholeFromItsFunctionName)
{
    std::string three = expect("3");
    load("abs(~3)");
    edfix::enter();                 // the cursor on abs, which stands for the call
    EXPECT_EQ(redc(1000, RS_NORMAL), 0);
    EXPECT_TRUE(isempty(&M));
    EXPECT_EQ(now(), three);
}

TEST_F(Call, ASubexpressionResultKeepsItsPositionsType)
{
    load("< ( 1 + 2 ), 5 >");
    edfix::enter();                 // the cursor on the first element
    int t = etype(topof(&E));
    EXPECT_EQ(redc(1000, RS_NORMAL), 0);
    EXPECT_EQ(etype(topof(&E)), t);
    EXPECT_EQ(edfix::whole(), "68[3,5]");
}

// The main loop's own path: the expression prepared (calL), reduced by the loop with command
// 4, and fetched by a call with the fetch step only.
TEST_F(Call, APreparedExpressionIsReducedByTheLoopAndFetchedLater)
{
    std::string seven = expect("7");
    load("( 3 + 4 )");
    Changes = 1;
    EXPECT_EQ(redc(1000, RS_PREPARE | RS_FORMAT), 0);
    ASSERT_NE(Bottom, nullptr);
    EXPECT_TRUE(isempty(&E));       // off E until the fetch
    Parms.redcmd = CMD_REDUCE;
    reduce(Bottom, &Counter, &Parms);
    EXPECT_EQ(redc(rca, RS_FETCH), 0);
    EXPECT_EQ(now(), seven);
    EXPECT_STREQ(msg, "Performed 1 reduction step  ");
}

} // namespace

namespace {

std::string file_text(const std::string &path)
{
    std::FILE *f = std::fopen(path.c_str(), "r");
    std::string text;
    if (f == nullptr)
        return "<missing>";
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

// The protocol file: the expression before and the result after each reduction, as the bits of
// protocoll ask, in the listing form (kind 3) or the explicit form (kind 4).
class Protocol : public Call {
protected:
    std::string base;
    int saved_protocoll = 0;
    void SetUp() override
    {
        Call::SetUp();
        saved_protocoll = protocoll;
        std::string dir = std::string(VELMOR_TEST_TMP) + "/protocol." + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        base = dir + "/run";
        std::remove((base + ".prt").c_str());
        std::remove((base + ".asc").c_str());
        std::snprintf(protfil, sizeof protfil, "%s", base.c_str());
    }
    void TearDown() override
    {
        protocoll = saved_protocoll;
        protfil[0] = '\0';
        Call::TearDown();
    }
};

const std::string LINE = "---------------------------------------------------------\n\n";

TEST_F(Protocol, BeforeAndAfterEachReduction)
{
    protocoll = 64 | 128 | 4;
    EXPECT_EQ(reduce_typed("( 1 + 2 )"), 0);
    EXPECT_EQ(reduce_typed("f [ 1 ]"), 0);
    EXPECT_EQ(file_text(base + ".prt"),
              LINE + "( 1 + 2 )\n\n" + LINE + "3\n\n" + LINE + "F [ 1 ]\n\n" + LINE + "F [ 1 ]\n\n");
    // format 4: the explicit form in the Portable/Ascii file, here without the separator line
    protocoll = 128 | 8;
    EXPECT_EQ(reduce_typed("ap sub [ X ] in X to [ f [ 1 ] ]"), 0);
    EXPECT_EQ(file_text(base + ".asc"), "_call_ F [ 1 ]\n\n");
}

TEST_F(Protocol, AFileThatCannotBeWrittenIsReportedAndTheReductionGoesOn)
{
    std::string three = expect("3");
    std::snprintf(protfil, sizeof protfil, "%s", (base + "/no/such/dir").c_str());
    protocoll = 64 | 128;
    testing::internal::CaptureStdout();
    EXPECT_EQ(reduce_typed("( 1 + 2 )"), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(now(), three);
    size_t first = out.find("Can't print protocoll\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("Can't print protocoll\n", first + 1), std::string::npos) << out;
}

}  // namespace
