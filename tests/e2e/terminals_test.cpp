// The editor on today's terminals, as a user meets it in tmux: the work is never lost however
// the editing ends, the frame survives resizes and small windows, a reduction stays on the
// editor's screen, and keys do what their labels say (a lone escape, unknown sequences, a
// bracketed paste).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "session_fixture.h"

namespace {

const std::string SUM = read_file(std::string(VELMOR_SOURCE_DIR) + "/examples/sum.ed");
const std::string RULER_80 = "---------+---------+---------+---------+---------+---------+---------+---------+";

struct Editor : e2e::EditorSession {
    using EditorSession::EditorSession;

    bool exists(const std::string &file) const { return std::filesystem::exists(dir() + "/" + file); }

    // A file key (F2 or S-F2) and the answer typed at its prompt.
    void file_dialogue(const std::string &file_key, const std::string &answer)
    {
        key(file_key);
        ASSERT_TRUE(wait_text(file_key == "F2" ? "Enter input-filename" : "Enter output-filename")) << screen();
        type(answer);
        key("Enter");
    }
};

e2e::Options with_sum(int columns = 80, const std::string &term = "xterm")
{
    e2e::Options opt;
    opt.columns = columns;
    opt.term = term;
    opt.files = {{"sum.ed", SUM}};
    opt.args = "sum.ed";
    return opt;
}

// F1 on sum.ed and the report; a key dismisses it.
void reduce_sum(Editor &ed)
{
    ed.key("F1");
    ASSERT_TRUE(ed.wait_row(0, "Message : Performed 53 reduction steps")) << ed.screen();
    ASSERT_TRUE(ed.wait_expression("55")) << ed.screen();
}

// ---- never losing the work ----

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
        Editor ed(with_sum());
        reduce_sum(ed);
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
    Editor loaded(with_sum());
    loaded.keys({"Right", "Right", "C-c"});     // moves change nothing
    ASSERT_TRUE(loaded.wait_end());
    EXPECT_FALSE(loaded.exists("velmor-recover.ed"));
    EXPECT_EQ(loaded.screen().find("changed expression"), std::string::npos) << loaded.screen();

    Editor empty;
    empty.key("C-c");
    ASSERT_TRUE(empty.wait_end());
    EXPECT_FALSE(empty.exists("velmor-recover.ed"));
}

TEST(Recovery, ASavedExpressionNeedsNoRecoveryAndAFileOfTheUserIsNeverReplaced)
{
    e2e::Options opt = with_sum();
    opt.files.push_back({"velmor-recover.ed", "mine\n"});
    Editor ed(opt);
    reduce_sum(ed);
    ed.file_dialogue("S-F2", "out");
    ASSERT_TRUE(ed.wait_text("Wrote 1 expression  to out.ed")) << ed.screen();
    ed.key("F3");
    ed.key("C-c");
    ASSERT_TRUE(ed.wait_end());
    EXPECT_FALSE(ed.exists("velmor-recover-2.ed"));

    Editor again(opt);
    again.enter("( 1 + 2 )");
    again.key("C-c");
    ASSERT_TRUE(again.wait_end());
    EXPECT_EQ(read_file(again.dir() + "/velmor-recover.ed"), "mine\n");
    EXPECT_TRUE(again.exists("velmor-recover-2.ed"));
    EXPECT_TRUE(again.wait_text("velmor-recover-2.ed")) << again.screen();
}

