// velmor-run on program texts that once strained the parser: long literal lists, deep nesting
// and the kept slow texts, with the place of every refusal as FILE:LINE:COLUMN on standard error.
#include <gtest/gtest.h>

#include "control/velmor_process.h"

#include <string>

using namespace velmor_test;

namespace {

// Made absolute from the source directory because run_text starts velmor-run inside the scratch
// directory. The program names a file in its messages as it was given, so the same string serves
// as argument and as expected text.
const std::string INPUTS = std::string(VELMOR_SOURCE_DIR) + "/tests/control/inputs/";
const std::string LEFT_OVER = "Too many characters or missing '[', '{' or '=' ?\n";

// Builds the list 0 to n-1, one number a line: numbers(3) gives "< 0,\n  1,\n  2 >". Any n below 2
// still gives "< 0 >".
std::string numbers(int n)
{
    std::string text = "< 0";
    for (int i = 1; i < n; ++i)
        text += ",\n  " + std::to_string(i);
    return text + " >";
}

TEST(TextRunParse, ListsOfTensOfThousandsOfNumbersRead)
{
    auto dir = scratch_dir(test_name());
    write_file(dir / "big.init", "redcount        999999\ndiv_precision   5\nmult_precision  -1\n"
                                 "truncation      5\nheapdes         400000\n"
                                 "heapsize        8000000\nqstacksize      1000000\n"
                                 "mstacksize      10000\nistacksize      10000\n");
    // Next to big.init the qstacksize is 10000 instead of 1000000, and memceiling 0 keeps the
    // stacks from growing, so a long list has to hit that limit.
    write_file(dir / "fixed.init", "redcount        999999\ndiv_precision   5\nmult_precision  -1\n"
                                   "truncation      5\nheapdes         400000\n"
                                   "heapsize        8000000\nqstacksize      10000\n"
                                   "mstacksize      10000\nistacksize      10000\nformated        0\n"
                                   "base            10000\nbeta_count      0\ndebug_info      0\n"
                                   "add_par1        0\nadd_par2        0\nmemceiling      0\n");
    for (int n : {40000, 60000}) {
        // lselect counts from 1, so asking for element n answers the last number, n-1: 39999 for
        // 40000. A right answer shows that the list was read to its end.
        write_file(dir / "list.txt", "lselect(" + std::to_string(n) + ", " + numbers(n) + ")");
        RunResult r = run_text(dir, {"-i", "big.init", "list.txt"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, std::to_string(n - 1) + "\n");
        // Without -i, and with no red.init in the scratch directory, the built-in sizes apply.
        r = run_text(dir, {"list.txt"});
        EXPECT_EQ(r.status, 0) << "the stacks grow from their default sizes: " << r.err;
        EXPECT_EQ(r.out, std::to_string(n - 1) + "\n");
        r = run_text(dir, {"-i", "fixed.init", "list.txt"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "list.txt:1:1: Expression is too big for velmor (qstacksize) !\n")
            << "the unit's own limit, named";
    }
}

TEST(TextRunParse, RefusalsSayWhereOnStandardError)
{
    auto dir = scratch_dir(test_name());
    std::string nested;
    // Each line opens one more parenthesis at column 1 and has its operand 1 at column 3. The
    // refusal is expected at 4000:3, the operand inside the 4000th open parenthesis, not at the
    // end of the text.
    for (int i = 0; i < 4001; ++i)
        nested += "( 1 +\n";
    write_file(dir / "nested.txt", nested + "1");
    struct Case {
        std::string file;
        std::string err;
    } cases[] = {
        {"nested.txt", "nested.txt:4000:3: Nested deeper than 4000 levels\n"},
        {INPUTS + "slow-parse-list.vel", INPUTS + "slow-parse-list.vel:1:8193: " + LEFT_OVER},
        {INPUTS + "slow-parse-calls.vel", INPUTS + "slow-parse-calls.vel:1:5121: " + LEFT_OVER},
    };
    for (const Case &c : cases) {
        RunResult r = run_text(dir, {c.file});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST(TextRunParse, TheSlowValidProgramReducesAsBefore)
{
    auto dir = scratch_dir(test_name());
    RunResult r = run_text(dir, {INPUTS + "slow-parse-valid.vel"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 40), "fdelete( <> , < vect< 99999999 > , tvect");
    // The normal form defers long parts under labels; this looks for the start of the part printed
    // under the second label.
    EXPECT_NE(r.out.find("?_002:\n\n520081558094189865394072"), std::string::npos) << r.out;
}

TEST(TextRunParse, ClassNamesReadBackAsShown)
{
    auto dir = scratch_dir(test_name());
    for (const char *shape : {"1", "vect< 1 >", "tvect< 1 >", "mat < 1 >."}) {
        RunResult shown = run_text(dir, {"-x", "-e", std::string("class(") + shape + ")"});
        // A failed run leaves no usable output, and that output is the program text of the next
        // run, so the test stops here.
        ASSERT_EQ(shown.status, 0) << shape << ": " << shown.err;
        RunResult again = run_text(dir, {"-x", "-e", shown.out});
        EXPECT_EQ(again.out, shown.out) << shape << ": " << again.err;
    }
    // A class name followed by its list in angle brackets must still be read as a vector, not as a
    // bare name with a list behind it.
    RunResult r = run_text(dir, {"-x", "-e", "< vect< 2 >, tvect< 3 > >"});
    EXPECT_EQ(r.out, "< vect< 2 > , tvect< 3 > >\n") << "vect still opens a vector";
}

} // namespace
