// The keys as a user looks them up, on the built velmor in tmux: showKEYS lists the key table as
// it is now (after deFKEYS too) a page at a time, the Delete key deletes under every terminal
// type, and listings longer than the window stop at "--More--".
#include <gtest/gtest.h>

#include "e2e/session_fixture.h"

#include <string>

namespace {

struct Keyed : e2e::EditorSession {
    using e2e::EditorSession::EditorSession;

    bool editor_back() const
    {
        return wait([&] { return row(2).rfind("---------+", 0) == 0 && row(0).rfind("Message :", 0) == 0; });
    }
};

TEST(ShowKeys, ListsEveryKeyAPageAtATime)
{
    Keyed ed;
    ed.command("showkeys");
    ASSERT_TRUE(ed.wait_row(23, "--More--")) << ed.screen();
    EXPECT_EQ(ed.row(0), "Keys and what they do (the key table: deFKEYS changes it):");
    EXPECT_EQ(ed.row(1).substr(0, 23), "UP        ESC OA       ");
    EXPECT_NE(ed.screen().find("DELETE    ESC [3~      delete the expression at the cursor"), std::string::npos)
        << ed.screen();
    ed.key("Space");
    ASSERT_TRUE(ed.wait_text("Keys that are characters:")) << ed.screen();
    EXPECT_NE(ed.screen().find("UNDO      ^_           undo the last change"), std::string::npos) << ed.screen();
    EXPECT_NE(ed.screen().find("REDO      ESC e"), std::string::npos) << ed.screen();
    EXPECT_NE(ed.screen().find("STEPPER   ^T"), std::string::npos) << ed.screen();
    EXPECT_EQ(ed.screen().find("--More--"), std::string::npos) << ed.screen();
    ed.key("Space");                    // the last page waits for a key
    EXPECT_TRUE(ed.editor_back()) << ed.screen();

    ed.command("showkeys");
    ASSERT_TRUE(ed.wait_row(23, "--More--")) << ed.screen();
    ed.type("q");                       // stops at once
    EXPECT_TRUE(ed.editor_back()) << ed.screen();
    EXPECT_EQ(ed.expression(), "#");
}

TEST(ShowKeys, ShowsAKeyRebound)
{
    e2e::Options opt;
    opt.lines = 40;                     // the whole definition listing on one page
    Keyed ed(opt);
    ed.command("defkeys");
    ASSERT_TRUE(ed.wait_text("please enter number of key to define :")) << ed.screen();
    ed.type("22\r");                    // UNDO
    ASSERT_TRUE(ed.wait_text("terminated by two spaces")) << ed.screen();
    ed.bytes("02 20 20");               // ctrl-B
    ASSERT_TRUE(ed.wait_text("22 :     UNDO : 0x02")) << ed.screen();
    ed.type("26\r");
    ASSERT_TRUE(ed.editor_back()) << ed.screen();
    ed.command("showkeys");
    ASSERT_TRUE(ed.wait_text("UNDO      ^B           undo the last change")) << ed.screen();
    ed.type("q");
    ASSERT_TRUE(ed.editor_back()) << ed.screen();

    ed.enter("5");
    ed.bytes("1f");                     // ctrl-_ undoes no more
    EXPECT_TRUE(ed.wait_row(0, "Message : No Function for that Key !")) << ed.screen();
    ed.key("F3");
    ed.bytes("02");
    EXPECT_TRUE(ed.wait_expression("#")) << ed.screen();
}

// The Delete key deletes as the delete byte does, whatever sequence the entry gives it.
class DeleteKeyUnder : public testing::TestWithParam<const char *> {};

TEST_P(DeleteKeyUnder, DeletesTheExpressionAtTheCursor)
{
    e2e::Options opt;
    opt.term = GetParam();
    Keyed ed(opt);
    for (const char *hex : {"1b 5b 33 7e", "7f"}) {
        SCOPED_TRACE(hex);
        ed.enter("< 1, 2, 3 >");
        ed.key("Right");
        ASSERT_TRUE(ed.wait_cursor("2 3")) << ed.cursor();
        ed.bytes(hex);
        EXPECT_TRUE(ed.wait_expression("< 2 , 3 >")) << ed.screen();
    }
    ed.enter("< 1, 2, 3 >");
    ed.key("Right");
    ASSERT_TRUE(ed.wait_cursor("2 3")) << ed.cursor();
    ed.key("DC");                       // what tmux sends for the terminal's Delete key
    EXPECT_TRUE(ed.wait_expression("< 2 , 3 >")) << ed.screen();
}

INSTANTIATE_TEST_SUITE_P(Terminals, DeleteKeyUnder, testing::Values("xterm", "screen"));

TEST(Paging, TheEditorParametersInASmallWindow)
{
    Keyed ed(e2e::small_window());
    ed.command("editparms");
    ASSERT_TRUE(ed.wait_row(11, "--More--")) << ed.screen();
    EXPECT_EQ(ed.row(0), "Editor Parameters:");
    ed.key("Space");
    ASSERT_TRUE(ed.wait_text("-Extension is")) << ed.screen();
    while (ed.row(11) == "--More--") {
        ed.key("Space");
        ed.wait([&] { return ed.row(11) != "--More--" || ed.row(0) != "Editor Parameters:"; });
        if (ed.screen().find("lineoriented cursor mode") != std::string::npos)
            break;
    }
    ASSERT_TRUE(ed.wait_text("lineoriented cursor mode is")) << ed.screen();
    ed.key("Space");
    EXPECT_TRUE(ed.editor_back()) << ed.screen();
}

// The key definition's listing pages in a small window; the title and the prompt then stand
// alone, and a row number typed there still defines that row.
TEST(Paging, TheKeyDefinitionInASmallWindow)
{
    Keyed ed(e2e::small_window());
    const std::string prompt = "please enter number of key to define :";
    auto to_the_prompt = [&] {
        ASSERT_TRUE(ed.wait_row(11, "--More--")) << ed.screen();
        for (int page = 0; page < 8 && ed.row(11) == "--More--"; ++page) {
            std::string shown = ed.screen();
            ed.key("Space");
            ed.wait([&] {
                std::string now = ed.screen();
                return now != shown && (ed.row(11) == "--More--" || now.find(prompt) != std::string::npos);
            });
        }
        ASSERT_TRUE(ed.wait_row(2, prompt)) << ed.screen();     // under the title's two rows
        EXPECT_EQ(ed.screen().find("--More--"), std::string::npos) << ed.screen();
    };
    ed.command("defkeys");
    to_the_prompt();
    ed.type("24\r");                    // STEPPER
    ASSERT_TRUE(ed.wait_text("please press key(s)")) << ed.screen();
    ed.bytes("0e 20 20");               // ctrl-N
    to_the_prompt();
    ed.type("26\r");
    ASSERT_TRUE(ed.editor_back()) << ed.screen();
    ed.enter("( 1 + 2 )");
    ed.bytes("0e");
    EXPECT_TRUE(ed.wait_row(0, "Message : Step 0")) << ed.screen();
}

// The help viewer's keyword prompt and the keyword typed fit a 40x12 window.
TEST(Paging, TheHelpKeywordPromptInASmallWindow)
{
    Keyed ed(e2e::small_window());
    ed.key("F4");
    ASSERT_TRUE(ed.wait_text("Hit <SPACE> to continue or <CR> to break")) << ed.screen();
    ed.key("Enter");
    ASSERT_TRUE(ed.wait_row(9, "Enter a new Help Keyword or hit <CR> to")) << ed.screen();
    EXPECT_EQ(ed.row(10), "break:");
    ed.type("undo");
    ASSERT_TRUE(ed.wait_row(11, "undo")) << ed.screen();
    ed.key("Enter");
    EXPECT_TRUE(ed.wait_text("The command undo")) << ed.screen();
}

}  // namespace
