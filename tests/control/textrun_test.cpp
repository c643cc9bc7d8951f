// The built velmor-run as a script uses it: program texts from an argument, a file or standard
// input, the result alone on standard output, messages on standard error, and the exit statuses
// 0 (done), 3 (budget ran out), 1 (no parse, no file, fatal error) and 2 (wrong command line).
#include <gtest/gtest.h>

#include "control/velmor_process.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace velmor_test;

namespace {

// The recursive call stands inside the product, so each call leaves a multiplication pending. A
// run stopped early therefore shows a partial product such as "( 30 * ", which the budget test
// relies on.
const std::string FACTORIAL =
    "def F [ N ] = if ( N le 1 ) then 1\n"
    "              else ( N * F [ ( N - 1 ) ] )\n"
    "in F [ 30 ]\n";

// The init file lines with the given stack size for E, A and Hilf and the given step count.
std::string init_file(int qstacksize, int redcount = 999999)
{
    // The text has no memceiling line and ends in a newline, so a caller that wants stacks of
    // fixed size can append "memceiling      0\n" as a line of its own.
    return "redcount        " + std::to_string(redcount) +
           "\ndiv_precision   5\nmult_precision  -1\ntruncation      5\n"
           "heapdes         200\nheapsize        250000\nqstacksize      " +
           std::to_string(qstacksize) +
           "\nmstacksize      10000\nistacksize      10000\nformated        0\n"
           "base            10000\nbeta_count      0\ndebug_info      0\n"
           "add_par1        0\nadd_par2        0\n";
}

TEST(TextRun, ProgramFromArgumentFileOrStandardInput)
{
    auto dir = scratch_dir(test_name());
    write_file(dir / "fac.txt", FACTORIAL);
    // All 33 digits of 30! are compared, so a product cut to some precision would show up here.
    const std::string fac30 = "265252859812191058636308480000000\n";
    // input goes to standard input. It is empty where the program comes from a file or from -e, so
    // those cases can't pass by reading the text from the wrong place.
    struct Case {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"fac.txt"}, ""},
        {{"-"}, FACTORIAL},
        {{}, FACTORIAL},
        {{"-e", FACTORIAL}, ""},
    };
    for (const Case &c : cases) {
        // The case without arguments needs its own label, since args[0] doesn't exist there.
        SCOPED_TRACE(c.args.empty() ? "no argument" : c.args[0]);
        RunResult r = run_text(dir, c.args, c.input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, fac30);
        EXPECT_EQ(r.err, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "red.init")) << "the init file is only read";
}

TEST(TextRun, FailuresAndTheirStatuses)
{
    auto dir = scratch_dir(test_name());
    write_file(dir / "tiny.init", init_file(100));
    write_file(dir / "fixed.init", init_file(100) + "memceiling      0\n");    // stacks that never grow
    write_file(dir / "bad.txt", "let A = 10\nin ( A * A ) )\n");
    write_file(dir / "late.txt", "\n\n   ( 1 +\n  )  ) ");
    // The sum is no tail call, so up to 3000 additions wait on the stacks at once. The result is
    // 3000 * 3001 / 2 = 4501500.
    const std::string deep = "def F [ N ] = if ( N le 1 ) then 1 else ( N + F [ ( N - 1 ) ] ) "
                             "in F [ 3000 ]";
    write_file(dir / "deep.txt", "\n\n   " + deep);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;    // the whole of standard error
    } cases[] = {
        {{"-e", "( 1 + ) )"}, 1, "-e:1:9: Too many characters or missing '[', '{' or '=' ?\n"},
        {{"bad.txt"}, 1, "bad.txt:2:14: Too many characters or missing '[', '{' or '=' ?\n"},
        {{"late.txt"}, 1, "late.txt:4:6: Too many characters or missing '[', '{' or '=' ?\n"},
        {{"-i", "fixed.init", "deep.txt"}, 1, "deep.txt:3:4: IS_SPACE: Stackoverflow on Stack e\n"},
        {{"missing.txt"}, 1, "velmor-run: can't read missing.txt: No such file or directory\n"},
        {{"."}, 1, "velmor-run: can't read .: Is a directory\n"},
        {{"-i", "missing.init", "-e", "1"}, 1,
         "velmor-run: can't read missing.init: No such file or directory\n"},
        {{"-e", "  \n "}, 1, "-e:1:1: no program text\n"},
        {{"-e", "( 1 +"}, 1, "-e:1:1: the program is incomplete; # marks what is missing:\n( 1 + # )\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.back());
        RunResult r = run_text(dir, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "") << "nothing but a result goes to standard output";
    }
    // The same program that stops under fixed.init must finish here, once from stacks of 100 and
    // once from the default sizes, because neither run sets memceiling to 0.
    for (const std::vector<std::string> &args : {std::vector<std::string>{"-i", "tiny.init", "-e", deep},
                                                 std::vector<std::string>{"-e", deep}}) {
        RunResult r = run_text(dir, args);
        EXPECT_EQ(r.status, 0) << "the stacks grow from any starting size: " << r.err;
        EXPECT_EQ(r.out, "4501500\n");
    }
    // The product is carried along in A, so the recursive call is the last thing F does and the
    // stacks needn't grow with N.
    RunResult r = run_text(dir, {"-e", "def F [ N, A ] = if ( N eq 0 ) then A else F [ ( N - 1 ), ( N * A ) ] "
                                       "in F [ 10000, 1 ]"});
    EXPECT_EQ(r.status, 0) << "10000! by a tail call under the default stacks: " << r.err;
    // rfind with position 0 tests for a prefix. Comparing the first 20 digits is enough to
    // recognise 10000! without its full text here.
    EXPECT_EQ(r.out.rfind("28462596809170545189", 0), 0u) << r.out.substr(0, 100);

    // run_program sends standard output to a file, so a shell is needed to send it to /dev/full
    // instead, where each write fails for lack of space. The argument after the -c text becomes
    // $0, the path of velmor-run, and exec puts that program in the shell's place, so the status
    // is its own.
    r = run_program("/bin/sh", "sh", dir, {"-c", "exec \"$0\" -e '( 1 + 2 )' > /dev/full", VELMOR_RUN_BIN});
    EXPECT_EQ(r.status, 1) << "a result that cannot be written is no success";
    EXPECT_EQ(r.err, "velmor-run: can't write the result: No space left on device\n");
}

