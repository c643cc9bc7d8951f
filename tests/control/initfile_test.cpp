// The init file and the news at start, through the real program: velmor -p without files runs
// the whole start-up and ends with status 0, and -n makes it rewrite the init file, which shows
// exactly what was read. The help file's stamp decides on the news without -n.
#include <gtest/gtest.h>

#include "control/velmor_process.h"
#include "reduce/reduce.h"

using namespace velmor_test;

namespace {

// Most tests here follow one path: InitFile builds the text of an init file, velmor runs on it in
// a scratch directory, and the file found afterwards is compared byte for byte with the text of a
// second or changed InitFile. A value that was lost, cut or defaulted while reading therefore
// shows in the rewritten file. Where the output is compared too, it must be this line followed
// directly by the expected message, so an extra message fails the test.
const std::string VERSION_LINE = "QRM Version 2.3\n";

// The init file velmor writes, with the given parts; every part defaults to a fresh start.
struct InitFile {
    // Names are padded so that values start in column 17, as the rewritten file has them; a
    // different number of blanks here breaks every comparison with a rewrite.
    std::string part1 = "redcount        999999\ndiv_precision   5\nmult_precision  -1\n"
                        "truncation      5\nheapdes         200\nheapsize        250000\n"
                        "qstacksize      10000\nmstacksize      10000\nistacksize      10000\n"
                        "formated        0\nbase            10000\nbeta_count      0\n"
                        "debug_info      0\nadd_par1        0\nadd_par2        0\n";
    // The memory ceiling's line, which files written before it existed lack; the default is
    // the machine's own.
    std::string ceiling = "memceiling      " + std::to_string(ParmRecord{}.memceiling) + "\n";
    // The stamp of the last news shown; a help file with a larger one brings the news again.
    long date = 0;
    // Indexed like kinds in text(): 0 is Input/Output, 2 Document, 6 Preprocessed. exts uses the
    // same order.
    std::string libs[7] = {};
    std::string exts[7] = {".ed", ".pp", ".doc", ".prt", ".asc", ".red", ".pre"};
    std::string switches = "Small : 0\nDmode : -1\nWidth : 130\nabbreviate def : 0\n"
                           "abbreviate only inner def : 0\nshow goal : 0\nshow fct-list : 0\n"
                           "vertical display : 0\ninteract in subexpression : 0\n"
                           "lineoriented cursor mode : 0\n";
    // Each byte ends in a blank, since text() puts the closing "--" straight after the row; an
    // empty row is just "--".
    std::string keys[26] = {};  // the bytes of each row, as "1b 5b 41 "

    // Joins the parts in the fixed order of the file: parameters, ceiling, stamp, version,
    // directories, extensions, switches, keys. The blank lines between the sections belong to the
    // format and are compared as well.
    std::string text() const
    {
        static const char *kinds[7] = {"Input/Output", "Prettyprint", "Document", "Protocoll",
                                       "Portable/Ascii", "Reduction", "Preprocessed"};
        // The position in this table is the row number written to the file and the index into
        // keys, so keys[5] belongs to F1 and keys[20] to SHIFT_F8.
        static const char *rows[26] = {"UP", "DOWN", "RIGHT", "LEFT", "HOME", "F1", "F2", "F3",
                                       "F4", "F5", "F6", "F7", "F8", "SHIFT_F1", "SHIFT_F2",
                                       "SHIFT_F3", "SHIFT_F4", "SHIFT_F5", "SHIFT_F6",
                                       "SHIFT_F7", "SHIFT_F8", "DELETE", "UNDO", "REDO",
                                       "STEPPER", "END"};
        std::string t = part1 + ceiling + "last_date       " + std::to_string(date) + "\n";
        t += "QRM 2.3 Function- Version\n";
        for (int k = 0; k < 7; ++k)
            t += std::string(kinds[k]) + "-Lib is \"" + libs[k] + "\"\n";
        t += "\n";
        for (int k = 0; k < 7; ++k)
            t += std::string(kinds[k]) + "-Extension is \"" + exts[k] + "\"\n";
        t += "\n" + switches + "\nkey definitions :\n";
        for (int r = 0; r < 26; ++r) {
            char head[40];
            // The number takes 2 columns and the name 8, right-aligned, so row 0 starts " 0 :
            // UP : ". The longest names have 8 letters, which makes 16 characters and fits head.
            std::snprintf(head, sizeof head, "%2d : %8s : ", r, rows[r]);
            t += head + keys[r] + "--\n";
        }
        return t;
    }
};

// text with the first occurrence of from replaced by to.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    // A missing from fails the test but returns the text unchanged, because replace at npos would
    // throw and end the test before its other checks.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Writes a help file whose first line carries the stamp, "# 250" for 250, and returns the
// environment that points velmor to it.
std::map<std::string, std::string> help_stamp(const std::filesystem::path &dir, long stamp)
{
    write_file(dir / "help.txt", "# " + std::to_string(stamp) + "\n^news\nnothing new\n");
    return {{"FHELPFILE", (dir / "help.txt").string()}};
}

TEST(InitFile, MissingFileIsNoErrorAndTheNewsWriteTheDefaults)
{
    auto dir = scratch_dir(test_name());
    RunResult r = run_velmor(dir, {"-n", "-p"});
    EXPECT_EQ(r.out, VERSION_LINE);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir / "red.init"), InitFile{}.text());
}