// A runaway reduction stopped with ctrl-C twice: the second ctrl-C dismisses the message and
// the editing goes on; keys typed meanwhile are not echoed and not taken.
TEST(Recovery, CtrlCTwiceStopsARunawayReductionAndKeepsEditing)
{
    Editor ed;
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

// ---- the frame ----

TEST(Frame, AResizeRedrawsTheFrameAtTheNewSize)
{
    Editor ed(with_sum());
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
}

// In 40 columns a long message is cut before the last column and the range field of the input
// line gives way to the prompt, so the input line and the ruler stay whole.
TEST(Frame, MessagesAreCutToTheWindowAndTheRangeFieldNeverCoversThem)
{
    Editor narrow(with_sum(40));
    narrow.key("F2");
    ASSERT_TRUE(narrow.wait_text("Enter input-filename")) << narrow.screen();
    EXPECT_EQ(narrow.row(0), "Message : Enter input-filename");
    narrow.type("averyveryverylongname");
    narrow.key("Enter");
    EXPECT_TRUE(narrow.wait_row(0, "Message : Can't open file averyveryvery")) << narrow.screen();
    EXPECT_EQ(narrow.row(1), "Input   :");
    EXPECT_EQ(narrow.row(2), RULER_80.substr(0, 40));

    Editor wide;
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
        Editor ed(with_sum(80, term));
        reduce_sum(ed);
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

// ---- keys ----

TEST(Keys, EscapeAloneIsOneKeyAndAnUnknownSequenceIsNoKey)
{
    Editor ed;
    ed.type("ab");
    ed.key("Escape");
    ed.key("F1");
    ed.key("Escape");
    ed.key("F5");
    ed.bytes("1b 5b 32 34 3b 35 7e");   // ctrl-F12: a sequence that names no key
    ed.type("c");
    EXPECT_TRUE(ed.wait_row(1, "Input   : abc")) << ed.screen();
    ed.key("C-c");                      // cancel: the input line is cleared
    EXPECT_TRUE(ed.wait_row(1, "Input   :")) << ed.screen();
    ed.key("F3");
    EXPECT_TRUE(ed.wait_row(1, "Input   :")) << ed.screen();
    ed.bytes("1b 5b 32 34 3b 35 7e");
    EXPECT_TRUE(ed.wait_row(0, "Message : No Function for that Key !")) << ed.screen();
    ed.key("F3");
    EXPECT_TRUE(ed.wait_row(0, "Message :")) << ed.screen();
    EXPECT_EQ(ed.row(1), "Input   :");
}

// A program copied from a file is pasted whole: its line ends read as blanks.
TEST(Keys, ABracketedPasteIsOneInput)
{
    Editor ed;
    ed.paste(":def\n  F [ N ] = ( N + 1 )\nin F [ 2 ]\n");
    EXPECT_TRUE(ed.wait_row(1, "Input   : :def   F [ N ] = ( N + 1 ) in F [ 2 ]")) << ed.screen();
    ed.key("Home");
    ed.key("F4");                       // deletes the colon
    ed.key("Enter");
    EXPECT_TRUE(ed.wait_expression("def|  F [ N ] = ( N + 1 )|in F [ 2 ]")) << ed.screen();
    ed.key("F1");
    EXPECT_TRUE(ed.wait_expression("3")) << ed.screen();
}

// Under every terminal type F1 reduces, F3 redraws, Home goes to the whole expression.
class KeysUnder : public testing::TestWithParam<const char *> {};

TEST_P(KeysUnder, FunctionKeysAndHomeDoWhatTheirLabelsSay)
{
    e2e::Options opt = with_sum(80, GetParam());
    Editor ed(opt);
    ed.keys({"Right", "Right", "Home", "F1"});
    EXPECT_TRUE(ed.wait_row(0, "Message : Performed 53 reduction steps")) << ed.screen();
    EXPECT_TRUE(ed.wait_expression("55")) << ed.screen();
    ed.key("S-F2");
    EXPECT_TRUE(ed.wait_text("Enter output-filename")) << ed.screen();
    ed.key("S-F8");                     // cancels the prompt
    EXPECT_TRUE(ed.wait_row(0, "Message :")) << ed.screen();
    ed.key("F2");
    EXPECT_TRUE(ed.wait_text("Enter input-filename")) << ed.screen();
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeysUnder,
                         testing::Values("xterm", "screen", "tmux-256color", "linux", "vt100"));

// ---- files ----

// A save with a count writes several list elements; loading the file puts them all back.
TEST(Files, ElementsSavedWithACountLoadBackWhole)
{
    Editor ed;
    ed.enter("< 1, 2, 3 >");
    ed.key("Right");
    ed.file_dialogue("S-F2", "two 2");
    ASSERT_TRUE(ed.wait_text("Wrote 2 subexpressions to two.ed")) << ed.screen();
    ed.key("F3");
    ed.enter("< 9 >");
    ed.key("Right");
    ed.file_dialogue("F2", "two");
    EXPECT_TRUE(ed.wait_text("2 expressions read from two.ed")) << ed.screen();
    EXPECT_TRUE(ed.wait_expression("< 1 , 2 >")) << ed.screen();
    ed.key("F3");
    ed.bytes(e2e::HOME_KEY);
    ed.file_dialogue("F2", "two");      // the whole expression is no place for two
    EXPECT_TRUE(ed.wait_text("Type conflict, cmd rejected !")) << ed.screen();
    EXPECT_TRUE(ed.wait_expression("< 1 , 2 >")) << ed.screen();
}

}  // namespace