TEST(TextRun, BudgetRunsOutWithThePartialResultPrinted)
{
    auto dir = scratch_dir(test_name());
    // One step unfolds F [ 30 ] as far as the pending product. Status 3 tells a script that the
    // printed text is not the final result.
    RunResult r = run_text(dir, {"-s", "1", "-e", FACTORIAL});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.out.find("( 30 * "), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");

    // A long partial result in the normal form defers parts under labels; the explicit form
    // keeps it whole, so it can be run again to go on.
    r = run_text(dir, {"-s", "3", "-w", "30", "-e", FACTORIAL});
    EXPECT_NE(r.out.find("?_001:"), std::string::npos) << r.out;
    r = run_text(dir, {"-x", "-s", "3", "-w", "30", "-e", FACTORIAL});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out.find("?_"), std::string::npos) << r.out;
    // The partial result is fed back as a program, this time without a budget. It must carry the
    // definition of F with it, or the remaining calls could not go on to 30!.
    r = run_text(dir, {}, r.out);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "265252859812191058636308480000000\n");

}

// Without -s the program runs until it is done, whatever the init file's redcount, as a program
// run from the shell would; the step count of -v is that of the whole run.
TEST(TextRun, WithoutABudgetTheProgramRunsToTheEnd)
{
    auto dir = scratch_dir(test_name());
    // A tail call repeated 400000 times. It has to take more than 999999 steps in all, over two
    // for each call, so that the run passes even the larger redcount below.
    const std::string countdown = "def C [ N ] = if ( N eq 0 ) then 0 else C [ ( N - 1 ) ] in C [ 400000 ]";
    for (int redcount : {1, 999999}) {
        SCOPED_TRACE(redcount);
        // red.init is the init file that is read without -i. It is written anew for each redcount.
        write_file(dir / "red.init", init_file(10000, redcount));
        RunResult r = run_text(dir, {"-v", "-e", countdown});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "0\n");
        // The line of -v starts "velmor-run: " and then gives the step count. atoll skips the
        // blank after the colon and stops at the first character that is no digit.
        long long steps = std::atoll(r.err.substr(r.err.find(':') + 1).c_str());
        EXPECT_GT(steps, 999999) << r.err;
    }
    // The red.init of the last pass is still in place, so it is -s that ends this run after 1000
    // steps.
    RunResult r = run_text(dir, {"-s", "1000", "-e", countdown});
    EXPECT_EQ(r.status, 3) << "-s still sets a budget: " << r.out;
}

