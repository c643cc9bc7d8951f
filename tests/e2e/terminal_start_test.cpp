// The interactive start in a real terminal (tmux, TERM=xterm): the version message on the
// drawn screen, the end by the stop key with status 0, and the news that a newer help file
// brings, recorded in the init file before the editor takes the screen.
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
