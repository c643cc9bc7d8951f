// What a new user meets first in the editor: memory sizes that take effect at the next
// reduction, F3 redrawing without losing the cursor's place, the steps an interrupted reduction
// performed, search messages that stay until a key, and the environment listing of the unit.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "session_fixture.h"

namespace {

struct Editor : e2e::EditorSession {
    using e2e::EditorSession::EditorSession;

    // F8, the command typed, Enter.
    void command(const std::string &line)
    {
        key("F8");
        EXPECT_TRUE(wait_text("Please enter command")) << screen();
        type(line);
        key("Enter");
        EXPECT_TRUE(wait([&] { return row(0).find("Please enter command") == std::string::npos; }))
            << screen();
    }
    // The message row once it starts with text.
    bool message_is(const std::string &text) const { return wait_row(0, "Message : " + text); }
    bool message_cleared() const { return wait_row(0, "Message :"); }
};

TEST(FirstUse, AChangedMemorySizeTakesEffectAtTheNextReduction)
{
    struct Case {
        const char *setter;
        const char *refusal;
        const char *restore;
    } cases[] = {
        {"heapdes 5", "Init Heap: number of descriptors too small [ < 11 ]", "heapdes 200"},
        {"qs 1", "Stackmanager: requested Q_stacksize too small", "qs 10000"},
    };
    Editor ed;
    ed.enter("( 2 + 3 )");
    EXPECT_TRUE(ed.reduce_reports("Performed 1 reduction step")) << ed.screen();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setter);
        ed.command(c.setter);
        ed.key("F3");
        EXPECT_TRUE(ed.message_cleared()) << ed.screen();
        ed.enter("( 2 + 3 )");
        ed.key("F1");
        EXPECT_TRUE(ed.message_is(c.refusal)) << ed.screen();
        ed.key("F3");               // one key dismisses the refusal
        EXPECT_TRUE(ed.message_cleared()) << ed.screen();
        EXPECT_TRUE(ed.wait_expression("( 2 + 3 )")) << ed.screen();
        ed.command(c.restore);
        ed.key("F3");
        EXPECT_TRUE(ed.reduce_reports("Performed 1 reduction step")) << ed.screen();
        EXPECT_EQ(ed.expression(), "5");
    }
}

// initpARMS reading memory sizes from the init file counts as setting them by hand.
TEST(FirstUse, MemorySizesReadAgainFromTheInitFileTakeEffect)
{
    auto init_file = [](int heapdes) {
        return "redcount        999999\ndiv_precision   5\nmult_precision  -1\ntruncation      5\n"
               "heapdes         " + std::to_string(heapdes) + "\nheapsize        250000\n"
               "qstacksize      10000\nmstacksize      10000\nistacksize      10000\nformated        0\n"
               "base            10000\nbeta_count      0\ndebug_info      0\nadd_par1        0\n"
               "add_par2        0\n";
    };
    e2e::Options opt;
    opt.files = {{"red.init", init_file(200)}};
    Editor ed(opt);
    ed.enter("( 2 + 3 )");
    EXPECT_TRUE(ed.reduce_reports("Performed 1 reduction step")) << ed.screen();
    std::ofstream(ed.dir() + "/red.init") << init_file(5);
    ed.command("initpARMS");
    ed.key("F3");
    EXPECT_TRUE(ed.message_cleared()) << ed.screen();
    ed.enter("( 2 + 3 )");
    ed.key("F1");
    EXPECT_TRUE(ed.message_is("Init Heap: number of descriptors too small [ < 11 ]")) << ed.screen();
}

TEST(FirstUse, F3RedrawsTheWholeExpressionAndKeepsTheCursor)
{
    Editor ed;
    ed.enter("( 5 * 59 )");
    ed.key("Right");
    ed.key("Right");
    EXPECT_TRUE(ed.wait_cursor("4 3")) << ed.screen();
    ed.key("F3");
    ed.key("Right");
    EXPECT_TRUE(ed.wait_cursor("6 3")) << ed.screen();
    EXPECT_EQ(ed.expression(), "( 5 * 59 )");
    // F3 dismissing a message redraws the same way.
    ed.command("size");
    EXPECT_TRUE(ed.message_is("Window size is 24 x 80")) << ed.screen();
    ed.key("F3");
    EXPECT_TRUE(ed.message_cleared()) << ed.screen();
    ed.key("Left");
    EXPECT_TRUE(ed.wait_cursor("4 3")) << ed.screen();
    EXPECT_EQ(ed.expression(), "( 5 * 59 )");
}

