// Preprocessed files from the shell: velmor-run -p writes the file (or, failing, leaves none and
// an older one as it was, with the reason on standard error), and later programs of velmor-run
// and velmor -o use it by its name `!Name`.
#include <gtest/gtest.h>

#include "control/saved_text.h"
#include "control/velmor_process.h"
#include "editor/params.h"
#include "terminal/session.h"

#include <sys/stat.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace velmor_test;

namespace {

const std::string INC = "sub [ x ] in ( x + 1 )";
const std::string FREE = "sub [ x ] in ( x + y )";     // y is free: refused
const std::string REFUSAL = "preproc : Expression contains free variables ";
const std::string OLD = "an older file of the name\n";

// No file of a run that did not finish in dir: neither name nor one written beside it.
bool no_leftovers(const std::filesystem::path &dir, const std::string &name)
{
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        std::string f = entry.path().filename().string();
        if (f == name || f.rfind(".velmor.", 0) == 0)
            return false;
    }
    return true;
}

// An init file as savepARMS writes it, the defaults with lib as the Preprocessed directory.
void write_init(const std::filesystem::path &file, const std::string &lib)
{
    std::string saved_init = initfile, saved_lib = editlib[FK_PREP];
    std::snprintf(initfile, sizeof initfile, "%s", file.c_str());
    std::snprintf(editlib[FK_PREP], sizeof editlib[FK_PREP], "%s", lib.c_str());
    EXPECT_EQ(saveparms(0), 1);
    std::snprintf(initfile, sizeof initfile, "%s", saved_init.c_str());
    std::snprintf(editlib[FK_PREP], sizeof editlib[FK_PREP], "%s", saved_lib.c_str());
}

TEST(PreprocessBatch, TheFileWrittenIsUsedByNameInTheBatchModes)
{
    auto dir = scratch_dir(test_name());
    mode_t mask = umask(027);
    RunResult r = run_text(dir, {"-p", "Abc.pre", "-e", INC});
    umask(mask);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    struct stat sb;
    ASSERT_EQ(stat((dir / "Abc.pre").c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mode & 07777, 0640u);
    EXPECT_TRUE(no_leftovers(dir, "")) << "nothing written beside the file is left";

    r = run_text(dir, {"-e", "ap !abc to [ 41 ]"});
    EXPECT_EQ(r.out, "42\n") << r.err;
    save_text(dir / "use.ed", "ap !abc to [ 41 ]");
    r = run_velmor(dir, {"-o", "out", "use"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(file_words(dir / "out.ed"),
              (std::vector<std::string>{"00341e07", "00320006", "1", "2.3", "e"}));

    r = run_text(dir, {"-p", "Abc.pre", "-e", "sub [ x ] in ( x * 2 )"});
    EXPECT_EQ(r.status, 0) << "a batch run replaces the file without a question: " << r.err;
    r = run_text(dir, {"-e", "ap !abc to [ 21 ]"});
    EXPECT_EQ(r.out, "42\n") << r.err;
}

// The at-sign name holds the whole file name and a name has at most 79 characters, so the
// directory here is a relative one.
TEST(PreprocessBatch, TheDirectoryOfPreprocessedFilesIsTheInitFiles)
{
    auto dir = scratch_dir(test_name());
    std::filesystem::create_directories(dir / "lib");
    std::filesystem::create_directories(dir / "work");
    write_init(dir / "lib.init", "../lib/");
    RunResult r = run_text(dir, {"-p", (dir / "lib" / "Inc.pre").string(), "-e", INC});
    ASSERT_EQ(r.status, 0) << r.err;
    r = run_text(dir / "work", {"-i", (dir / "lib.init").string(), "-e", "ap !inc to [ 41 ]"});
    EXPECT_EQ(r.out, "42\n") << r.err;
    r = run_text(dir / "work", {"-e", "ap !inc to [ 41 ]"});
    EXPECT_EQ(r.out, "ap @Inc.pre\nto [ 41 ]\n") << "without its directory the name stays";
}

TEST(PreprocessBatch, FailuresWriteNothingAndSayWhy)
{
    auto dir = scratch_dir(test_name());
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;    // the start of standard error
    } cases[] = {
        {{"-p", "Abc.pre", "-e", FREE}, 1, "-e:1:1: " + REFUSAL + "\n"},
        {{"-p", "missing/Abc.pre", "-e", INC}, 1, "-e:1:1: Can't open missing/Abc.pre !\n"},
        {{"-p", "Abc.pre", "-e", "def F [ x ] = x, F [ y ] = y in F [ 1 ]"}, 1,
         "-e:1:1: Double-defined function\n"},
        {{"-p", "Abc.pre", "-e", "( 1 +"}, 1, "-e:1:1: the program is incomplete"},
        {{"-e", INC, "-p"}, 2, "velmor-run: missing argument of -p\n"},
        {{"-p", "", "-e", INC}, 2, "velmor-run: -p needs a file name\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[1]);
        RunResult r = run_text(dir, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(no_leftovers(dir, "Abc.pre"));
    }
    write_file(dir / "Abc.pre", OLD);
    RunResult r = run_text(dir, {"-p", "Abc.pre", "-e", FREE});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_file(dir / "Abc.pre"), OLD) << "a failed run keeps the older file";
}

}  // namespace
