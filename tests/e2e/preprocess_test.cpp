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

// The reduction unit's refusal of FREE, as the message line shows it (no trailing blank).
const std::string REFUSAL = "preproc : Expression contains free variables";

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

TEST(Preprocess, AFunctionBecomesItsReferenceAndExpressionsUseIt)
{
    Prep s;
    s.enter(INC);
    s.command("prep abc");
    ASSERT_TRUE(s.wait_expression("!Abc")) << s.screen();
    struct stat sb;
    ASSERT_EQ(stat((s.dir() + "/Abc.pre").c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mode & 07777, 0666 & ~TEST_MASK);
    EXPECT_TRUE(s.no_leftovers("")) << "nothing written beside the file is left";

    s.answer("ap % to [ 41 ]");         // the reference at the cursor, edited into a call
    ASSERT_TRUE(s.wait_expression("ap !Abc|to [ 41 ]")) << s.screen();
    s.bytes(e2e::HOME_KEY);
    s.key("F1");
    EXPECT_TRUE(s.wait_expression("42")) << s.screen();
    s.key("F3");

    s.enter("ap !abc to [ ap !abc to [ 1 ] ]");     // typed later, used twice in one reduction
    s.key("F1");
    EXPECT_TRUE(s.wait_expression("3")) << s.screen();
}

TEST(Preprocess, YesToTheReplaceQuestionReplacesTheFileAndKeepsItsMode)
{
    Prep s;
    s.write("Abc.pre", OLD);
    ASSERT_EQ(chmod((s.dir() + "/Abc.pre").c_str(), 0600), 0);
    s.enter(INC);
    s.command("prep abc");
    ASSERT_TRUE(s.shows(0, "Replace Abc.pre (y/n) ?")) << s.screen();
    s.type("y");
    ASSERT_TRUE(s.wait_expression("!Abc")) << s.screen();
    EXPECT_NE(s.file("Abc.pre"), OLD);
    struct stat sb;
    ASSERT_EQ(stat((s.dir() + "/Abc.pre").c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mode & 07777, 0600u);
    s.key("F5");                        // the expression replaced waits in the pick buffer
    EXPECT_TRUE(s.wait_expression(INC_SHOWN)) << s.screen();
}

TEST(Preprocess, WhereNoReferenceLeadsToTheFileTheExpressionStays)
{
    Prep s;
    std::filesystem::create_directory(s.dir() + "/lib");
    struct Case {
        std::string name, file, reference;  // no reference: the expression stays
    } cases[] = {
        {"./inc", "Inc.pre", "!Inc"},       // another spelling of the same file
        {"pre.pre", "Pre.pre", "!Pre"},
        {"lib/abc", "lib/Abc.pre", ""},     // another directory
        {"abc.x", "Abc.x", ""},             // another extension
        {"a-b", "A-b.pre", ""},             // no name
        {"list", "List.pre", ""},           // a reserved word
        {"AND", "AND.pre", ""},             // a predefined function
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        s.enter(INC);
        if (c.reference.empty()) {
            s.command_reports("prep " + c.name, "Wrote " + c.file + ", but no !name leads to it");
            EXPECT_TRUE(s.wait_expression(INC_SHOWN)) << s.screen();
        } else {
            s.command("prep " + c.name);
            EXPECT_TRUE(s.wait_expression(c.reference)) << s.screen();
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(s.dir() + "/" + c.file));
    }
    // In the Preprocessed directory the reference finds its file, unless the at-sign name
    // grows longer than the reduction unit takes a name.
    s.command_reports("lib 6 lib/", "Preprocessed-Lib is \"lib/\"");
    s.enter(INC);
    s.command("prep inc");
    ASSERT_TRUE(s.wait_expression("!Inc")) << s.screen();
    s.enter("ap !inc to [ 1 ]");
    s.key("F1");
    EXPECT_TRUE(s.wait_expression("2")) << s.screen();
    s.key("F3");
    const std::string deep(72, 'd');    // @ddd.../Inc.pre: 80 characters
    std::filesystem::create_directory(s.dir() + "/" + deep);
    s.command_reports("lib 6 " + deep + "/", "Preprocessed-Lib is");
    s.enter(INC);
    s.command_reports("prep inc", "Wrote " + deep.substr(0, 20));
    EXPECT_TRUE(s.wait_expression(INC_SHOWN)) << s.screen();
    EXPECT_TRUE(std::filesystem::is_regular_file(s.dir() + "/" + deep + "/Inc.pre"));
}

}  // namespace
