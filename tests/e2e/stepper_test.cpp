// The step view on the built velmor in tmux: each step on the screen is the listing that
// velmor-run gives with that step budget, the part the last step changed stands out, Left
// goes back, End goes to the result, Return takes the step shown (undo brings the original
// back) and ctrl-C or Escape leave the original.
#include <gtest/gtest.h>

#include "control/velmor_process.h"
#include "e2e/session_fixture.h"

#include <sstream>
#include <string>

namespace {

const std::string ARITH = "( ( 1 + 2 ) * ( 3 + 4 ) )";
const std::string SUM_PROGRAM = std::string(VELMOR_SOURCE_DIR) + "/examples/sum.vel";

// velmor-run's listing after k steps, for the window's 79 columns, as the screen shows it:
// lines without their trailing blanks, joined by "|".
std::string budget_run(const std::vector<std::string> &program, int k)
{
    std::vector<std::string> args = {"-w", "79", "-s", std::to_string(k)};
    args.insert(args.end(), program.begin(), program.end());
    auto dir = velmor_test::scratch_dir(velmor_test::test_name());
    std::istringstream out(velmor_test::run_text(dir, args).out);
    std::string shown;
    for (std::string line; std::getline(out, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        shown += (shown.empty() ? "" : "|") + line;
    }
    return shown;
}

TEST(Stepper, StepsForwardAndBackAsTheBudgetRunsGiveThem)
{
    e2e::EditorSession ed;
    ed.enter(ARITH);
    ed.key("C-t");
    ASSERT_TRUE(ed.wait_row(0, "Message : Step 0")) << ed.screen();
    EXPECT_EQ(ed.expression(), ARITH);
    for (int k = 1; k <= 3; ++k) {
        ed.key(k == 2 ? "Space" : "Right");
        ASSERT_TRUE(ed.shows(0, "Step " + std::to_string(k))) << ed.screen();
        EXPECT_EQ(ed.expression(), budget_run({"-e", ARITH}, k)) << "step " << k;
    }
    EXPECT_EQ(ed.row(0), "Message : Step 3");
    ed.key("Right");                    // the budget of 4 is not used up: 3 was the result
    EXPECT_TRUE(ed.wait_row(0, "Message : Step 3: the result")) << ed.screen();
    ed.key("Right");
    EXPECT_TRUE(ed.wait_row(0, "Message : The result: no further step")) << ed.screen();
    ed.key("Left");
    ASSERT_TRUE(ed.wait_row(0, "Message : Step 2")) << ed.screen();
    EXPECT_EQ(ed.expression(), "( 3 * 7 )");
    ed.key("Left");
    ASSERT_TRUE(ed.wait_row(0, "Message : Step 1")) << ed.screen();
    // What step 1 changed, ( 3 + 4 ) into 7, in standout and nothing else.
    std::string styled = ed.styled_screen();
    EXPECT_NE(styled.find("* \x1b[7m7\x1b[0m"), std::string::npos) << styled;
    EXPECT_EQ(styled.find("\x1b[7m("), std::string::npos) << styled;
    ed.key("Escape");
    ASSERT_TRUE(ed.wait_expression(ARITH)) << ed.screen();
    EXPECT_EQ(ed.row(1), "Input   :");
}

TEST(Stepper, ARecursiveDefinitionByCountsAndToItsResult)
{
    e2e::EditorSession ed(e2e::on_sum());
    ed.bytes(e2e::HOME_KEY);
    std::string original = ed.expression();
    ed.key("F8");
    ed.answer("step");
    ASSERT_TRUE(ed.wait_row(0, "Message : Step 0")) << ed.screen();
    ed.type("10");
    ed.key("Right");
    ASSERT_TRUE(ed.wait_row(0, "Message : Step 10")) << ed.screen();
    EXPECT_EQ(ed.expression(), budget_run({SUM_PROGRAM}, 10));
    ed.key("Left");                     // never shown before: reduced with a budget of 9
    ASSERT_TRUE(ed.wait_row(0, "Message : Step 9")) << ed.screen();
    EXPECT_EQ(ed.expression(), budget_run({SUM_PROGRAM}, 9));
    ed.key("End");
    ASSERT_TRUE(ed.wait_row(0, "Message : Step 53: the result")) << ed.screen();
    EXPECT_EQ(ed.expression(), "55");
    ed.type("3");
    ed.key("Left");
    ASSERT_TRUE(ed.wait_row(0, "Message : Step 50")) << ed.screen();
    EXPECT_EQ(ed.expression(), budget_run({SUM_PROGRAM}, 50));
    ed.key("C-c");                      // leaves the original in place
    ASSERT_TRUE(ed.wait_expression(original)) << ed.screen();
    EXPECT_EQ(ed.row(0), "Message :");

    ed.key("C-t");
    ASSERT_TRUE(ed.wait_row(0, "Message : Step 0")) << ed.screen();
    ed.type("5");
    ed.key("Right");
    ASSERT_TRUE(ed.wait_row(0, "Message : Step 5")) << ed.screen();
    std::string fifth = ed.expression();
    ed.key("Enter");
    ASSERT_TRUE(ed.wait_row(0, "Message : Step 5 taken")) << ed.screen();
    EXPECT_EQ(ed.expression(), fifth);
    ed.key("C-_");                      // one change: undo brings the original back
    ASSERT_TRUE(ed.wait_expression(original)) << ed.screen();
    ed.key("M-e");
    ASSERT_TRUE(ed.wait_expression(fifth)) << ed.screen();
}

// A step the unit refuses shows the refusal and the view stays where it was.
TEST(Stepper, ARefusedStepShowsItsMessageAndStays)
{
    e2e::Options opt;               // stacks that never grow, so a small qstacksize refuses
    opt.files = {{"red.init", "redcount        999999\ndiv_precision   5\nmult_precision  -1\n"
                              "truncation      5\nheapdes         200\nheapsize        250000\n"
                              "qstacksize      10000\nmstacksize      10000\nistacksize      10000\n"
                              "formated        0\nbase            10000\nbeta_count      0\n"
                              "debug_info      0\nadd_par1        0\nadd_par2        0\n"
                              "memceiling      0\n"}};
    e2e::EditorSession ed(opt);
    ed.enter(ARITH);
    ed.command("qstacksize 5");
    ed.key("F3");
    ed.bytes(e2e::HOME_KEY);
    ed.key("C-t");
    ASSERT_TRUE(ed.wait_row(0, "Message : Step 0")) << ed.screen();
    ed.key("Right");
    EXPECT_TRUE(ed.wait_row(0, "Message : Expression is too big for velmor (qstacksize) !")) << ed.screen();
    EXPECT_EQ(ed.expression(), ARITH);
    ed.key("F3");                       // no key of the view: it says which are
    EXPECT_TRUE(ed.wait_row(0, "Message : Right, Left, End, Return or Escape")) << ed.screen();
    ed.key("Escape");
    EXPECT_TRUE(ed.wait_row(1, "Input   :")) << ed.screen();
    EXPECT_EQ(ed.expression(), ARITH);
}

}  // namespace
