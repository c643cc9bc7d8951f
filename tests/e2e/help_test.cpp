// The help viewer in a real terminal: F4 and the command helP, a page of li - 3 lines with its
// prompt, keywords that are unknown or only a prefix, escaped circumflexes, damaged help files,
// a missing help file, and the news shown once at start with the init file rewritten.
#include <gtest/gtest.h>

#include <filesystem>

#include "session_fixture.h"

namespace {

const std::string PAGE_PROMPT = "Hit <SPACE> to continue or <CR> to break";
const std::string KEYWORD_PROMPT = "Enter a new Help Keyword or hit <CR> to break:";

// A help file: a long section of 40 numbered lines and a few small ones.
std::string help_file()
{
    // The text after the keyword on a circumflex line is not shown as help, which the first test
    // checks by looking for "first line is ignored".
    std::string text = "# 0\n^long first line is ignored\n";
    for (int i = 1; i <= 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    // In the file, an escaped circumflex, an escaped backslash, an escaped backslash before a bare
    // circumflex, and one before an escaped circumflex. The last two must look alike on the
    // screen. "still here" on the next line proves that the bare circumflex inside a line did not
    // end the section.
    text += "^escapes\nprice \\^ 5 and a \\\\ backslash, \\\\^ and \\\\\\^ both\nstill here\n";
    text += "^" + std::string(70, 'w') + "\nover-long keyword\n";
    // Holds a raw bell and the terminal sequence that clears the screen; the viewer has to print a
    // question mark for each control byte instead of sending it on.
    text += "^bytes\nbell\x07 escape\x1b[2J end\r\n";
    // The closing circumflex has no keyword after it, so the file ends right where a new section
    // would begin.
    text += "^last\nruns to the end of the file\n^";
    return text;
}

// Drives the viewer from one keyword prompt to the next. Both methods first wait for that prompt,
// so a section longer than a page must be paged through or broken off before either is called.
struct Help : e2e::EditorSession {
    using e2e::EditorSession::EditorSession;
    // At the keyword prompt: asks for keyword.
    void ask(const std::string &keyword)
    {
        EXPECT_TRUE(wait_text(KEYWORD_PROMPT)) << screen();
        type(keyword);
        key("Enter");
        // Compares at most 40 characters and no closing quote, so the 59-letter keyword passes
        // even if the viewer shows it shortened.
        EXPECT_TRUE(wait_text("Searching for \"" + keyword.substr(0, 40))) << screen();
    }
    void leave()
    {
        EXPECT_TRUE(wait_text(KEYWORD_PROMPT)) << screen();
        key("Enter");
        // A prefix test: the editor's message line is back in row 0, whatever message may follow
        // the label.
        EXPECT_TRUE(wait([&] { return row(0).rfind("Message :", 0) == 0; })) << screen();
    }
};

e2e::Options with_help()
{
    e2e::Options opt;
    opt.env = "FHELPFILE=h.hlp";
    opt.files = {{"h.hlp", help_file()}};
    return opt;
}

TEST(HelpViewer, APageHoldsTwentyOneLinesOnTwentyFourRows)
{
    // The 40 lines split into 21 and 19: row 0 holds the search line, rows 1 to 21 the text and
    // row 23 the prompt, so one Space reaches the end of the section.
    Help s(with_help());
    s.key("F8");
    s.type("help long");
    s.key("Enter");
    EXPECT_TRUE(s.wait_text(PAGE_PROMPT)) << s.screen();
    EXPECT_EQ(s.row(0), "Searching for \"long\"");
    EXPECT_EQ(s.row(1), "line 1");
    EXPECT_EQ(s.row(21), "line 21");
    EXPECT_EQ(s.row(23), PAGE_PROMPT);
    EXPECT_EQ(s.screen().find("first line is ignored"), std::string::npos);
    s.key("Space");
    EXPECT_TRUE(s.wait_text("line 40")) << s.screen();
    EXPECT_TRUE(s.wait_text(KEYWORD_PROMPT)) << s.screen();
    EXPECT_EQ(s.screen().find(PAGE_PROMPT), std::string::npos) << "the prompt line is reused";
    s.ask("long");
    EXPECT_TRUE(s.wait_text(PAGE_PROMPT)) << s.screen();
    s.key("Enter");
    EXPECT_TRUE(s.wait_text(KEYWORD_PROMPT)) << "return breaks the section off: " << s.screen();
    EXPECT_EQ(s.screen().find("line 22"), std::string::npos);
    s.leave();
}

TEST(HelpViewer, KeywordsMustMatchWholeAndEscapesShowTheirCharacter)
{
    Help s(with_help());
    // The test's help file has no section "help", so F4 fails and leaves the viewer at the keyword
    // prompt that ask() needs.
    s.key("F4");
    EXPECT_TRUE(s.wait_text("There's no help available for \"help\"")) << s.screen();
    // A shorter prefix, a longer word, a different case, and a prefix of the 70-letter keyword.
    for (const char *missing : {"lon", "longer", "Long", "wwww"}) {
        s.ask(missing);
        EXPECT_TRUE(s.wait_text("There's no help available for \"" + std::string(missing) + "\""))
            << s.screen();
    }
    s.ask(std::string(59, 'w'));
    EXPECT_TRUE(s.wait_text("There's no help available for")) << "an over-long section word matches nothing";
    s.ask("escapes");
    EXPECT_TRUE(s.wait_text("price ^ 5 and a \\ backslash, \\^ and \\^ both")) << s.screen();
    EXPECT_NE(s.screen().find("still here"), std::string::npos) << s.screen();
    s.ask("bytes");
    EXPECT_TRUE(s.wait_text("bell? escape?[2J end")) << s.screen();
    EXPECT_EQ(s.row(0).rfind("Searching for \"bytes\"", 0), 0u) << "nothing cleared the screen";
    s.ask("last");
    EXPECT_TRUE(s.wait_text("runs to the end of the file")) << s.screen();
    s.leave();
}

TEST(HelpViewer, F4AndHelpShowTheSystemsOwnHelp)
{
    // Without options the real help text is used, so the phrases expected below have to change
    // along with it.
    Help s;
    s.key("F4");
    EXPECT_TRUE(s.wait_text("Searching for \"help\"")) << s.screen();
    EXPECT_TRUE(s.wait_text(PAGE_PROMPT)) << s.screen();
    EXPECT_NE(s.screen().find("THE SCREEN"), std::string::npos) << s.screen();
    s.key("Enter");
    s.ask("reduce");
    EXPECT_TRUE(s.wait_text("The command rEDUCE")) << s.screen();
    s.ask("plus");
    EXPECT_TRUE(s.wait_text("Example: plus(1, 2)")) << s.screen();
    s.leave();
    EXPECT_EQ(s.row(3), "#") << "the expression is drawn again";
    s.key("F8");
    s.type("help");
    s.key("Enter");
    EXPECT_TRUE(s.wait_text("Searching for \"help\"")) << s.screen();
}

TEST(HelpViewer, AMissingHelpFileIsReportedOnTheEditorScreen)
{
    if (std::filesystem::exists("/usr/local/share/doc/velmor/cvelmor.hlp"))
        GTEST_SKIP() << "an installed help file would be found";
    // A copy of the program with no help file beside it.
    std::string lone = std::string(VELMOR_TEST_TMP) + "/lone";
    // The directory has a fixed name and may still hold the copy of an earlier run, hence the
    // overwriting below.
    std::filesystem::create_directories(lone);
    std::filesystem::copy_file(VELMOR_BIN, lone + "/velmor",
                               std::filesystem::copy_options::overwrite_existing);
    e2e::Options opt;
    opt.env = "FHELPFILE=gone.hlp";
    e2e::Session raw(opt, lone + "/velmor");
    // The ruler in row 2 shows that the editor has drawn its frame; a key sent earlier could
    // arrive before it is ready.
    ASSERT_TRUE(raw.wait([&] { return raw.row(2).substr(0, 10) == "---------+"; })) << raw.screen();
    raw.key("F4");
    EXPECT_TRUE(raw.wait_text("Can't find the Helpfile \"gone.hlp\", check your FHELPFILE environment "
                              "variable."))
        << raw.screen();
    EXPECT_EQ(raw.row(0).substr(0, 9), "Message :") << "the editor's screen stays";
}

TEST(HelpViewer, NewsAreShownOnceAndTheInitFileKeepsTheirStamp)
{
    e2e::Options opt;
    opt.env = "FHELPFILE=news.hlp";
    opt.files = {{"news.hlp", "# 5\n^news\nBig news today\n"}};
    std::string init;
    {
        e2e::Session s(opt);
        EXPECT_TRUE(s.wait_text("Big news today")) << s.screen();
        EXPECT_TRUE(s.wait_text(KEYWORD_PROMPT)) << s.screen();
        // Read while the news is still waiting at its prompt: the stamp 5 from "# 5" must be in
        // the init file before the user answers.
        init = read_file(s.dir() + "/red.init");
        EXPECT_NE(init.find("\nlast_date       5\n"), std::string::npos) << init;
        s.key("Enter");
        EXPECT_TRUE(s.wait([&] { return s.row(2).substr(0, 10) == "---------+"; })) << s.screen();
    }
    // The second start gets the file the first one wrote, so last_date 5 meets stamp 5 and the
    // news stays away.
    opt.files.push_back({"red.init", init});
    e2e::Session again(opt);
    // No key is sent here. In the first session the frame came only after Enter had left the news,
    // so reaching it unaided already shows that nothing was waiting.
    EXPECT_TRUE(again.wait([&] { return again.row(2).substr(0, 10) == "---------+"; })) << again.screen();
    EXPECT_EQ(again.screen().find("Big news"), std::string::npos) << again.screen();
}

// Help files without sections, without a stamp, of binary bytes or ending in a circumflex: the
// viewer says there is no help and the editor goes on.
TEST(HelpViewer, DamagedHelpFilesGiveNoHelpAndNoHarm)
{
    // The length 8 is needed because the bytes begin with a zero; without it the string would end
    // there and repeat the empty case.
    const std::string files[] = {"", "no stamp and no sections\n", std::string("\x00\x01\xff\x1b[2J^", 8),
                                 "\n^\n^^^"};
    for (const std::string &text : files) {
        e2e::Options opt;
        opt.env = "FHELPFILE=bad.hlp";
        opt.files = {{"bad.hlp", text}, {"red.init", ""}};
        Help s(opt);
        s.key("F4");
        EXPECT_TRUE(s.wait_text("There's no help available for \"help\"")) << s.screen();
        s.leave();
        EXPECT_EQ(s.row(3), "#") << s.screen();
    }
}

}  // namespace
