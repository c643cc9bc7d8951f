// The reduce key as its user sees it: the built velmor in tmux, an expression typed at the
// cursor, F1, the result in place of the expression and the step report on the message line;
// a failed translation shows its message with the expression put back as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/session_fixture.h"

namespace {

using Editor = e2e::EditorSession;

class ReduceKey : public testing::TestWithParam<const char *> {};

TEST_P(ReduceKey, ShowsTheResultAndTheStepsThenReducesTheEditedResult)
{
    e2e::Options opt;
    opt.term = GetParam();
    Editor ed(opt);
    ed.enter("ap sub [ X, Y ] in ( X + Y ) to [ 1, 2 ]");
    EXPECT_EQ(ed.expression(), "ap sub [ X , Y ]|   in ( X + Y )|to [ 1 , 2 ]");
    EXPECT_TRUE(ed.reduce_reports("Performed 2 reduction steps")) << ed.screen();
    EXPECT_EQ(ed.expression(), "3");
    ed.enter("( 3 * 4 )");
    EXPECT_TRUE(ed.reduce_reports("Performed 1 reduction step")) << ed.screen();
    EXPECT_EQ(ed.expression(), "12");
}

INSTANTIATE_TEST_SUITE_P(Terminals, ReduceKey, testing::Values("xterm", "screen"));

// Constructs the unit only carries come back whole, their values reduced, and F1 again on the
// result changes nothing.
TEST(ReduceKey, CarriedConstructsComeBackWhole)
{
    struct Case {
        const char *text;
        const char *result;
    } cases[] = {
        {"lunite(< 1 >, < [ 2, 5 ] >)", "< 1 , [ 2 , 5 ] >"},
        {"< 1, alloc x = plus(1, 2) in 2 >", "< 1 , alloc X = 3|      in 2 >"},
        {"< 1, case_c when x do plus(1, 2) end >", "< 1 , case_c|      when X do 3|      end >"},
    };
    Editor ed;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ed.enter(c.text);
        EXPECT_TRUE(ed.reduce_reports("Performed 1 reduction step")) << ed.screen();
        EXPECT_EQ(ed.expression(), c.result);
        EXPECT_TRUE(ed.reduce_reports("Performed 0 reduction steps")) << ed.screen();
        EXPECT_EQ(ed.expression(), c.result);
    }
}

TEST(ReduceKey, AHoleIsRefusedAndTheExpressionPutBack)
{
    Editor ed;
    ed.enter("ap F to [ #, 2 ]");
    std::string before = ed.expression();
    ed.key("F1");
    EXPECT_TRUE(ed.wait_row(0, "Message : Can't reduce #")) << ed.screen();
    EXPECT_EQ(ed.expression(), before);
    ed.key("F3");
    EXPECT_TRUE(ed.wait_row(0, "Message :")) << ed.screen();
    EXPECT_EQ(ed.expression(), before);
    ed.enter("( 5 + 1 )");
    EXPECT_TRUE(ed.reduce_reports("Performed 1 reduction step")) << ed.screen();
    EXPECT_EQ(ed.expression(), "6");
}

TEST(ReduceKey, AnUnchangedResultIsReducedFurtherWithoutATranslation)
{
    Editor ed;
    ed.enter("( 2 + 3 )");
    EXPECT_TRUE(ed.reduce_reports("Performed 1 reduction step")) << ed.screen();
    EXPECT_TRUE(ed.reduce_reports("Performed 0 reduction steps")) << ed.screen();
    EXPECT_EQ(ed.expression(), "5");
}

TEST(ReduceKey, ANameIsNoReducibleExpression)
{
    Editor ed;
    ed.enter("sub [ X ] in X");
    ed.key("Right");    // onto the parameter X
    ed.key("F1");
    EXPECT_TRUE(ed.wait_row(0, "Message : No reducible Expression !")) << ed.screen();
    ed.bytes(e2e::HOME_KEY);
    ed.key("F3");
    EXPECT_TRUE(ed.wait_row(0, "Message :")) << ed.screen();
    EXPECT_EQ(ed.expression(), "sub [ X ]|in X");
}

} // namespace

// The primitives of numbers and structures answer at the cursor: digit numbers to the five
// decimals of the default precision, structures in their display form.
TEST(ReduceKey, TranscendentalFunctionsAndStructureOperations)
{
    Editor ed;
    const struct {
        const char *text;
        const char *result;
    } cases[] = {
        {"sin(1)", "0.84147"},
        {"exp(~1)", "0.36787"},
        {"vc_plus(vect< 1, 2, 3 >)", "6"},
        {"c_plus(1, mat < 1, 2 >, < 3, 4 >.)", "vect< 4 , 6 >"},
    };
    for (const auto &c : cases) {
        ed.enter(c.text);
        EXPECT_TRUE(ed.reduce_reports("Performed 1 reduction step")) << c.text << "\n" << ed.screen();
        EXPECT_EQ(ed.expression(), c.result) << ed.screen();
    }
}

// exp of 10^8 doubles a number 144 million times: the interrupt key stops it, the expression
// comes back, and the next reduction works.
TEST(ReduceKey, TheInterruptKeyStopsALongComputation)
{
    Editor ed;
    ed.enter("exp(100000000)");
    const std::string before = ed.expression();
    ed.key("F1");
    // The key counts as an interrupt once the reduction runs: its message is on the message line.
    EXPECT_TRUE(ed.wait([&] { return ed.row(0).rfind("Message : Reducing with", 0) == 0; }))
        << ed.screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ed.key("C-c");
    EXPECT_TRUE(ed.wait_row(0, "Message : reduction process interrupted (Hit <return>)")) << ed.screen();
    ed.key("Enter");
    EXPECT_TRUE(ed.wait([&] { return ed.expression() == before; })) << ed.screen();
    ed.enter("ln(1)");
    EXPECT_TRUE(ed.reduce_reports("Performed 1 reduction step")) << ed.screen();
    EXPECT_EQ(ed.expression(), "0");
}
