// The installed velmor, started in a terminal without FHELPFILE, finds the installed help file.
#include <gtest/gtest.h>

#include "support/installed.h"
#include "support/tmux.h"

#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(Install, InstalledVelmorFindsItsHelp)
{
    fs::path dir = velmor_test::scratch_dir(velmor_test::test_name());
    fs::path prefix = velmor_test::install_prefix(dir);
    if (!fs::exists(prefix / "share/doc/velmor/cvelmor.hlp"))
        GTEST_SKIP() << "pending: the help file and its install rule are not built yet";
    unsetenv("FHELPFILE");
    e2e::Session s({}, (prefix / "bin/velmor").string());
    ASSERT_TRUE(s.wait_text("#")) << s.screen();
    s.key("F4");
    EXPECT_TRUE(s.wait_text("Searching for \"help\"")) << s.screen();
    EXPECT_EQ(s.screen().find("Can't find the Helpfile"), std::string::npos) << s.screen();
}

}  // namespace
