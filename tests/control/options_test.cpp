// The command line of velmor run as a real process: the version line, the usage text, every
// option error with its message and exit status, and the terminal failures of the start.
#include <gtest/gtest.h>

#include "control/velmor_process.h"

using namespace velmor_test;

namespace {

// The tests run the program with given arguments and compare its output and exit status with texts
// put together from a few parts. The version line comes first, then a message, the usage text or
// both, and a start that ends with status 1 closes with CANT_CALL. Print mode without files ends
// with status 0 and a missing terminal with status 9, both without that last line. Most file names
// given here are never created, since the run ends before the files matter.
const std::string VERSION_LINE = "QRM Version 2.3\n";
const std::string CANT_CALL = "Can't call editor\n";

// The default shown in the -i line is the init file in force when the usage is printed, so a -i
// ahead of -h changes the text.
std::string usage_text(const std::string &initfile)
{
    return "usage: velmor [options] {<files>}\n"
           "options:\n -h: show usage\n"
           " -n: show news\n"
           " -c: compare two files after reducing the first (no editing !)\n"
           " -p: print all files in prettyprint format\n"
           " -P: print all files in paperprint format\n"
           " -t: reduce file and print execution time\n"
           " -o <outfile>: reduce file and write result to <outfile>\n"
           " -i <file>: use <file> for initialisation [default " + initfile + "]\n"
           " -x <source>: read interactions std.input from <source>\n"
           " -y <target>: write interactions std.output to <target>\n";
}

TEST(Options, HelpPrintsVersionUsageAndFailsWithStatus1)
{
    auto dir = scratch_dir(test_name());
    RunResult r = run_velmor(dir, {"-h"});
    EXPECT_EQ(r.out, VERSION_LINE + usage_text("red.init") + CANT_CALL);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
}

TEST(Options, UsageNamesTheInitFileGivenBefore)
{
    auto dir = scratch_dir(test_name());
    RunResult r = run_velmor(dir, {"-i", "my.init", "-h"});
    EXPECT_EQ(r.out, VERSION_LINE + usage_text("my.init") + CANT_CALL);
    EXPECT_EQ(r.status, 1);
    // Asking for help must not create the init file that was named.
    EXPECT_FALSE(std::filesystem::exists(dir / "my.init"));
}

// The message is only the middle of the output; the test puts the version line before it and
// CANT_CALL after it.
struct OptionError {
    std::vector<std::string> args;
    std::string message;
};

TEST(Options, EveryCommandLineErrorHasItsMessageAndStatus1)
{
    const std::string too_long(300, 'n');
    // Letters in one word are handled one by one: in "-nq" the n passes and q is reported, and in
    // "-to" the o finds no argument after the word. An empty argument counts as a missing one.
    const OptionError cases[] = {
        {{"-"}, "velmor: missing option\n"},
        {{"-z"}, "velmor: illegal option z\n"},
        {{"-nq"}, "velmor: illegal option q\n"},
        {{"-n", "-"}, "velmor: missing option\n"},
        {{"-i"}, "velmor: missing initfile\n"},
        {{"-i", ""}, "velmor: missing initfile\n"},
        {{"-o"}, "velmor: missing outfile\n"},
        {{"-to"}, "velmor: missing outfile\n"},
        {{"-x"}, "velmor: missing stdin-source\n"},
        {{"-y", ""}, "velmor: missing stdout-target\n"},
        {{"-i", too_long}, "velmor: initfile name too long\n"},
        {{"-o", too_long, "f"}, "velmor: outfile name too long\n"},
        {{"-t"}, "velmor: missing file argument\n"},
    };
    auto dir = scratch_dir(test_name());
    for (const OptionError &c : cases) {
        // Needs at least one argument in every case; the second is added to the trace only if
        // there is one.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        RunResult r = run_velmor(dir, c.args);
        EXPECT_EQ(r.out, VERSION_LINE + c.message + CANT_CALL);
        EXPECT_EQ(r.status, 1);
    }
}

TEST(Options, CompareNeedsExactlyTwoFiles)
{
    auto dir = scratch_dir(test_name());
    // The counts on both sides of the valid two, and none at all. The number in the message is
    // that of the files, without -c itself: three names give "(3)".
    for (int k : {0, 1, 3}) {
        std::vector<std::string> args{"-c"};
        for (int f = 0; f < k; ++f)
            args.push_back("f" + std::to_string(f));
        RunResult r = run_velmor(dir, args);
        EXPECT_EQ(r.out, VERSION_LINE + "velmor: Wrong number (" + std::to_string(k) +
                             ") of arguments\n" + usage_text("red.init") + CANT_CALL);
        EXPECT_EQ(r.status, 1);
    }
}

TEST(Options, ArgumentLetterTakesTheNextArgumentWholeAndEndsTheWord)
{
    auto dir = scratch_dir(test_name());
    // "-in" takes x.init as init file and never looks at the n; -p with no file ends at once.
    const std::string part1 = "redcount 5\ndiv_precision 5\nmult_precision 5\ntruncation 5\n"
                              "heapdes 5\nheapsize 5\nqstacksize 5\nmstacksize 5\nistacksize 5\n"
                              "formated 0\nbase 10\nbeta_count 0\ndebug_info 0\nadd_par1 0\n"
                              "add_par2 0\n";
    // The text has single blanks and stops before the last_date line, so any rewrite would change
    // it.
    write_file(dir / "x.init", part1);
    RunResult r = run_velmor(dir, {"-in", "x.init", "-p"});
    // The message names x.init, which shows that -i really took the next argument.
    EXPECT_EQ(r.out, VERSION_LINE + "Invalid Initfile \"x.init\"\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir / "x.init"), part1) << "no news, so no rewrite";
    // x takes "in" and the y and o after it in the same word are never examined.
    r = run_velmor(dir, {"-xyo", "in", "-h"});
    EXPECT_EQ(r.out, VERSION_LINE + usage_text("red.init") + CANT_CALL);
    // A one-letter output file name is accepted.
    r = run_velmor(dir, {"-x", "in", "-y", "out", "-C", "-o", "o", "-h"});
    EXPECT_EQ(r.out, VERSION_LINE + usage_text("red.init") + CANT_CALL);
}

TEST(Options, PrintModeWithoutFilesEndsAtOnceWithStatus0)
{
    auto dir = scratch_dir(test_name());
    // The last entry sets both print modes in one word, which is no error.
    for (const char *opt : {"-p", "-P", "-pP"}) {
        RunResult r = run_velmor(dir, {opt});
        EXPECT_EQ(r.out, VERSION_LINE);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

TEST(Options, InteractiveStartWithoutUsableTerminalEndsWithStatus9)
{
    auto dir = scratch_dir(test_name());
    // No TERM is passed here, so the start fails before any screen is drawn; standard output holds
    // just the version line.
    RunResult r = run_velmor(dir, {});
    EXPECT_EQ(r.out, VERSION_LINE);
    EXPECT_EQ(r.err, "Can't find TERM entry. Stop.\nvelmor: can't init terminal\nStop\n");
    EXPECT_EQ(r.status, 9);
    r = run_velmor(dir, {"-n", "f"}, {{"TERM", "no-such-terminal-type"}});
    EXPECT_EQ(r.status, 9);
    // With an unknown terminal type only the program's own closing lines are looked for; what is
    // printed before them is left open.
    EXPECT_NE(r.err.find("velmor: can't init terminal\nStop\n"), std::string::npos);
}

TEST(Options, InteractiveStartRefusesTwoFiles)
{
    auto dir = scratch_dir(test_name());
    // A usable TERM is given so that the refusal comes from the number of files and not from the
    // terminal.
    RunResult r = run_velmor(dir, {"a.ed", "b.ed"}, {{"TERM", "xterm"}});
    EXPECT_EQ(r.out, VERSION_LINE + "velmor: Too many arguments\n" + CANT_CALL);
    EXPECT_EQ(r.status, 1);
}

}  // namespace
