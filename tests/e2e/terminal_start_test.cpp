// The interactive start in a real terminal (tmux, TERM=xterm): the version message on the
// drawn screen, the end by the stop key with status 0, the news that a newer help file
// brings, recorded in the init file before the editor takes the screen, and the report of a
// file that could not be loaded: the load's message stands beside the version message, or
// as a line of its own when the start fails.
#include <gtest/gtest.h>

#include <string>

#include "support/tmux.h"

namespace {

TEST(TerminalStart, StopKeyRightAfterStartEndsWithStatus0)
{
    e2e::Session s;
    EXPECT_TRUE(s.wait_text("Message : QRM 2.3 Function- Version")) << s.screen();
    s.key("C-z");
    EXPECT_TRUE(s.wait_end()) << s.screen();
    EXPECT_EQ(s.status(), "0") << s.screen();
}

// xterm's entry has no ic, which the editor does without: the user's shell shows nothing of it
// unless terminal diagnostics are asked for.
TEST(TerminalStart, AMissingOptionalCapabilityIsReportedOnlyWhenAsked)
{
    for (const char *env : {"", "VELMOR_TERMDIAG=1"}) {
        SCOPED_TRACE(env);
        e2e::Options opt;
        opt.env = env;
        e2e::Session s(opt);
        EXPECT_TRUE(s.wait_text("Message : QRM 2.3 Function- Version")) << s.screen();
        s.key("C-z");
        ASSERT_TRUE(s.wait_end()) << s.screen();
        bool reported = s.screen().find("no ic capability (1)") != std::string::npos;
        EXPECT_EQ(reported, *env != '\0') << s.screen();
    }
}

TEST(TerminalStart, TheLoadOfTheFileArgumentIsReportedWhereItCanBeRead)
{
    e2e::Options opt;
    opt.files = {{"one.ed", "02001e03\n1\n2.3\ne\n"}};
    opt.args = "one.ed";
    e2e::Session loaded(opt);
    EXPECT_TRUE(loaded.wait_text("Message : QRM 2.3 Function- Version")) << loaded.screen();
    loaded.key("F3");
    EXPECT_TRUE(loaded.wait_row(0, "Message : 1 expression  read from one.ed")) << loaded.screen();

    opt.args = "missing";
    e2e::Session failed(opt);
    EXPECT_TRUE(failed.wait_end()) << failed.screen();
    EXPECT_EQ(failed.status(), "1");
    EXPECT_TRUE(failed.wait_text("Please wait\nCan't open file missing.ed\nCan't call editor\n"))
        << failed.screen();
}

TEST(TerminalStart, NewsOfANewerHelpFileAreRecordedBeforeEditing)
{
    e2e::Options opt;
    opt.env = "FHELPFILE=help.txt";
    opt.files = {{"help.txt", "# 77\n^news\nsomething new\n"}};
    e2e::Session s(opt);
    std::string init;
    EXPECT_TRUE(s.wait([&] {
        init = read_file(s.dir() + "/red.init");
        return init.find("key definitions :") != std::string::npos;
    }));
    EXPECT_NE(init.find("\nlast_date       77\nQRM 2.3 Function- Version\n"), std::string::npos)
        << "init file:\n" << init << "\nscreen:\n" << s.screen();
}

}  // namespace
