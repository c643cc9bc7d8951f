// Never losing the user's work, on the built velmor in tmux: however the editing ends (keys,
// SIGTERM, SIGHUP) a changed expression goes into a recovery file that never replaces a file of
// the user's; an unchanged, saved or empty one leaves none; ctrl-C stops a runaway reduction
// and only dismisses what follows.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "e2e/session_fixture.h"

namespace {

// Each way out of the editing, after the expression changed: the keys (ctrl-C pressed twice,
// the first only dismissing the report), the suspend key, SIGTERM and SIGHUP.
TEST(Recovery, AChangedExpressionIsKeptInARecoveryFileHoweverTheEditingEnds)
{
    const struct {
        const char *how;
        int signal;
        const char *status;
    } ends[] = {{"C-c", 0, "0"}, {"C-z", 0, "0"}, {"SIGTERM", SIGTERM, "143"}, {"SIGHUP", SIGHUP, "129"}};
    for (const auto &end : ends) {
        SCOPED_TRACE(end.how);
        e2e::EditorSession ed(e2e::on_sum());
        ed.reduce_sum();
        if (std::string(end.how) == "C-c") {
            ed.key("C-c");              // only dismisses the report
            ASSERT_TRUE(ed.wait_row(0, "Message :")) << ed.screen();
            EXPECT_TRUE(ed.status().empty());
        } else {
            ed.key("F3");
            ASSERT_TRUE(ed.wait_row(0, "Message :")) << ed.screen();
        }
        if (end.signal != 0)
            kill(ed.pid(), end.signal);
        else
            ed.key(end.how);
        ASSERT_TRUE(ed.wait_end()) << ed.screen();
        EXPECT_EQ(ed.status(), end.status);
        std::string recovery = read_file(ed.dir() + "/velmor-recover.ed");
        ASSERT_EQ(recovery.size(), 2 * 9 + 8) << recovery;     // 55: two words and the trailer
        EXPECT_EQ(recovery.substr(18), "1\n2.3\ne\n") << recovery;
        if (end.signal != SIGHUP) {
            EXPECT_TRUE(ed.wait_text("velmor: the changed expression is saved in")) << ed.screen();
        }
    }
}

TEST(Recovery, AnUnchangedOrEmptyExpressionLeavesNoFile)
{
    e2e::EditorSession loaded(e2e::on_sum());
    loaded.keys({"Right", "Right", "C-c"});     // moves change nothing
    ASSERT_TRUE(loaded.wait_end());
    EXPECT_FALSE(loaded.exists("velmor-recover.ed"));
    EXPECT_EQ(loaded.screen().find("changed expression"), std::string::npos) << loaded.screen();

    e2e::EditorSession empty;
    empty.key("C-c");
    ASSERT_TRUE(empty.wait_end());
    EXPECT_FALSE(empty.exists("velmor-recover.ed"));
}

TEST(Recovery, ASavedExpressionNeedsNoRecoveryAndAFileOfTheUserIsNeverReplaced)
{
    e2e::Options opt = e2e::on_sum();
    opt.files.push_back({"velmor-recover.ed", "mine\n"});
    e2e::EditorSession ed(opt);
    ed.reduce_sum();
    ed.file_dialogue("S-F2", "out");
    ASSERT_TRUE(ed.wait_text("Wrote 1 expression  to out.ed")) << ed.screen();
    ed.key("F3");
    ed.key("C-c");
    ASSERT_TRUE(ed.wait_end());
    EXPECT_FALSE(ed.exists("velmor-recover-2.ed"));

    e2e::EditorSession again(opt);
    again.enter("( 1 + 2 )");
    again.key("C-c");
    ASSERT_TRUE(again.wait_end());
    EXPECT_EQ(read_file(again.dir() + "/velmor-recover.ed"), "mine\n");
    EXPECT_TRUE(again.exists("velmor-recover-2.ed"));
    // The message names the whole path, which may wrap at the window's edge.
    EXPECT_TRUE(again.wait([&] {
        std::string shown = again.screen();
        std::erase(shown, '\n');
        return shown.find("velmor-recover-2.ed") != std::string::npos;
    })) << again.screen();
}

// Where the working directory takes no file (here it is gone), the home directory does.
TEST(Recovery, TheHomeDirectoryTakesTheFileWhenTheWorkingDirectoryCannot)
{
    e2e::Options opt;
    opt.args = "-c " + shell_quote("mkdir gone && cd gone && rmdir ../gone && exec " +
                                   shell_quote(VELMOR_BIN));
    e2e::Session ed(opt, "/bin/sh");
    ASSERT_TRUE(ed.wait([&] { return ed.row(2).substr(0, 10) == "---------+"; })) << ed.screen();
    ed.key("F3");
    ed.type("( 1 + 2 )");
    ed.key("Enter");
    ASSERT_TRUE(ed.wait_row(3, "( 1 + 2 )")) << ed.screen();
    ed.key("C-c");
    ASSERT_TRUE(ed.wait_end()) << ed.screen();
    EXPECT_NE(read_file(ed.dir() + "/velmor-recover.ed").find("1\n2.3\ne\n"), std::string::npos);
    EXPECT_TRUE(ed.wait_text("velmor: the changed expression is saved in")) << ed.screen();
}

// A runaway reduction stopped with ctrl-C twice: the second ctrl-C dismisses the message and
// the editing goes on; keys typed meanwhile are not echoed and not taken.
TEST(Recovery, CtrlCTwiceStopsARunawayReductionAndKeepsEditing)
{
    e2e::EditorSession ed;
    ed.enter("def F [ N ] = F [ N ] in F [ 1 ]");
    ed.key("S-F1");
    ASSERT_TRUE(ed.wait_text("Reducing with")) << ed.screen();
    ed.type("xyz");
    ed.keys({"C-c", "C-c"});
    ASSERT_TRUE(ed.wait([&] { return ed.row(0).find("Performed") != std::string::npos; })) << ed.screen();
    ed.key("F3");
    EXPECT_TRUE(ed.wait_row(0, "Message :")) << ed.screen();
    EXPECT_TRUE(ed.status().empty());
    EXPECT_EQ(ed.screen().find("xyz"), std::string::npos) << ed.screen();
    EXPECT_TRUE(ed.wait_expression("def|  F [ N ] = F [ N ]|in F [ 1 ]")) << ed.screen();
    EXPECT_EQ(ed.row(1), "Input   :");
}

}  // namespace
