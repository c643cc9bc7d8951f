// The reduce key as its user sees it: the built velmor in tmux, an expression typed at the
// cursor, F1, the result in place of the expression and the step report on the message line;
// a failed translation shows its message with the expression put back as it was.
#include <gtest/gtest.h>

#include <string>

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