// Nearly every value differs from its default, and the three stack sizes and seven directories
// differ from one another, so a value dropped, reset or stored in its neighbour's place shows in
// the rewrite.
TEST(InitFile, EveryValueSurvivesAReadAndRewrite)
{
    auto dir = scratch_dir(test_name());
    InitFile f;
    f.part1 = "redcount        1234\ndiv_precision   17\nmult_precision  23\n"
              "truncation      9\nheapdes         4000\nheapsize        900000\n"
              "qstacksize      20001\nmstacksize      20002\nistacksize      20003\n"
              "formated        1\nbase            10\nbeta_count      1\n"
              "debug_info      3\nadd_par1        2\nadd_par2        77\n";
    f.ceiling = "memceiling      512\n";
    // The help file below has the same stamp, so the rewrite forced by -n must leave the last_date
    // line as it was.
    f.date = 4711;
    for (int k = 0; k < 7; ++k)
        f.libs[k] = "/lib/kind" + std::to_string(k) + "/";
    f.exts[0] = ".exp";
    f.exts[6] = ".prp";
    f.switches = "Small : 1\nDmode : 3\nWidth : 72\nabbreviate def : 1\n"
                 "abbreviate only inner def : 1\nshow goal : 1\nshow fct-list : 1\n"
                 "vertical display : 1\ninteract in subexpression : 1\n"
                 "lineoriented cursor mode : 1\n";
    f.keys[0] = "1b 5b 41 ";
    f.keys[5] = "1b 4f 50 ";
    f.keys[20] = "1b 5b 31 39 3b 32 7e ";
    write_file(dir / "red.init", f.text());
    RunResult r = run_velmor(dir, {"-n", "-p"}, help_stamp(dir, 4711));
    EXPECT_EQ(r.out, VERSION_LINE);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir / "red.init"), f.text());
}

TEST(InitFile, FifteenParameterLinesAreReadWithSingleBlanksToo)
{
    auto dir = scratch_dir(test_name());
    // The text stops after add_par2, with neither a memceiling nor a last_date line. The start
    // reports the file as invalid, yet the fifteen values must be kept.
    write_file(dir / "red.init", "redcount 11\ndiv_precision 12\nmult_precision 13\n"
                                 "truncation 14\nheapdes 15\nheapsize 16\nqstacksize 17\n"
                                 "mstacksize 18\nistacksize 19\nformated 1\nbase 20\n"
                                 "beta_count 1\ndebug_info 2\nadd_par1 2\nadd_par2 21\n");
    RunResult r = run_velmor(dir, {"-n", "-p"});
    EXPECT_EQ(r.out, VERSION_LINE + "Invalid Initfile \"red.init\"\n");
    EXPECT_EQ(r.status, 0);
    InitFile f;
    // The same values in padded form; ceiling and everything after it stay at the defaults of a
    // fresh InitFile.
    f.part1 = "redcount        11\ndiv_precision   12\nmult_precision  13\n"
              "truncation      14\nheapdes         15\nheapsize        16\n"
              "qstacksize      17\nmstacksize      18\nistacksize      19\n"
              "formated        1\nbase            20\nbeta_count      1\n"
              "debug_info      2\nadd_par1        2\nadd_par2        21\n";
    EXPECT_EQ(read_file(dir / "red.init"), f.text());
}

