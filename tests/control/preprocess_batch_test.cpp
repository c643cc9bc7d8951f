// Preprocessed files from the shell: velmor-run -p writes the file (or, failing, leaves none and
// an older one as it was, with the reason on standard error), and later programs of velmor-run
// and velmor -o use it by its name `!Name`.
#include <gtest/gtest.h>

#include "control/velmor_process.h"

#include <sys/stat.h>

#include <string>

using namespace velmor_test;

namespace {

const std::string INC = "sub [ x ] in ( x + 1 )";
const std::string FREE = "sub [ x ] in ( x + y )";     // y is free: refused
const std::string REFUSAL = "preproc: preprocessed-expression files are not supported";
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

TEST(PreprocessBatch, FailuresWriteNothingAndSayWhy)
{
    auto dir = scratch_dir(test_name());
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;    // the start of standard error
    } cases[] = {
        {{"-p", "Abc.pre", "-e", FREE}, 1, "velmor-run: " + REFUSAL + "\n"},
        {{"-p", "missing/Abc.pre", "-e", INC}, 1, "velmor-run: Can't open missing/Abc.pre !\n"},
        {{"-p", "Abc.pre", "-e", "def F [ x ] = x, F [ y ] = y in F [ 1 ]"}, 1,
         "velmor-run: Double-defined function\n"},
        {{"-p", "Abc.pre", "-e", "( 1 +"}, 1, "-e: the program is incomplete"},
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
