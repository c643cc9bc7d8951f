// The file keys on the built velmor in a real terminal (tmux, TERM=xterm): SHIFT-F2 saving
// with its questions, F2 loading, and what reaches the files.
#include <gtest/gtest.h>

#include <string>

#include "e2e/session_fixture.h"
#include "terminal/terminal.h"

namespace {

TEST(FileKeys, ShiftF2SavesAndF2LoadsBack)
{
    e2e::EditorSession s;
    const std::string &dir = s.dir();
    s.answer("f [a, b]");
    EXPECT_TRUE(s.shows(EXPR_ROW, "F [ A , B ]")) << s.screen();
    s.keys({"S-F2"});
    EXPECT_TRUE(s.shows(MSG_ROW, "Enter output-filename")) << s.screen();
    s.answer("out");
    EXPECT_TRUE(s.shows(MSG_ROW, "Wrote 1 expression  to out.ed")) << s.screen();
    EXPECT_TRUE(file_contains(dir + "/out.ed", "1\n2.3\ne\n"));

    s.keys({"Right", "S-F2"});   // the first argument over the whole call
    s.answer("out");
    EXPECT_TRUE(s.shows(MSG_ROW, "Replace out.ed (y/n) ?")) << s.screen();
    s.type("xy");
    EXPECT_TRUE(s.shows(MSG_ROW, "Replace expression with subexpression (y/n) ?"))
        << s.screen();
    s.type("n");
    EXPECT_TRUE(s.shows(MSG_ROW, "File out.ed kept")) << s.screen();
    EXPECT_TRUE(file_contains(dir + "/out.ed", "e\n")) << "the whole expression is kept";

    s.keys({"F2"});               // dismisses the message, then runs
    EXPECT_TRUE(s.shows(MSG_ROW, "Enter input-filename")) << s.screen();
    s.keys({"Enter"});           // nothing typed: the current name is proposed
    EXPECT_TRUE(s.shows(INPUT_ROW, "out.ed")) << s.screen();
    s.keys({"Enter"});
    EXPECT_TRUE(s.shows(MSG_ROW, "1 expression  read from out.ed")) << s.screen();
    EXPECT_TRUE(s.shows(EXPR_ROW, "F [ F [ A , B ] , B ]")) << s.screen();
}

TEST(FileKeys, ANumberAfterTheNameSavesThatManyElements)
{
    e2e::EditorSession s;
    s.answer("< 1, 2, 3 >");
    EXPECT_TRUE(s.shows(EXPR_ROW, "< 1 , 2 , 3 >")) << s.screen();
    s.keys({"Right", "S-F2"});
    s.answer("three 3");
    EXPECT_TRUE(s.shows(MSG_ROW, "Wrote 3 subexpressions to three.ed")) << s.screen();
    s.keys({"S-F2"});
    s.answer("one x");
    EXPECT_TRUE(s.shows(MSG_ROW, "Wrote 1 subexpression  to one.ed")) << s.screen();
}

TEST(FileKeys, F2ReportsAMissingFileAndKeepsTheExpression)
{
    e2e::EditorSession s;
    s.answer("7");
    s.keys({"F2"});
    s.answer("nowhere");
    EXPECT_TRUE(s.shows(MSG_ROW, "Can't open file nowhere.ed")) << s.screen();
    s.keys({"F3"});
    EXPECT_TRUE(s.shows(EXPR_ROW, "7")) << s.screen();
}

// A save with a count writes several list elements; loading the file puts them all back.
TEST(FileKeys, ElementsSavedWithACountLoadBackWhole)
{
    e2e::EditorSession ed;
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


} // namespace
