// Printing from the command line as its user sees it: the built velmor in tmux, pp and appEND
// on real files with the replace question answered both ways, and the protocol file written
// around two reductions after proTOCOLL, in the listing form and in the explicit form.
#include <gtest/gtest.h>

#include <string>

#include "session_fixture.h"

namespace {

struct Editor : e2e::EditorSession {
    using EditorSession::EditorSession;

    // The message line starts with text (the status field stands at its right end).
    bool wait_message(const std::string &text) const
    {
        return wait([&] { return row(0).rfind("Message : " + text, 0) == 0; });
    }
    // Runs a command line and waits for its message.
    bool command(const std::string &line, const std::string &report)
    {
        key("F8");
        EXPECT_TRUE(wait_text("Please enter command")) << screen();
        type(line);
        key("Enter");
        return wait_message(report);
    }
    std::string file(const std::string &name) const { return read_file(dir() + "/" + name); }
    bool wait_file(const std::string &name, const std::string &text) const
    {
        return wait([&] { return file(name) == text; });
    }
    // F1, the step report, then a key.
    void reduce(const std::string &report)
    {
        key("F1");
        EXPECT_TRUE(wait_message(report)) << screen();
        dismiss();
    }
    // A key for a wait: the message line is cleared.
    void dismiss()
    {
        key("F3");
        EXPECT_TRUE(wait([&] { return row(0).size() <= 10 || row(0).find("  ") == 9; }))
            << screen();
    }
};

TEST(Printing, ReplacingAListingAsksAndAppendingDoesNot)
{
    Editor ed;
    ed.enter("( 1 + 2 )");
    EXPECT_TRUE(ed.command("pp out", "Wrote Prettyprint to out.pp")) << ed.screen();
    ed.dismiss();
    ed.dismiss();
    EXPECT_EQ(ed.file("out.pp"), "( 1 + 2 )\n\n");
    ed.enter("( 3 * 4 )");
    // answered n: nothing written
    EXPECT_TRUE(ed.command("pp out", "Replace out.pp ? (y/n) :")) << ed.screen();
    ed.type("n");
    ed.dismiss();
    EXPECT_EQ(ed.file("out.pp"), "( 1 + 2 )\n\n");
    // answered y: written over
    EXPECT_TRUE(ed.command("pp out", "Replace out.pp ? (y/n) :")) << ed.screen();
    ed.type("y");
    EXPECT_TRUE(ed.wait_message("Wrote Prettyprint to out.pp")) << ed.screen();
    ed.dismiss();
    ed.dismiss();
    EXPECT_EQ(ed.file("out.pp"), "( 3 * 4 )\n\n");
    // appending never asks
    EXPECT_TRUE(ed.command("append out", "Appended Prettyprint to out.pp")) << ed.screen();
    ed.dismiss();
    ed.dismiss();
    EXPECT_EQ(ed.file("out.pp"), "( 3 * 4 )\n\n( 3 * 4 )\n\n");
}

TEST(Printing, TheProtocolFileHoldsEachExpressionBeforeAndAfterItsReduction)
{
    const std::string line = "---------------------------------------------------------\n\n";
    Editor ed;
    EXPECT_TRUE(ed.command("protocoll run b", "Protocoll on")) << ed.screen();
    ed.dismiss();
    ed.enter("( 1 + 2 )");
    ed.reduce("Performed 1 reduction step");
    ed.enter("ap sub [ X ] in ( X * 4 ) to [ 3 ]");
    ed.reduce("Performed 2 reduction steps");
    EXPECT_TRUE(ed.wait_file("run.prt", line + "( 1 + 2 )\n\n" + line + "3\n\n" + line +
                                            "ap sub [ X ]\n   in ( X * 4 )\nto [ 3 ]\n\n" + line +
                                            "12\n\n"))
        << ed.file("run.prt");
    // format 4, no separator lines, after the reduction only
    EXPECT_TRUE(ed.command("protocoll run aAl", "Protocoll on")) << ed.screen();
    ed.dismiss();
    ed.enter("f [ 1 ]");
    ed.reduce("Performed 0 reduction steps");
    EXPECT_TRUE(ed.wait_file("run.asc", "_call_ F [ 1 ]\n\n")) << ed.file("run.asc");
}

}  // namespace
