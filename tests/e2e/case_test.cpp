// Cases as their user sees them: a case typed into the built velmor in tmux and reduced with F1
// shows the value of the clause that holds; a case that no clause matches comes back as the
// case applied to its argument; a case with a hole in a clause is refused with the expression
// put back.
#include <gtest/gtest.h>

#include <string>

#include "e2e/session_fixture.h"

namespace {

using Editor = e2e::EditorSession;

class CaseKey : public testing::TestWithParam<const char *> {};

TEST_P(CaseKey, ACaseReducesToTheClauseThatHolds)
{
    e2e::Options opt;
    opt.term = GetParam();
    Editor ed(opt);
    ed.enter("ap case when < X, Y > guard ( X lt Y ) do X, when < X, Y > guard true do Y end to [ < 3, 2 > ]");
    // The first clause's match, its guard, and the case again from the second clause.
    EXPECT_TRUE(ed.reduce_reports("Performed 3 reduction steps")) << ed.screen();
    EXPECT_EQ(ed.expression(), "2");
}

INSTANTIATE_TEST_SUITE_P(Terminals, CaseKey, testing::Values("xterm", "screen"));

// A guard that needs more steps than one reduction has comes back unfinished; F1 again goes on
// with it where it stopped.
TEST(CaseKey, AGuardCutOffByTheStepCountGoesOnWithTheNextReduction)
{
    Editor ed;
    ed.enter("def L [ N ] = if ( N le 0 ) then N else L [ ( N - 1 ) ] in "
             "ap case when X guard ( L [ X ] eq 0 ) do 7 otherwise 8 end to [ 300000 ]");
    EXPECT_TRUE(ed.reduce_reports("Performed 999999 reduction steps")) << ed.screen();
    EXPECT_NE(ed.expression(), "7");
    ed.key("F1");
    EXPECT_TRUE(ed.wait([&] { return ed.row(0).find("Message : Performed") == 0 && ed.expression() == "7"; }))
        << ed.screen();
}

// A case no clause matches costs no step and stays as typed; a hole in a clause is refused.
TEST(CaseKey, ACaseThatCannotBeReducedStaysAsTyped)
{
    struct Row {
        const char *typed;
        const char *report;
    };
    for (Row r : {Row{"ap case when 1 guard true do 2 end to [ 5 ]", "Performed 0 reduction steps"},
                  Row{"ap case when X guard true do #, when Y guard true do Y end to [ 1 ]", "Can't reduce #"}}) {
        Editor ed;
        ed.enter(r.typed);
        std::string before = ed.expression();
        EXPECT_TRUE(ed.reduce_reports(r.report)) << ed.screen();
        EXPECT_EQ(ed.expression(), before);
    }
}

} // namespace
