// The installed velmor, started in a terminal without FHELPFILE, finds the installed help file.
#include <gtest/gtest.h>

#include "support/installed.h"
#include "support/tmux.h"

#include <string>

namespace {

namespace fs = std::filesystem;

TEST(Install, InstalledVelmorFindsItsHelp)
{
    fs::path dir = velmor_test::scratch_dir(velmor_test::test_name());
    fs::path prefix = velmor_test::install_prefix(dir);
    ASSERT_TRUE(fs::exists(prefix / "share/doc/velmor/cvelmor.hlp"));
    // env takes FHELPFILE out of the environment the session would otherwise give velmor.
    e2e::Options opt;
    opt.args = "-u FHELPFILE " + (prefix / "bin/velmor").string();
    e2e::Session s(opt, "/usr/bin/env");
    // A fresh start shows the news of the file it found, then the expression.
    ASSERT_TRUE(s.wait_text("News of velmor")) << s.screen();
    s.key("Enter");
    ASSERT_TRUE(s.wait_text("#")) << s.screen();
    s.key("F4");
    EXPECT_TRUE(s.wait_text("a structure editor coupled to a reduction unit")) << s.screen();
    EXPECT_EQ(s.screen().find("Can't find the Helpfile"), std::string::npos) << s.screen();
}

}  // namespace
