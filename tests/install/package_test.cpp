// The Debian package that cpack builds from the build tree: its name and control fields, its
// programs run from a root it is unpacked into with dpkg-deb -x, and lintian's verdict where
// lintian is installed.
#include <gtest/gtest.h>

#include "support/installed.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using velmor_test::RunResult;
using velmor_test::read_file;
using velmor_test::run_program;

RunResult shell(const fs::path &dir, const std::string &command)
{
    return run_program("/bin/sh", "sh", dir, {"-c", command});
}

bool have(const char *program)
{
    return std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) == 0;
}

// The version the build gives velmor: the package's version.
std::string velmor_version()
{
    std::string cache = read_file(fs::path(VELMOR_BUILD_DIR) / "CMakeCache.txt");
    std::string key = "CMAKE_PROJECT_VERSION:STATIC=";
    size_t at = cache.find(key);
    if (at == std::string::npos)
        return "";
    at += key.size();
    return cache.substr(at, cache.find('\n', at) - at);
}

// One test, since ctest runs each test in a process of its own and the package is built once.
TEST(Package, BuildsUnpacksRunsAndPassesLintian)
{
    if (!have("dpkg-deb") || !have("dpkg-shlibdeps"))
        GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps (dpkg-dev) is missing: no Debian package";
    fs::path dir = velmor_test::scratch_dir(velmor_test::test_name());
    RunResult r = run_program(CPACK_COMMAND, "cpack", dir,
                              {"-G", "DEB", "--config",
                               std::string(VELMOR_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                               (dir / "out").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::string arch = shell(dir, "dpkg --print-architecture").out;
    arch.erase(arch.find_last_not_of('\n') + 1);
    fs::path deb = dir / "out" / ("velmor_" + velmor_version() + "_" + arch + ".deb");
    ASSERT_TRUE(fs::exists(deb)) << deb << r.out;
    ASSERT_EQ(shell(dir, "dpkg-deb -x '" + deb.string() + "' root").status, 0);

    // the control fields: dependencies from shlibdeps, a long description
    r = shell(dir, "dpkg-deb -f '" + deb.string() + "' Package Depends Description");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Package: velmor\n"), std::string::npos) << r.out;
    for (const char *library : {"libc6", "libstdc++6", "libtinfo6"})
        EXPECT_NE(r.out.find(library), std::string::npos) << "Depends: " << r.out;
    EXPECT_NE(r.out.find("\n velmor-run runs programs written as text"), std::string::npos)
        << "the long description: " << r.out;

    // the unpacked programs
    fs::path root = dir / "root";
    fs::path bin = root / "usr/bin";
    fs::path examples = root / "usr/share/doc/velmor/examples";
    r = run_program((bin / "velmor").string(), "velmor", dir, {"-h"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("usage: velmor [options] {<files>}"), std::string::npos) << r.out;
    r = run_program((bin / "velmor-run").string(), "velmor-run", dir,
                    {(examples / "fac.vel").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, read_file(examples / "fac.out"));
    r = run_program((bin / "gatekeep").string(), "gatekeep", dir, {"-L", "file"});
    EXPECT_EQ(r.status, 3) << "a refused option";
    EXPECT_NE(r.err.find("-L"), std::string::npos) << r.err;
    for (const char *file : {"usr/share/doc/velmor/copyright", "usr/share/doc/velmor/changelog.gz",
                             "usr/share/doc/velmor/cvelmor.hlp", "usr/share/man/man1/velmor.1.gz",
                             "usr/share/vim/vimfiles/syntax/velmor.vim",
                             "usr/share/bash-completion/completions/velmor-run"})
        EXPECT_TRUE(fs::exists(root / file)) << file;

    if (!have("lintian")) {
        std::cout << "lintian is not installed: the package is not checked\n";
        return;
    }
    r = shell(dir, "lintian --fail-on error '" + deb.string() + "'");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("E: "), std::string::npos) << r.out;
}

}  // namespace