TEST(InitFile, OverlongDirectoryAndExtensionAreCut)
{
    auto dir = scratch_dir(test_name());
    InitFile f;
    f.libs[2] = std::string(200, 'd');
    f.exts[3] = ".toolong";
    write_file(dir / "red.init", f.text());
    run_velmor(dir, {"-n", "-p"});
    // From here f is the expected file: 200 characters are cut to 127 and ".toolong" to ".tool".
    // The comparison also covers the lines after the cut ones, so the rest of a long line must not
    // be taken for the next.
    f.libs[2] = std::string(127, 'd');
    f.exts[3] = ".tool";
    EXPECT_EQ(read_file(dir / "red.init"), f.text());
}

TEST(InitFile, MalformedFilesKeepWhatWasReadBeforeTheFault)
{
    struct Case {
        const char *what;
        std::string text;               // the file as found
        std::string message;            // what the start shows
        InitFile expect;                // the file as rewritten
    };
    std::vector<Case> cases;
    // Case holds copies, so e can be changed for the next case after each call.
    auto add = [&cases](const char *what, const std::string &text, const std::string &message,
                        const InitFile &expect) {
        Case c;
        c.what = what;
        c.text = text;
        c.message = message;
        c.expect = expect;
        cases.push_back(c);
    };
    const InitFile fresh;
    InitFile e = fresh;
    e.part1 = replaced(replaced(e.part1, "redcount        999999", "redcount        7"),
                       "div_precision   5", "div_precision   8");
    // Reading stops at the x: 7 and 8 are kept, mult_precision stays at -1, and no message is
    // shown.
    add("bad parameter line", "redcount        7\ndiv_precision   8\nmult_precision  x\n", "", e);
    add("no last_ line", replaced(fresh.text(), "last_date", "past_date"),
        "Invalid Initfile \"red.init\"\n", fresh);
    add("bad stamp", replaced(fresh.text(), "last_date       0", "last_date  zero"),
        "Can't read lastdate on \"red.init\"\n", fresh);
    e = fresh;
    e.part1 = replaced(e.part1, "redcount        999999", "redcount        31");
    // The parameters are read before the incomplete version line is met, so the 31 survives
    // although the file is reported.
    add("no version", e.part1 + "last_date       0\nQRM 2.3 \n",
        "Can't read Version on \"red.init\"\n", e);
    InitFile f = fresh;
    // Small and Dmode come before the unreadable width and are kept. The abbreviate line after it
    // is not read, so its 1 must not appear in e.
    f.switches = "Small : 1\nDmode : 4\nWidth : wide\nabbreviate def : 1\n";
    e = fresh;
    e.switches = replaced(e.switches, "Small : 0\nDmode : -1\n", "Small : 1\nDmode : 4\n");
    add("bad switch line", f.text(), "", e);
    auto dir = scratch_dir(test_name());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one directory; writing the file anew keeps the rewrite of one case out
        // of the next.
        write_file(dir / "red.init", c.text);
        RunResult r = run_velmor(dir, {"-n", "-p"});
        EXPECT_EQ(r.out, VERSION_LINE + c.message);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(read_file(dir / "red.init"), c.expect.text());
    }
}

TEST(InitFile, NewerHelpStampShowsTheNewsOnceAndRewritesTheFile)
{
    auto dir = scratch_dir(test_name());
    InitFile f;
    f.date = 100;
    // Not as velmor writes it, so that a rewrite shows.
    std::string found = replaced(f.text(), "redcount        999999", "redcount 999999");
    write_file(dir / "red.init", found);
    auto env = help_stamp(dir, 250);
    // Without -n only the news can cause a rewrite: 250 is newer than 100, so the file comes back
    // padded and with the new stamp.
    RunResult r = run_velmor(dir, {"-p"}, env);
    EXPECT_EQ(r.status, 0);
    f.date = 250;
    EXPECT_EQ(read_file(dir / "red.init"), f.text());

    // Still the single blank after redcount, now with an equal stamp; any rewrite would pad the
    // line and fail the comparison.
    found = replaced(found, "last_date       100", "last_date       250");
    write_file(dir / "red.init", found);
    r = run_velmor(dir, {"-p"}, env);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir / "red.init"), found) << "stamp not newer: no news, no rewrite";
}

