// Typing expressions at the keyboard of the built velmor in a real terminal (tmux, TERM=xterm,
// 80 x 24): what is shown, where the cursor goes, and how a failed line is offered again.
#include <gtest/gtest.h>

#include <string>

#include "e2e/session_fixture.h"
#include "terminal/terminal.h"

namespace {

using e2e::Velmor;

TEST(ExpressionEntry, TypedExpressionIsShownWithTheCursorOnIt)
{
    Velmor v;
    v.enter_line("f [a, b]");
    EXPECT_TRUE(v.shows(EXPR_ROW, "F [ A , B ]")) << v.screen();
    EXPECT_EQ(v.cursor(), "0 3");
}

TEST(ExpressionEntry, CursorGoesToTheFirstHole)
{
    Velmor v;
    v.enter_line("let");
    EXPECT_TRUE(v.shows(EXPR_ROW, "let #")) << v.screen();
    EXPECT_TRUE(v.shows(EXPR_ROW + 1, "in #"));
    EXPECT_EQ(v.cursor(), "4 3");
}

TEST(ExpressionEntry, FailureReopensTheLineAtTheFurthestPosition)
{
    Velmor v;
    v.type("plus 1");
    v.keys({"Enter"});
    EXPECT_TRUE(v.shows(MSG_ROW, "Message : Too many characters or missing '[', '{' or '=' ?"))
        << v.screen();
    EXPECT_TRUE(v.shows(INPUT_ROW, "Input   : plus 1"));
    EXPECT_EQ(v.cursor(), "16 1");
    // The line is edited again: mend it into a call.
    v.bytes("1b 4f 48");   // xterm's home key
    v.type("plus(1, 2)");
    v.keys({"Enter"});
    EXPECT_TRUE(v.shows(EXPR_ROW, "plus( 1 , 2 )")) << v.screen();
    EXPECT_EQ(v.row(MSG_ROW).find("Too many"), std::string::npos);
}

TEST(ExpressionEntry, BlankKeyOpensTheTextUnderTheCursor)
{
    Velmor v;
    v.enter_line("abc");
    EXPECT_TRUE(v.shows(EXPR_ROW, "Abc")) << "a name's first letter is stored upper case";
    v.type(" ");
    EXPECT_TRUE(v.shows(INPUT_ROW, "Input   : Abc")) << v.screen();
    EXPECT_EQ(v.cursor(), "13 1") << "at the end of the text";
    v.type("d");
    v.keys({"Enter"});
    EXPECT_TRUE(v.shows(EXPR_ROW, "Abcd")) << v.screen();
    v.enter_line("[ 1 ]");
    v.type(" ");
    EXPECT_TRUE(v.shows(INPUT_ROW, "Input   : %")) << v.screen();
    v.keys({"Enter"});
    EXPECT_TRUE(v.shows(EXPR_ROW, "[ 1 ]")) << v.screen();
}

} // namespace
