// prepROCESS on the built velmor in a real terminal (tmux): the file it writes (its name, its
// mode under the user's mask, the question before an older file is replaced), what a failed
// run leaves (no file, the older file byte for byte, the expression), the reference `!Name`
// it leaves at the cursor and expressions that use it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "session_fixture.h"

namespace {

constexpr mode_t TEST_MASK = 027;       // a mask no default hides: new files are 0640

// The reduction unit's refusal of FREE, which it cannot preprocess.
const std::string REFUSAL = "preproc: preprocessed-expression files are not supported";

// The user's mask of the editor's run: set while the session starts, which inherits it.
struct Mask {
    explicit Mask(mode_t mask) : old(umask(mask)) {}
    ~Mask() { umask(old); }
    mode_t old;
};

struct Prep : Mask, e2e::EditorSession {
    Prep() : Mask(TEST_MASK) {}

    // F8, the line typed, Enter: waits until the command line is gone.
    void command(const std::string &line)
    {
        key("F8");
        EXPECT_TRUE(wait_text("Please enter command :")) << screen();
        answer(line);
        EXPECT_TRUE(wait([&] { return row(0).find("Please enter command") == std::string::npos; }))
            << screen();
    }
    // A command whose message stays until a key: waits for it, then dismisses it.
    void command_reports(const std::string &line, const std::string &report)
    {
        command(line);
        EXPECT_TRUE(shows(0, report)) << line << "\n" << screen();
        bytes(e2e::HOME_KEY);
        EXPECT_TRUE(wait([&] { return row(0).find(report) == std::string::npos; })) << screen();
    }
    std::string file(const std::string &name) const { return read_file(dir() + "/" + name); }
    void write(const std::string &name, const std::string &text) const
    {
        std::ofstream(dir() + "/" + name, std::ios::binary) << text;
    }
    // No file of a run that did not finish: neither the target nor the file written beside it.
    bool no_leftovers(const std::string &name) const
    {
        for (const auto &entry : std::filesystem::directory_iterator(dir())) {
            std::string f = entry.path().filename().string();
            if (f == name || f.rfind(".velmor.", 0) == 0)
                return false;
        }
        return true;
    }
};

const std::string INC = "sub [ x ] in ( x + 1 )";
const std::string INC_SHOWN = "sub [ X ]|in ( X + 1 )";
const std::string FREE = "sub [ x ] in ( x + y )";     // y is free
const std::string FREE_SHOWN = "sub [ X ]|in ( X + Y )";
const std::string OLD = "an older file of the name\n";

TEST(Preprocess, FailedRunsLeaveNoFileAndTheExpression)
{
    Prep s;
    s.enter(FREE);
    ASSERT_TRUE(s.wait_expression(FREE_SHOWN)) << s.screen();
    s.command_reports("prep abc", REFUSAL);
    EXPECT_TRUE(s.wait_expression(FREE_SHOWN)) << s.screen();
    EXPECT_TRUE(s.no_leftovers("Abc.pre"));

    s.command_reports("prep /nonexistent/abc", "Can't open /nonexistent/Abc.pre !");
    EXPECT_TRUE(s.wait_expression(FREE_SHOWN)) << s.screen();

    // A run that fails after the question keeps the older file as it was.
    s.write("Abc.pre", OLD);
    s.command("prep abc");
    ASSERT_TRUE(s.shows(0, "Replace Abc.pre (y/n) ?")) << s.screen();
    s.type("y");
    EXPECT_TRUE(s.shows(0, REFUSAL)) << s.screen();
    s.bytes(e2e::HOME_KEY);
    EXPECT_EQ(s.file("Abc.pre"), OLD);

    s.enter("( 1 + # )");               // refused by the translation, before the unit
    s.command("prep abc");
    ASSERT_TRUE(s.shows(0, "Replace Abc.pre (y/n) ?")) << s.screen();
    s.type("y");
    EXPECT_TRUE(s.shows(0, "Can't reduce #")) << s.screen();
    s.bytes(e2e::HOME_KEY);
    EXPECT_TRUE(s.wait_expression("( 1 + # )")) << s.screen();
    EXPECT_EQ(s.file("Abc.pre"), OLD);
    EXPECT_TRUE(std::filesystem::is_regular_file(s.dir() + "/Abc.pre"));
}

TEST(Preprocess, NoToTheReplaceQuestionChangesNothing)
{
    Prep s;
    s.write("Abc.pre", OLD);
    s.enter(INC);
    s.command("prep abc");
    ASSERT_TRUE(s.shows(0, "Replace Abc.pre (y/n) ?")) << s.screen();
    s.type("xn");                       // keys other than y and n are not an answer
    EXPECT_TRUE(s.wait_row(0, "Message :")) << s.screen();
    EXPECT_EQ(s.file("Abc.pre"), OLD);
    EXPECT_TRUE(s.wait_expression(INC_SHOWN)) << s.screen();
}

TEST(Preprocess, TheNameAskedForAndRefused)
{
    Prep s;
    s.enter(FREE);
    s.command("prep");
    ASSERT_TRUE(s.shows(0, "Please enter Preproc-filename")) << s.screen();
    EXPECT_TRUE(s.shows(1, "default")) << "the base name of the current file: " << s.screen();
    s.bytes(e2e::HOME_KEY);
    s.keys({"C-d", "Enter"});
    EXPECT_TRUE(s.shows(0, "Invalid Parameters")) << s.screen();
    s.bytes(e2e::HOME_KEY);

    s.command_reports("prep " + std::string(300, 'n'), "Invalid Parameters");
    s.command("prep");
    ASSERT_TRUE(s.shows(0, "Please enter Preproc-filename")) << s.screen();
    s.key("Enter");                     // the proposed name
    EXPECT_TRUE(s.shows(0, REFUSAL)) << s.screen();
    s.bytes(e2e::HOME_KEY);
    EXPECT_TRUE(s.no_leftovers("Default.pre"));
}

TEST(Preprocess, AnAtSignNameWithoutItsFileStaysInTheResult)
{
    Prep s;
    s.enter("ap !nothere to [ 1 ]");
    ASSERT_TRUE(s.wait_expression("ap !Nothere|to [ 1 ]")) << s.screen();
    s.key("F1");
    EXPECT_TRUE(s.wait_expression("ap @Nothere.pre|to [ 1 ]")) << s.screen();
}

}  // namespace
