// The parameter record and the init file functions in the process: what assgnparms copies, the
// two modes of initredp, the saveparms/initparms round trip of every setting and key sequence,
// and the listings of the parameters and of the last run's times.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "editor/params.h"
#include "syntax/stacks.h"
#include "terminal/terminal.h"

namespace {

// The directory is deleted and made anew on each call, so a test must pass a name of its own.
// Calling it again with the same name throws away what the first call's user had written there.
std::filesystem::path scratch(const std::string &name)
{
    std::filesystem::path dir = std::filesystem::path(VELMOR_TEST_TMP) / ("params_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Binary mode keeps \r\n as written, which the listings below compare byte for byte. A file that
// can't be opened gives an empty string rather than an error.
std::string read_file(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything `body` writes to standard output.
template <class Body> std::string stdout_of(Body body)
{
    // The process id in the name keeps test processes that run at the same time from writing into
    // one another's capture.
    std::filesystem::path path = std::filesystem::path(VELMOR_TEST_TMP) /
                                 ("params_stdout_" + std::to_string(getpid()));
    std::filesystem::create_directories(path.parent_path());
    // Text still buffered from before must go out to the real standard output first, or it would
    // turn up at the head of the capture.
    std::fflush(stdout);
    // The copy in saved is the only way back to the real standard output once dup2 has put the
    // file on descriptor 1. Redirecting the descriptor, not the stream, also catches output that
    // bypasses stdio.
    int saved = dup(1);
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 1);
    close(file);
    body();
    // This flush has to come before descriptor 1 is put back. Otherwise what body left in the
    // stdio buffer would go to the real output and be missing from the returned text.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    return read_file(path);
}

TEST(ParmRecord, DefaultsAreThoseOfAFreshStart)
{
    ParmRecord p;
    EXPECT_EQ(p.pagesize, 128);
    EXPECT_EQ(p.redcmd, 1);
    EXPECT_EQ(p.redcount, 999999);
    EXPECT_EQ(p.heapsize, 250000);
    EXPECT_EQ(p.base, 10000);
    EXPECT_EQ(p.mult_precision, -1);
    EXPECT_EQ(p.errmes[0], '\0');
    EXPECT_EQ(p.start_dir, nullptr);
}

// Looks at editfil and editext as the process starts with them. The Initparms and Listings tests
// below change editext and don't put it back, so within one process this test has to run before
// them.
TEST(FileKinds, SevenKindsInTheirOrder)
{
    static_assert(std::size(filekindtb) == 7);
    EXPECT_STREQ(filekindtb[FK_IO].name, "Input/Output");
    EXPECT_STREQ(filekindtb[FK_IO].default_file, "default.ed");
    EXPECT_STREQ(filekindtb[FK_ASCII].name, "Portable/Ascii");
    EXPECT_STREQ(filekindtb[FK_PREP].name, "Preprocessed");
    EXPECT_STREQ(filekindtb[FK_PREP].extension, ".pre");
    for (int k = 0; k < FILE_KINDS; ++k) {
        EXPECT_STREQ(editfil[k], filekindtb[k].default_file);
        EXPECT_STREQ(editext[k], filekindtb[k].extension);
    }
}

TEST(ParmRecord, AssgnparmsCopiesTheListedFieldsOnly)
{
    ParmRecord src;
    // Pointers to members let the same list drive both the filling of src and the comparison with
    // dst. A field that assgnparms newly copies belongs in this list.
    int32_t ParmRecord::*copied[] = {
        &ParmRecord::pagesize,   &ParmRecord::redcmd,         &ParmRecord::redcount,
        &ParmRecord::div_precision, &ParmRecord::truncation,  &ParmRecord::heapdes,
        &ParmRecord::heapsize,   &ParmRecord::qstacksize,     &ParmRecord::mstacksize,
        &ParmRecord::istacksize, &ParmRecord::formated,       &ParmRecord::base,
        &ParmRecord::beta_count, &ParmRecord::errorflag,      &ParmRecord::mult_precision,
        &ParmRecord::debug_info, &ParmRecord::add_par1,       &ParmRecord::add_par2,
    };
    // The increment comes first, so the 18 fields get 1001 to 1018. As no two are equal, a copy
    // into the wrong field shows up as well as a missing one.
    int32_t value = 1000;
    for (auto field : copied)
        src.*field = ++value;
    std::strcpy(src.errmes, "st_dec: Heap out of space");
    // From here on come fields that must not be copied. They get values other than the defaults,
    // so dst still holding 0 and a null pointer proves that they stayed behind.
    src.tges = 3.5;
    src.prepfile = 9;
    src.no_interact = 1;
    src.start_dir = "/somewhere";
    ParmRecord dst;
    assgnparms(&dst, &src);
    for (auto field : copied)
        EXPECT_EQ(dst.*field, src.*field);
    EXPECT_STREQ(dst.errmes, "st_dec: Heap out of space");
    EXPECT_EQ(dst.tges, 0.0);
    EXPECT_EQ(dst.prepfile, 0);
    EXPECT_EQ(dst.no_interact, 0);
    EXPECT_EQ(dst.start_dir, nullptr);
}

TEST(Initredp, WritesAndReadsTheFifteenParameterLines)
{
    auto dir = scratch("initredp");
    std::string path = (dir / "part1").string();
    ParmRecord out;
    out.redcount = 42;
    out.add_par2 = -7;
    // The second argument chooses the direction: 1 writes the file and returns 1, 0 reads it and
    // returns 0. Another mode, a missing file to read or a directory that does not exist gives -1.
    EXPECT_EQ(initredp(path.c_str(), 1, &out), 1);
    // Names are padded to 16 columns. The length 42 is 19 characters for the first line, 18 for
    // the second and the 5 of "mult_"; that redcount is 42 too is chance.
    EXPECT_EQ(read_file(path).substr(0, 42), "redcount        42\ndiv_precision   5\nmult_");
    ParmRecord in;
    // A value other than the 42 in the file, so the check below can only pass if the read really
    // sets the field.
    in.redcount = 1;
    EXPECT_EQ(initredp(path.c_str(), 0, &in), 0);
    EXPECT_EQ(in.redcount, 42);
    EXPECT_EQ(in.add_par2, -7);
    EXPECT_EQ(initredp(path.c_str(), 2, &in), -1);
    EXPECT_EQ(initredp((dir / "missing").c_str(), 0, &in), -1);
    EXPECT_EQ(initredp((dir / "no/such/dir").c_str(), 1, &in), -1);
}

// The number fields of the parameter record that the init file saves.
constexpr int32_t ParmRecord::*saved_fields[] = {
    &ParmRecord::redcount,   &ParmRecord::div_precision, &ParmRecord::mult_precision,
    &ParmRecord::truncation, &ParmRecord::heapdes,       &ParmRecord::heapsize,
    &ParmRecord::qstacksize, &ParmRecord::mstacksize,    &ParmRecord::istacksize,
    &ParmRecord::formated,   &ParmRecord::base,          &ParmRecord::beta_count,
    &ParmRecord::debug_info, &ParmRecord::add_par1,      &ParmRecord::add_par2};

TEST(Initparms, SaveThenReadGivesBackEverySettingAndKeySequence)
{
    auto dir = scratch("roundtrip");
    // saveparms is given no path, so initfile must name the scratch file before the save. The last
    // line of the test puts the default name back for later tests.
    std::snprintf(initfile, sizeof initfile, "%s", (dir / "red.init").c_str());
    ParmRecord saved;
    // The 15 saved fields get 101 to 115, all different, so two lines swapped between writing and
    // reading would be noticed.
    int32_t value = 100;
    for (auto field : saved_fields)
        saved.*field = ++value;
    Parms = saved;
    small = SMALL_SMALL | SMALL_ABB_DEF | SMALL_GOAL | SMALL_FCTLIST | SMALL_ABB_IDEF |
            SMALL_VERTICAL;
    dmode = 2;
    width = 99;
    interact_in_subexpr = 1;
    XUDI_up = XUDI_down = XUDI_LINE;
    for (int k = 0; k < FILE_KINDS; ++k) {
        std::snprintf(editlib[k], EDITLIB_SIZE, "/lib/%d/", k);
        std::snprintf(editext[k], EDITEXT_SIZE, ".x%d", k);
    }
    for (int row = 0; row < keytablen; ++row) {
        // Lengths run through 1 to 4 with the row: row 0 gets the byte 1b alone, row 3 gets 1b 5b
        // 44 ff. The closing 0xff checks that a byte outside ASCII survives the text file.
        const unsigned char seq[] = {0x1b, '[', static_cast<unsigned char>('A' + row), 0xff};
        key_setseq(row, seq, row % 4 + 1);
    }
    ASSERT_EQ(saveparms(123456789L), 1);

    // Everything saved is wiped first, so whatever is found after initparms must have come from
    // the file.
    Parms = ParmRecord{};
    small = dmode = width = interact_in_subexpr = XUDI_up = XUDI_down = 0;
    for (int k = 0; k < FILE_KINDS; ++k)
        editlib[k][0] = editext[k][0] = '\0';
    // Length 0 empties a row's sequence. The array has one element only because C++ allows no
    // empty one.
    const unsigned char none[1] = {0};
    for (int row = 0; row < keytablen; ++row)
        key_setseq(row, none, 0);
    // The result is the number handed to saveparms, so it makes the round trip through the file
    // too.
    EXPECT_EQ(initparms(&Parms, 1, initfile, 1), 123456789L);

    for (auto field : saved_fields)
        EXPECT_EQ(Parms.*field, saved.*field);
    // Reading also sets def_redcnt, here to 101, besides the field in Parms.
    EXPECT_EQ(def_redcnt, saved.redcount);
    EXPECT_EQ(small, SMALL_SMALL | SMALL_ABB_DEF | SMALL_GOAL | SMALL_FCTLIST | SMALL_ABB_IDEF |
                         SMALL_VERTICAL);
    EXPECT_EQ(dmode, 2);
    EXPECT_EQ(width, 99);
    EXPECT_EQ(interact_in_subexpr, 1);
    EXPECT_EQ(XUDI_up, XUDI_LINE);
    EXPECT_EQ(XUDI_down, XUDI_LINE);
    for (int k = 0; k < FILE_KINDS; ++k) {
        EXPECT_EQ(editlib[k], "/lib/" + std::to_string(k) + "/");
        EXPECT_EQ(editext[k], ".x" + std::to_string(k));
    }
    for (int row = 0; row < keytablen; ++row) {
        const unsigned char seq[] = {0x1b, '[', static_cast<unsigned char>('A' + row), 0xff};
        // Must be an assertion that stops the test: the length is used by memcmp on the next line,
        // and one above 4 would read past the end of seq.
        ASSERT_EQ(keytab[row].len, row % 4 + 1) << keytab[row].name;
        EXPECT_EQ(std::memcmp(keytab[row].seq, seq, static_cast<size_t>(keytab[row].len)), 0);
    }
    std::snprintf(initfile, sizeof initfile, "%s", DEFAULT_INITFILE);
}

TEST(Listings, ReductionParametersShowNoneUnlessTheErrorFlagIsSet)
{
    Parms = ParmRecord{};
    // The text is set while errorflag is still 0, so the listing has to say "none". Further down
    // only the flag changes, and the same text then appears.
    std::strcpy(Parms.errmes, "old text");
    // Each of the two bits adds a line of its own near the end of the listing.
    Parms.debug_info = DEBUG_STOP_AT_STOP | DEBUG_ERROR_OCCURRED;
    Parms.memceiling = 512;
    lastred = 0;
    std::string text = stdout_of([] { redparms(); });
    EXPECT_EQ(text, "Reduction Machine Parameters:\r\n\n"
                    "pagesize           :      128        redcount           :   999999\r\n"
                    "div_precision      :        5        mult_precision     :       -1\r\n"
                    "truncation         :        5\r\n"
                    "heapdes            :      200        heapsize           :   250000\r\n"
                    "qstacksize (e,a,h) :    10000        mstacksize (m,m1)  :    10000\r\n"
                    "istacksize (i)     :    10000        base               :    10000\r\n"
                    "memceiling (MB)    :      512\r\n"
                    "scalar format      : varformat\r\n"
                    "beta_count_only    : off\r\n"
                    "errorflag          : off\r\n"
                    "errormessage       : none\r\n"
                    "Stop at STOP-expression\r\n"
                    "ERROR occurred\r\n"
                    "\r\n"
                    "No reduction made !\r\n\n");
    Parms.errorflag = 1;
    text = stdout_of([] { redparms(); });
    EXPECT_NE(text.find("errorflag          : on\r\nerrormessage       : old text\r\n"),
              std::string::npos);
    Parms = ParmRecord{};
}

TEST(Listings, TimingReportFollowsTheLastRun)
{
    // These values are exact in binary, so two decimals meet true ties, which go to the even
    // digit: 0.125 prints as 0.12, but 3.875 as 3.88.
    Parms.tpre = 1.5;
    Parms.tpro = 2.25;
    Parms.tpos = 0.125;
    Parms.tges = 3.875;
    struct {
        int run;
        const char *text;
    } cases[] = {
        {1, "Time used by last reduction:\r\n\npre-processing-time : 1.50\r\n"
            "processing-time     : 2.25\r\npost-processing-time: 0.12\r\n"
            "total-time          : 3.88\r\n"},
        {2, "Time used by last preload:\r\n\npre-load-time : 1.50\r\nwaiting-time  : 2.25\r\n"},
        {4, "Time used by last pre-processing:\r\n\npre-processing-time : 1.50\r\n"},
        {3, "No reduction made !\r\n\n"},
    };
    // lastred alone selects the report. Run 2 shows tpre and tpro under other labels, run 4 only
    // tpre, and 3 gets the same text as no run at all.
    for (const auto &c : cases) {
        lastred = c.run;
        EXPECT_EQ(stdout_of([] { proc_time(); }), c.text) << c.run;
    }
    lastred = 0;
    Parms = ParmRecord{};
}

TEST(Listings, EditorParametersOnTheScreenShowSwitchesAndProtocol)
{
    small = SMALL_GOAL;
    XUDI_up = XUDI_down = 0;
    std::strcpy(editext[FK_PREP], ".x6");
    std::strcpy(protfil, "run.prt");
    protocoll = 64 | 128 | 8;
    std::string text = stdout_of([] { editparms(stdout); });
    // 48 characters are exactly the heading with its blank line (21) and the version line (27).
    EXPECT_EQ(text.substr(0, 48), "Editor Parameters:\r\n\nQRM 2.3 Function- Version\r\n");
    EXPECT_NE(text.find("Preprocessed-Extension is \".x6\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("Small is off\nDmode : "), std::string::npos);
    EXPECT_NE(text.find("show goal is on\n"), std::string::npos);
    EXPECT_NE(text.find("lineoriented cursor mode is off\n\r\n"), std::string::npos);
    EXPECT_NE(text.find("protocoll-file is run.prt type 4 before and after reduction\r\n"),
              std::string::npos);
    // An empty file name is enough to report the protocol as off, although protocoll keeps its
    // bits. The last 18 characters are that whole line.
    protfil[0] = '\0';
    text = stdout_of([] { editparms(stdout); });
    EXPECT_EQ(text.substr(text.size() - 18), "protocoll is off\r\n");
    small = 0;
    protocoll = 132;
}

TEST(DisplaySwitches, ShowTheStateAndRefuseAwayFromTheFirstShownWord)
{
    // The stacks must exist before the push onto AADR below.
    ASSERT_EQ(createstacks(), 1);
    small = SMALL_GOAL;
    // A word that is not a switch setting, or an empty one, only shows the state. The inner check
    // runs while output is captured, so its failure message would land in the text and fail the
    // outer comparison too.
    EXPECT_EQ(stdout_of([] { EXPECT_EQ(chgdm(SMALL_GOAL, "maybe"), 0); }), "show goal is on\n");
    EXPECT_EQ(stdout_of([] { chgdm(SMALL_VERTICAL2, ""); }), "vertical display 2 is off\n");
    // With an entry on AADR even the valid word "off" is refused with -1, and small stays as it
    // was. The stack is cleared afterwards so the entry does not outlive the test.
    push(&AADR, 0x00050041);    // the cursor stands behind a shown word
    EXPECT_EQ(stdout_of([] { EXPECT_EQ(chgdm(SMALL_GOAL, "off"), -1); }),
              "Can't switch at this position\n");
    EXPECT_EQ(small, SMALL_GOAL);
    clearstack(&AADR);
    small = 0;
}

}  // namespace
