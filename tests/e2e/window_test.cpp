// The editor's frame in the window it has, on the built velmor in tmux: a resize redraws it at
// the new size (also while a line is edited), messages are cut to a narrow window and the
// input line's range field gives way to them, and a reduction never leaves the editor's screen.
#include <gtest/gtest.h>

#include <string>

#include "e2e/session_fixture.h"

namespace {

const std::string RULER_80 = "---------+---------+---------+---------+---------+---------+---------+---------+";

TEST(Frame, AResizeRedrawsTheFrameAtTheNewSize)
{
    e2e::EditorSession ed(e2e::on_sum());
    ed.resize(40, 20);
    EXPECT_TRUE(ed.wait_row(2, RULER_80.substr(0, 40))) << ed.screen();
    EXPECT_TRUE(ed.wait_expression("def|  SUM [ N ] = if ( N eq 0 )|              then 0|"
                                   "              else ( N + SUM [ ? ] )|in SUM [ 10 ]")) << ed.screen();
    ed.type("( 1 +");                   // while the line editor waits
    ASSERT_TRUE(ed.wait_row(1, "Input   : ( 1 +")) << ed.screen();
    ed.resize(80, 24);
    EXPECT_TRUE(ed.wait_row(2, RULER_80)) << ed.screen();
    EXPECT_TRUE(ed.wait_row(1, "Input   : ( 1 +")) << ed.screen();
    EXPECT_TRUE(ed.wait([&] { return ed.row(0).rfind("Message : <expr | def>", 0) == 0; })) << ed.screen();
    ed.type(" 2 )");
    ed.key("Enter");
    EXPECT_TRUE(ed.wait_expression("( 1 + 2 )")) << ed.screen();
    ed.key("F1");                       // and while the report of a reduction waits
    ASSERT_TRUE(ed.wait_row(0, "Message : Performed 1 reduction step")) << ed.screen();
    ed.resize(50, 20);
    EXPECT_TRUE(ed.wait_row(2, RULER_80.substr(0, 50))) << ed.screen();
    EXPECT_TRUE(ed.wait_row(0, "Message : Performed 1 reduction step")) << ed.screen();
    EXPECT_TRUE(ed.wait_expression("3")) << ed.screen();
}

// In 40 columns a long message is cut before the last column and the range field of the input
// line gives way to the prompt, so the input line and the ruler stay whole.
TEST(Frame, MessagesAreCutToTheWindowAndTheRangeFieldNeverCoversThem)
{
    e2e::EditorSession narrow(e2e::on_sum(40));
    narrow.key("F2");
    ASSERT_TRUE(narrow.wait_text("Enter input-filename")) << narrow.screen();
    EXPECT_EQ(narrow.row(0), "Message : Enter input-filename");
    narrow.type("averyveryverylongname");
    narrow.key("Enter");
    EXPECT_TRUE(narrow.wait_row(0, "Message : Can't open file averyveryvery")) << narrow.screen();
    EXPECT_EQ(narrow.row(1), "Input   :");
    EXPECT_EQ(narrow.row(2), RULER_80.substr(0, 40));

    e2e::EditorSession wide;
    wide.key(":");
    EXPECT_TRUE(wide.wait([&] { return wide.row(0) == "Message :" + std::string(50, ' ') + "- Function Key -"; }))
        << wide.screen();
}

// The reduction runs on the editor's screen: its messages go to the message line, and after
// the program has ended the shell's screen holds nothing that velmor wrote while editing.
TEST(Frame, AReductionStaysOnTheEditorsScreen)
{
    for (const char *term : {"xterm", "tmux-256color"}) {
        SCOPED_TRACE(term);
        e2e::EditorSession ed(e2e::on_sum(80, term));
        ed.reduce_sum();
        ed.key("F3");
        ed.key("C-z");
        ASSERT_TRUE(ed.wait_end());
        ASSERT_TRUE(ed.wait_text("velmor: the changed expression is saved in")) << ed.screen();
        std::string shell = ed.screen();
        for (const char *text : {"Initialising", "read from", "Message", "Reducing", "Performed",
                                 "Error stopping", "SUM", "Function- Version"})
            EXPECT_EQ(shell.find(text), std::string::npos) << text << "\n" << shell;
    }
}

}  // namespace
