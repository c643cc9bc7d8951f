// Keys as today's terminals send them, on the built velmor in tmux: a lone escape, a sequence
// that names no key, a bracketed paste of a whole program, and the function keys and Home under
// five terminal types.
#include <gtest/gtest.h>

#include <string>

#include "e2e/session_fixture.h"

namespace {

TEST(Keys, EscapeAloneIsOneKeyAndAnUnknownSequenceIsNoKey)
{
    e2e::EditorSession ed;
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
    e2e::EditorSession ed;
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
    e2e::Options opt = e2e::on_sum(80, GetParam());
    e2e::EditorSession ed(opt);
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

}  // namespace