// The explicit form reads back to the same expression: printed again, it is the same text.
TEST(TextRun, ExplicitFormReadsBackToItself)
{
    auto dir = scratch_dir(test_name());
    // A list whose last element is a quoted name, or whose first is one, shows how constructors
    // print. "< '_ab`, 1 >" comes out as _kon_ _ab{1}, but a name with a blank, a star or a quote
    // in it keeps the list form, as it would not read back as one name. Reversing Leaf{ 0, 770 }
    // moves the name to the end, so that result is a plain list again.
    const struct {
        const char *program;
        // The expected first output, or nullptr where just the reading back is checked.
        const char *printed;
    } cases[] = {
        {"< '_` >", "_kon_ _{ }\n"},
        {"< '_`, 1 >", "_kon_ _{1}\n"},
        {"< '_ab`, 1 >", "_kon_ _ab{1}\n"},
        {"< '_Ab`, 1 >", "_kon_ Ab{1}\n"},
        {"< '_if`, 1 >", "_kon_ _if{1}\n"},
        {"< '_1`, 1 >", "_kon_ _1{1}\n"},
        {"< '_a b`, 1 >", "< '_a b` , 1 >\n"},
        {"< '_a*b`, 1 >", "< '_a*b` , 1 >\n"},
        {"< '_a'x`b`, 1 >", "< '_a'x`b` , 1 >\n"},
        {"reverse(< 1 , '_` >)", "_kon_ _{1}\n"},
        {"ap case when < N, N > guard true do N end to [ 1 ]", nullptr},
        {"ap case when < N, N > guard true do \\N end to [ 1 ]", nullptr},
        {"case when < N, M, N > guard ( N eq M ) do < N, \\N > end", nullptr},
        {"sub [ X ] in case when X guard true do X end", nullptr},
        {"reverse(Leaf{ 0, 770 })", "< 770 , 0 , '_Leaf` >\n"},
        {"( 43.42 / ~8367225215391538084.18780 )", "0\n"},
        {"ap case when B guard ( \\B + B ) do < B, \\B > end to [ 1 ]", nullptr},
        {"ap case when B guard ap case when nil guard true do \\B end to [ 5 ] do nil end to [ 1 ]",
         nullptr},
    };
    for (const auto &c : cases) {
        RunResult first = run_text(dir, {"-x", "-e", c.program});
        EXPECT_EQ(first.status, 0) << c.program << "\n" << first.err;
        if (c.printed)
            EXPECT_EQ(first.out, c.printed) << c.program;
        // The first output goes in through standard input, byte for byte and with its newline.
        // Both runs use -x, so a difference can't come from a change of form.
        RunResult again = run_text(dir, {"-x"}, first.out);
        EXPECT_EQ(again.status, 0) << first.out << again.err;
        EXPECT_EQ(again.out, first.out) << c.program;
    }
}

