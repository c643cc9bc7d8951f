// cmake --install into a temporary prefix gives working programs: the installed velmor-run
// reduces an installed example from another directory, the installed velmor reduces a file,
// gatekeep is there without the set-user-id bit, and the manual pages and the examples are in place.
#include <gtest/gtest.h>

#include "support/installed.h"

#include <sys/stat.h>

#include <string>

namespace {

namespace fs = std::filesystem;
using velmor_test::RunResult;
using velmor_test::read_file;
using velmor_test::run_program;
using velmor_test::install_prefix;

TEST(Install, ProgramsManualPagesAndExamplesWorkFromAnotherDirectory)
{
    fs::path dir = velmor_test::scratch_dir(velmor_test::test_name());
    fs::path prefix = install_prefix(dir);
    fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);

    for (const char *program : {"velmor", "velmor-run", "gatekeep"}) {
        SCOPED_TRACE(program);
        struct stat sb {};
        ASSERT_EQ(stat((prefix / "bin" / program).c_str(), &sb), 0);
        EXPECT_NE(sb.st_mode & S_IXUSR, 0u);
        EXPECT_EQ(sb.st_mode & S_ISUID, 0u) << "the administrator sets the set-user-id bit";
    }
    for (const char *page : {"velmor.1", "velmor-run.1", "gatekeep.1"})
        EXPECT_TRUE(fs::exists(prefix / "share/man/man1" / page)) << page;
    fs::path examples = prefix / "share/doc/velmor/examples";
    EXPECT_TRUE(fs::exists(prefix / "share/doc/velmor/README.md"));

    RunResult r = run_program((prefix / "bin/velmor-run").string(), "velmor-run", elsewhere,
                              {(examples / "fac.vel").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, read_file(examples / "fac.out"));

    r = run_program((prefix / "bin/velmor").string(), "velmor", elsewhere,
                    {"-o", "result", (examples / "sum.ed").string()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Performed 53 reduction steps"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(elsewhere / "result.ed"));
}

}  // namespace
