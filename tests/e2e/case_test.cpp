// Cases as their user sees them: a case typed into the built velmor in tmux and reduced with F1
// shows the value of the clause that holds; a case that no clause matches comes back as the
// case applied to its argument; a case with a hole in a clause is refused with the expression
// put back.
#include <gtest/gtest.h>

#include <string>

#include "session_fixture.h"

namespace {

using Editor = e2e::EditorSession;

class CaseKey : public testing::TestWithParam<const char *> {};

TEST_P(CaseKey, ACaseReducesToTheClauseThatHolds)
{
    e2e::Options opt;
    opt.term = GetParam();
    Editor ed(opt);
    ed.enter("ap case when < X, Y > guard ( X lt Y ) do X, when < X, Y > guard true do Y end to [ < 3, 2 > ]");
    ed.key("F1");
    // The first clause's match, its guard, and the case again from the second clause.
    EXPECT_TRUE(ed.wait_row(0, "Message : Performed 3 reduction steps")) << ed.screen();
    ed.key("F3");
    EXPECT_TRUE(ed.wait_row(0, "Message :")) << ed.screen();
    EXPECT_EQ(ed.expression(), "2");
}

INSTANTIATE_TEST_SUITE_P(Terminals, CaseKey, testing::Values("xterm", "screen"));

TEST(CaseKey, ACaseWithoutAMatchingClauseComesBackApplied)
{
    Editor ed;
    ed.enter("ap case when 1 guard true do 2 end to [ 5 ]");
    std::string before = ed.expression();
    ed.key("F1");
    EXPECT_TRUE(ed.wait_row(0, "Message : Performed 0 reduction steps")) << ed.screen();
    ed.key("F3");
    EXPECT_TRUE(ed.wait_row(0, "Message :")) << ed.screen();
    EXPECT_EQ(ed.expression(), before);
}

TEST(CaseKey, AHoleInAClauseIsRefused)
{
    Editor ed;
    ed.enter("ap case when X guard true do #, when Y guard true do Y end to [ 1 ]");
    std::string before = ed.expression();
    ed.key("F1");
    EXPECT_TRUE(ed.wait_row(0, "Message : Can't reduce #")) << ed.screen();
    ed.key("F3");
    EXPECT_TRUE(ed.wait_row(0, "Message :")) << ed.screen();
    EXPECT_EQ(ed.expression(), before);
}

} // namespace
