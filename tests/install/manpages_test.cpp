// The manual pages render without a warning, through man -l (groff when man is missing), and
// each has the sections a reader looks for.
#include <gtest/gtest.h>

#include "control/velmor_process.h"

#include <string>

using namespace velmor_test;

namespace {

TEST(ManPages, RenderWithoutWarningsAndWithTheUsualSections)
{
    auto dir = scratch_dir(test_name());
    for (const char *page : {"velmor.1", "velmor-run.1", "gatekeep.1"}) {
        SCOPED_TRACE(page);
        std::string path = std::string(VELMOR_SOURCE_DIR) + "/man/" + page;
        std::string script =
            "if command -v man >/dev/null; then MANWIDTH=80 man --warnings -E UTF-8 -l \"$1\"; "
            "else groff -man -Tutf8 -ww \"$1\"; fi";
        RunResult r = run_program("/bin/sh", "sh", dir, {"-c", script, "sh", path});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "") << "warnings while rendering";
        for (const char *section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT",
                                    "FILES", "EXIT STATUS", "EXAMPLES", "SEE ALSO"})
            EXPECT_NE(r.out.find(std::string("\n") + section + "\n"), std::string::npos) << section;
    }
}

}  // namespace