TEST(TextRun, BracketListsAndTheirKinCarriedAsData)
{
    // Constructors the reduction only carries, inside a list, as an argument and through a
    // list primitive: each comes back whole and the printed result reads back to itself.
    auto dir = scratch_dir(test_name());
    // Carried doesn't mean untouched: the parts inside are still reduced, so plus(1, 2) in an
    // alloc binding or a case_c branch prints as 3 while the construct around it stays. Variables
    // typed in small letters print as capitals, x as X, and the expected layout includes line
    // breaks and indentation.
    const struct {
        const char *program;
        const char *printed;
    } cases[] = {
        {"< [ 2 ] >", "< [ 2 ] >\n"},
        {"< 1, [ 2, 5 ] >", "< 1 , [ 2 , 5 ] >\n"},
        {"lunite(< 1 >, < [ 2, 5 ] >)", "< 1 , [ 2 , 5 ] >\n"},
        {"reverse(< [ 2 ], [ 3, 4 ] >)", "< [ 3 , 4 ] , [ 2 ] >\n"},
        {"lselect(2, < 1, [ 2 ] >)", "[ 2 ]\n"},
        {"ap sub [ X ] in X to [ [ 2, 5 ] ]", "[ 2 , 5 ]\n"},
        {"ap sub [ X, Y ] in < Y, X > to [ [ 1 ], [ plus(1, 2) ] ]", "< [ 3 ] , [ 1 ] >\n"},
        {"ap sub [ X ] in < X > to [ {. 2 | 3 } ]", "< {. 2 | 3 } >\n"},
        {"< stop: 2 >", "< stop: 2 >\n"},
        {"< set x = 2 >", "< set X = 2 >\n"},
        {"< sel x 2, 1 >", "< sel X 2 , 1 >\n"},
        {"< rec f : 2 >", "< rec F\n  : 2 >\n"},
        {"< seq < 1 > in 2 >", "< seq < 1 >\n  in 2 >\n"},
        {"alloc x = 1 in 2", "alloc X = 1\nin 2\n"},
        {"< 1, alloc x = plus(1, 2), y = 2 in plus(2, 3) >",
         "< 1 , alloc X = 3 ,\n            Y = 2\n      in 5 >\n"},
        {"ap sub [ X ] in < X > to [ alloc y = 1 in 2 ]", "< alloc Y = 1\n  in 2 >\n"},
        {"case_c when 1 do 2 end", "case_c \nwhen 1 do 2\nend\n"},
        {"< 1, case_c when X do plus(1, 2), when 2 do 4 otherwise 3 end >",
         "< 1 , case_c \n      when X do 3 ,\n      when 2 do 4\n      otherwise 3\n      end >\n"},
        {"ap case_c when 1 do 2 end to [ 1 ]", "ap case_c \n   when 1 do 2\n   end\nto [ 1 ]\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        RunResult r = run_text(dir, {"-e", c.program});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.printed);
        EXPECT_EQ(r.err, "");
        // This second run reads the normal form without -x; equal text also means that the second
        // run reduced nothing further.
        EXPECT_EQ(run_text(dir, {}, r.out).out, r.out);
    }
}

TEST(TextRun, OptionsTuneTheReductionAndTheLayout)
{
    auto dir = scratch_dir(test_name());
    // Both options are raised to 20 here. With the defaults the same quotient is printed with 5
    // places, as the next run shows.
    RunResult r = run_text(dir, {"-d", "20", "-t", "20", "-e", "( 1 / 3 )"});
    EXPECT_EQ(r.out, "0.33333333333333333333\n");
    r = run_text(dir, {"-e", "( 1 / 3 )"});
    EXPECT_EQ(r.out, "0.33333\n");

    r = run_text(dir, {"-v", "-e", "ap sub [ X, Y ] in ( X + Y ) to [ 40, 2 ]"});
    EXPECT_EQ(r.out, "42\n");
    // Just the start of the line is compared, because the times after it differ from run to run.
    EXPECT_EQ(r.err.rfind("velmor-run: 2 reduction steps; times in seconds: pre-processing ", 0), 0u)
        << r.err;

    // Thirty numbers from 1000 to 30000, too long for one line at either width, with the last
    // number also serving as a mark that nothing was cut off.
    std::string list = "< ";
    for (int i = 1; i <= 30; ++i)
        list += std::to_string(i * 1000) + (i < 30 ? ", " : " >");
    // lines[0] counts the lines at width 30 and lines[1] those at width 80. The counts are
    // compared with each other, not with fixed numbers, so the exact layout stays free.
    size_t lines[2] = {};
    for (int w : {0, 1}) {
        r = run_text(dir, {"-w", w == 0 ? "30" : "80", "-e", list});
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("30000"), std::string::npos) << "the whole list: " << r.out;
        lines[w] = static_cast<size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
    }
    EXPECT_GT(lines[0], lines[1]) << "a narrower page takes more lines";
}

TEST(TextRun, CommandLineErrorsAndUsage)
{
    auto dir = scratch_dir(test_name());
    // Usage that was asked for is a result: it goes to standard output with status 0. After a
    // wrong command line the same text goes to standard error with status 2.
    RunResult r = run_text(dir, {"-h"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: velmor-run [options] [FILE | -]\n", 0), 0u) << r.out;
    // The cases with "x" give a program file as well, so the bad option value is what gets
    // refused. A width of 20 is already too small; 21 is the first one allowed.
    struct Case {
        std::vector<std::string> args;
        std::string first_line;
    } cases[] = {
        {{"-q"}, "velmor-run: unknown option -q"},
        {{"-s"}, "velmor-run: missing argument of -s"},
        {{"-s", "0", "x"}, "velmor-run: -s needs a positive step count, not 0"},
        {{"-w", "20", "x"}, "velmor-run: -w needs a width over 20, not 20"},
        {{"-d", "many", "x"}, "velmor-run: a whole number of 0 or more is needed, not many"},
        {{"a", "b"}, "velmor-run: more than one program file: b"},
        {{"-e", "1", "a"}, "velmor-run: a program file besides -e: a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first_line);
        r = run_text(dir, c.args);
        EXPECT_EQ(r.status, 2);
        // The first line names the mistake exactly, while for the usage text that follows it is
        // enough that it appears.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.first_line);
        EXPECT_NE(r.err.find("usage: velmor-run"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