TEST(InitFile, HelpFileWithoutStampOrUnreadableBringsNoNews)
{
    auto dir = scratch_dir(test_name());
    const std::string found = InitFile{}.part1;     // only part 1: "Invalid Initfile"
    write_file(dir / "help.txt", "no stamp here\n");
    // A directory stands for a help file that exists but cannot be read as text.
    std::filesystem::create_directory(dir / "helpdir");
    // A missing FHELPFILE is no case here: the copy beside the program is read instead.
    for (const auto &help : {dir / "help.txt", dir / "helpdir"}) {
        SCOPED_TRACE(help.string());
        write_file(dir / "red.init", found);
        RunResult r = run_velmor(dir, {"-p"}, {{"FHELPFILE", help.string()}});
        EXPECT_EQ(r.out, VERSION_LINE + "Invalid Initfile \"red.init\"\n");
        EXPECT_EQ(r.status, 0);
        // A rewrite would add the ceiling, stamp and later sections, so an unchanged part 1 proves
        // that none took place.
        EXPECT_EQ(read_file(dir / "red.init"), found);
    }
}

TEST(InitFile, RewriteFailureIsReportedAndTheRunGoesOn)
{
    auto dir = scratch_dir(test_name());
    // The directory nodir does not exist, so the init file is missing on reading, which is no
    // error, and only the write brings a message.
    RunResult r = run_velmor(dir, {"-n", "-i", "nodir/red.init", "-p"});
    EXPECT_EQ(r.out, VERSION_LINE + "velmor: can't open nodir/red.init for write !\n");
    EXPECT_EQ(r.status, 0);
}

TEST(InitFile, EditLibEnvironmentSetsTheInputOutputDirectoryUnlessTheFileHasOne)
{
    auto dir = scratch_dir(test_name());
    // No init file exists yet, so the directory from the environment ends up in the rewritten one.
    run_velmor(dir, {"-n", "-p"}, {{"FEDITLIB", "/env/lib/"}});
    InitFile f;
    f.libs[0] = "/env/lib/";
    EXPECT_EQ(read_file(dir / "red.init"), f.text());

    // Now the file names a directory of its own, which must win over the same environment.
    f.libs[0] = "/file/lib/";
    write_file(dir / "red.init", f.text());
    run_velmor(dir, {"-n", "-p"}, {{"FEDITLIB", "/env/lib/"}});
    EXPECT_EQ(read_file(dir / "red.init"), f.text());
}

}  // namespace

namespace {

// A print width of 20 or less would leave a listing no room beside its labels: the line is
// read, the width keeps its value, and the switches after it are still read.
TEST(InitFile, APrintWidthOfTwentyOrLessKeepsTheWidth)
{
    auto dir = scratch_dir(test_name());
    // 21 is the smallest width accepted; the other four are numbers, so unlike "wide" above they
    // do not stop the reading.
    for (const char *width : {"20", "10", "0", "-5", "21"}) {
        SCOPED_TRACE(width);
        InitFile f;
        // The switch after the width is set to 1 in the same replacement, to show that reading
        // went on past a refused width.
        f.switches = replaced(f.switches, "Width : 130\nabbreviate def : 0",
                              std::string("Width : ") + width + "\nabbreviate def : 1");
        write_file(dir / "red.init", f.text());
        run_velmor(dir, {"-n", "-p"});
        InitFile e;
        // Comparing with a std::string compares the characters; two plain char pointers would
        // compare addresses.
        e.switches = replaced(e.switches, "Width : 130\nabbreviate def : 0",
                              std::string("Width : ") + (width == std::string("21") ? "21" : "130") +
                                  "\nabbreviate def : 1");
        EXPECT_EQ(read_file(dir / "red.init"), e.text());
    }
}

}  // namespace
