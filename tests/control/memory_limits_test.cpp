// Memory and structure limits as velmor-run users meet them: the heap grows past its starting
// size under the memory ceiling, compactions are mentioned once and only with -v, and a result
// beyond a length field is refused with a message and status 3.
#include <gtest/gtest.h>

#include "control/saved_text.h"
#include "control/velmor_process.h"

#include <string>

using namespace velmor_test;

namespace {

const std::string DOUBLING = "def D [ N, X ] = if ( N eq 0 ) then ldim(X) else D [ ( N - 1 ), lunite(X, X) ] ";

// A string of 2 N characters built by uniting at its end, and its length.
std::string string_of(int n)
{
    return "def B [ N, S ] = if ( N eq 0 ) then ldim(S) else B [ ( N - 1 ), lunite(S, 'ab`) ] in B [ " +
           std::to_string(n) + ", '` ]";
}

// The default init file with stacks of the given size and the memory ceiling's line, if any.
std::string init_file(int stacks, const std::string &ceiling_line = "")
{
    std::string s = std::to_string(stacks);
    return "redcount        999999\ndiv_precision   5\nmult_precision  -1\ntruncation      5\n"
           "heapdes         200\nheapsize        250000\nqstacksize      " + s + "\nmstacksize      " + s +
           "\nistacksize      " + s + "\nformated        0\nbase            10000\nbeta_count      0\n"
           "debug_info      0\nadd_par1        0\nadd_par2        0\n" + ceiling_line;
}

size_t count_of(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(MemoryLimits, TheHeapGrowsUnderTheCeilingAndCompactionsAreMentionedOnlyWithV)
{
    auto dir = scratch_dir(test_name());
    // 60000 characters need about 1 MB, four times the starting heap.
    RunResult quiet = run_text(dir, {"-e", string_of(30000)});
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "60000\n");
    EXPECT_EQ(quiet.err, "");
    RunResult verbose = run_text(dir, {"-v", "-e", string_of(30000)});
    EXPECT_EQ(verbose.out, "60000\n");
    EXPECT_EQ(count_of(verbose.err, "velmor-run: heap compaction initiated.\n"), 1u) << verbose.err;
    // A ceiling of 0 keeps the heap at its starting size, as older versions had it.
    write_file(dir / "fixed.init", init_file(10000, "memceiling      0\n"));
    RunResult fixed = run_text(dir, {"-i", "fixed.init", "-e", string_of(30000)});
    EXPECT_NE(fixed.status, 0);
    EXPECT_NE(fixed.err.find("Heap out of Space"), std::string::npos) << fixed.err;
}

TEST(MemoryLimits, AResultBeyondALengthFieldIsRefusedWithItsMessage)
{
    auto dir = scratch_dir(test_name());
    write_file(dir / "deep.init", init_file(1000000));
    // Doubling a list of 2 fifteen times would make 65536 elements at the last step.
    RunResult r = run_text(dir, {"-i", "deep.init", "-e", DOUBLING + "in D [ 15, < 1, 2 > ]"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "-e:1:1: lunite: result over 65535 elements\n");
    EXPECT_EQ(r.out.rfind("ldim( lunite(", 0), 0u) << r.out.substr(0, 200);
    RunResult fits = run_text(dir, {"-i", "deep.init", "-e", DOUBLING + "in D [ 14, < 1, 2 > ]"});
    EXPECT_EQ(fits.status, 0) << fits.err;
    EXPECT_TRUE(fits.out == "32768\n") << fits.out.substr(0, 200);
}

TEST(MemoryLimits, TheBatchModesSayWhyAndEndWithStatus3)
{
    auto dir = scratch_dir(test_name());
    write_file(dir / "red.init", init_file(1000000));
    save_text(dir / "in.ed", DOUBLING + "in D [ 15, < 1, 2 > ]");
    RunResult r = run_velmor(dir, {"-o", "out", "in"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "velmor: lunite: result over 65535 elements\n");
    EXPECT_NE(r.out.find("Wrote 1 expression  to out.ed\n"), std::string::npos) << r.out.substr(0, 300);
    EXPECT_EQ(r.out.find("compaction"), std::string::npos);
}

// The stacks grow under the same ceiling: with 0 they keep their starting size, with a small
// ceiling a deep recursion stops at an eighth of it, with the default it runs.
TEST(MemoryLimits, TheStacksGrowUnderTheMemoryCeiling)
{
    auto dir = scratch_dir(test_name());
    const std::string deep = "def F [ N ] = if ( N le 1 ) then 1 else ( N + F [ ( N - 1 ) ] ) in F [ 100000 ]";
    write_file(dir / "fixed.init", init_file(1000, "memceiling      0\n"));
    write_file(dir / "small.init", init_file(1000, "memceiling      1\n"));
    write_file(dir / "grows.init", init_file(1000));
    for (const char *init : {"fixed.init", "small.init"}) {
        SCOPED_TRACE(init);
        RunResult r = run_text(dir, {"-i", init, "-e", deep});
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find("Stackoverflow on Stack"), std::string::npos) << r.err;
    }
    RunResult r = run_text(dir, {"-i", "grows.init", "-e", deep});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "5000050000\n");
}