// Whichever key dismisses the interrupt's message, the report of the steps follows and stays.
TEST(FirstUse, AnInterruptedReductionReportsTheStepsItPerformed)
{
    Editor ed;
    ed.enter("def L [ N ] = L [ N ] in L [ 1 ]");
    for (const char *dismiss : {"Enter", "F3", "x"}) {
        SCOPED_TRACE(dismiss);
        ed.command("reduce 2000000000");
        ASSERT_TRUE(ed.shows(0, "Reducing")) << ed.screen();
        ed.key("C-c");
        ASSERT_TRUE(ed.message_is("reduction process interrupted (Hit <return>)")) << ed.screen();
        ed.key(dismiss);
        ASSERT_TRUE(ed.shows(0, "Performed")) << ed.screen();
        std::string report = ed.row(0);
        EXPECT_EQ(report.find("Performed 0 "), std::string::npos) << report;
        ed.key("F3");
        EXPECT_TRUE(ed.message_cleared()) << ed.screen();
        EXPECT_EQ(ed.expression(), "def|  L [ N ] = L [ N ]|in L [ 1 ]");
    }
}

TEST(FirstUse, AFoundExpressionIsReportedUntilTheNextKey)
{
    Editor ed;
    ed.enter("< a, b, a, c >");
    ed.command("findexpression b");
    EXPECT_TRUE(ed.wait_cursor("6 3")) << ed.screen();
    EXPECT_TRUE(ed.message_is("Expression exists")) << ed.screen();
    ed.command("next");
    EXPECT_TRUE(ed.message_is("Expression does not exist")) << ed.screen();
    ed.key("F3");
    EXPECT_TRUE(ed.message_cleared()) << ed.screen();
    ed.bytes(e2e::HOME_KEY);
    ed.command("findexpression a");
    EXPECT_TRUE(ed.wait_cursor("2 3")) << ed.screen();
    EXPECT_TRUE(ed.message_is("Expression exists")) << ed.screen();
    ed.command("next");
    EXPECT_TRUE(ed.wait_cursor("10 3")) << ed.screen();
    EXPECT_TRUE(ed.message_is("Expression exists")) << ed.screen();
}

// The environment listing neither fails nor gives up the partial result: reducing the unchanged
// result goes on where it stopped.
TEST(FirstUse, TheEnvironmentListingKeepsThePartialResult)
{
    Editor ed(e2e::on_sum());
    ed.command("reduce 20");
    EXPECT_TRUE(ed.message_is("Performed 20 reduction steps")) << ed.screen();
    ed.key("F3");
    EXPECT_TRUE(ed.message_cleared()) << ed.screen();
    ed.command("environment");
    EXPECT_TRUE(ed.wait_text("Reduction Unit Environment:")) << ed.screen();
    EXPECT_TRUE(ed.wait_text("result kept        : yes")) << ed.screen();
    ed.key("Enter");
    EXPECT_TRUE(ed.wait([&] { return ed.row(2).substr(0, 10) == "---------+"; })) << ed.screen();
    EXPECT_TRUE(ed.reduce_reports("Performed 33 reduction steps")) << ed.screen();
    EXPECT_EQ(ed.expression(), "55");
}

// The input line holds 999 characters: a paste that does not fit is refused whole, the line as
// it was before it; a line that lost typed characters is taken by no Return until it is emptied.
TEST(FirstUse, AnOverLongLineIsNeverTakenCut)
{
    std::string list = "< 1";
    for (int i = 2; i <= 400; ++i)
        list += ", " + std::to_string(i);
    list += " >";
    Editor ed;
    ed.bytes(e2e::HOME_KEY);
    ed.type("( 1 + ");
    ed.paste(list);
    EXPECT_TRUE(ed.shows(0, "Line too long (999 characters at most): paste refused")) << ed.screen();
    EXPECT_TRUE(ed.wait_row(1, "Input   : ( 1 +")) << ed.screen();
    ed.type("2 )");
    ed.key("Enter");
    EXPECT_TRUE(ed.wait_expression("( 1 + 2 )")) << ed.screen();

    ed.bytes(e2e::HOME_KEY);
    ed.type(list);                      // typed, not pasted: the characters past 999 are lost
    ed.key("Enter");
    EXPECT_TRUE(ed.shows(0, "Line too long (999 characters at most)")) << ed.screen();
    ed.key("BSpace");
    ed.key("Enter");
    EXPECT_TRUE(ed.shows(0, "Line too long (999 characters at most)")) << ed.screen();
    ed.bytes("1b 4f 48 04");            // the line's Home, then ctrl-D empties it
    ed.type("7");
    ed.key("Enter");
    EXPECT_TRUE(ed.wait_expression("7")) << ed.screen();
}

}  // namespace
