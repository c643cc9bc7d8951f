// Batch runs of the built velmor that users get wrong: damaged init files whose values the
// reduction unit cannot work with. The run must still reduce the file with sound values.
#include <gtest/gtest.h>

#include "control/velmor_process.h"

#include <string>

using namespace velmor_test;

namespace {

// The fifteen parameter lines of an init file, with the number base given.
std::string parameter_lines(const std::string &base)
{
    return "redcount        999999\ndiv_precision   5\nmult_precision  -1\ntruncation      5\n"
           "heapdes         200\nheapsize        250000\nqstacksize      10000\n"
           "mstacksize      10000\nistacksize      10000\nformated        0\n"
           "base            " + base + "\nbeta_count      0\ndebug_info      0\n"
           "add_par1        0\nadd_par2        0\n";
}

TEST(BatchLimits, InitFileBaseOutOfRangeKeepsTheDefaultBase)
{
    auto dir = scratch_dir(test_name());
    std::filesystem::copy_file(std::filesystem::path(VELMOR_SOURCE_DIR) / "examples" / "sum.ed",
                               dir / "sum.ed");
    for (const char *base : {"0", "1", "9", "65536", "-10000"}) {
        SCOPED_TRACE(base);
        write_file(dir / "red.init", parameter_lines(base));
        std::filesystem::remove(dir / "out.ed");
        RunResult r = run_velmor(dir, {"-o", "out", "sum"});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("Performed 53 reduction steps \n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Wrote 1 expression  to out.ed\n"), std::string::npos) << r.out;
    }
}

TEST(BatchLimits, OutputFileWithTheLongestNameIsWritten)
{
    auto dir = scratch_dir(test_name());
    std::filesystem::copy_file(std::filesystem::path(VELMOR_SOURCE_DIR) / "examples" / "sum.ed",
                               dir / "sum.ed");
    for (size_t length : {200, 250, 252}) {
        std::string name(length, 'b');  // with ".ed" up to the 255 characters a name may have
        SCOPED_TRACE(length);
        RunResult r = run_velmor(dir, {"-o", name, "sum"});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("Wrote 1 expression  to " + name + ".ed\n"), std::string::npos)
            << r.out;
        EXPECT_NE(read_file(dir / (name + ".ed")).find("\n1\n2.3\ne\n"), std::string::npos);
        r = run_velmor(dir, {"-c", name + ".ed", "sum"});
        EXPECT_NE(r.out.find("Expressions in " + name + ".ed and sum are not identical"),
                  std::string::npos) << "the saved file loads back: " << r.out;
    }
    size_t entries = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 6u) << "sum.ed, three outputs and the two captured streams, no leftovers";
}


// A refusal before the reduction is written once, and the run ends as failed.
TEST(BatchLimits, AnExpressionTooBigForTheStacksIsReportedOnce)
{
    auto dir = scratch_dir(test_name());
    std::filesystem::copy_file(std::filesystem::path(VELMOR_SOURCE_DIR) / "examples" / "sum.ed",
                               dir / "sum.ed");
    std::string lines = parameter_lines("10000");
    lines.replace(lines.find("qstacksize      10000"), 21, "qstacksize      10");
    write_file(dir / "red.init", lines + "memceiling      0\n");    // stacks that never grow
    RunResult r = run_velmor(dir, {"-o", "out", "sum"});
    EXPECT_EQ(r.status, 3) << r.out;
    const std::string refusal = "Expression is too big for velmor (qstacksize) !\n";
    size_t first = r.out.find(refusal);
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(refusal, first + 1), std::string::npos) << r.out;
}

}  // namespace
