// The reduce modes of the command line run on the built velmor: files saved in a scratch
// directory by the editor's own saveexpr from typed text, then -o (the output file compared
// word by word), -t and -b (the timing report), -c (identical and not identical), and the
// failures of a file argument that cannot be loaded.
#include <gtest/gtest.h>

#include "terminal/session.h"
#include "control/startup.h"
#include "control/saved_text.h"
#include "control/velmor_process.h"
#include "editor/files.h"
#include "syntax/parser.h"
#include "terminal/terminal.h"

#include <cstring>
#include <vector>

using namespace velmor_test;

namespace {

// Joined to the "read from" line in the first test, so the search also proves that nothing is
// printed between loading the file and starting the reduction unit.
const std::string INIT_OK = "Initialising the Reduction Unit: ok\n";

// Saves the expression text parses to as dir/name (an Input/Output file).
void save_text(const std::filesystem::path &dir, const std::string &name, const std::string &text)
{
    // The qualifier is needed: unqualified lookup would stop at this three-argument function and
    // never see the helper of the same name in velmor_test.
    velmor_test::save_text(dir / name, text);
}

// The expression words of a saved file with their marks (bits 8-15) cleared.
std::vector<unsigned long> unmarked_words(const std::filesystem::path &file)
{
    std::vector<std::string> words = file_words(file);
    std::vector<unsigned long> out;
    // A saved file ends in three trailer words ("1", "2.3", "e" in the tests below), which are
    // left out. Writing i + 3 < size() instead of i < size() - 3 keeps a file of fewer than three
    // words from wrapping the unsigned subtraction; it just gives an empty list. With the marks
    // cleared, 00331e06 becomes 00330006.
    for (size_t i = 0; i + 3 < words.size(); ++i)
        out.push_back(std::stoul(words[i], nullptr, 16) & ~0xFF00ul);
    return out;
}

// Runs each text through save, load, reduce and write, then compares the raw words with their
// marks kept, so a wrong type on the first word fails too: in 00331e06 the mark byte is 1e, which
// is 30, and 33 is the character code of the result's digit 3.
TEST(BatchReduce, OutputFileHoldsTheResultWordByWord)
{
    // The result has the type of a whole expression (30) on its first word.
    const struct {
        const char *text;
        std::vector<std::string> words;
    } cases[] = {
        {"plus(1, 2)", {"00331e06"}},
        {"let X = 4 in ( X * X )", {"00311e07", "00360006"}},
        {"def F [ N ] = ( N + 1 ) in F [ 41 ]", {"00341e07", "00320006"}},
        {"< 1, 2 >", {"00021e68", "00310006", "00320006"}},
    };
    auto dir = scratch_dir(test_name());
    for (const auto &c : cases) {
        save_text(dir, "in.ed", c.text);
        // Without this, a run that wrote nothing could be judged by the output of the case before
        // it.
        std::filesystem::remove(dir / "out.ed");
        RunResult r = run_velmor(dir, {"-o", "out", "in"});
        EXPECT_EQ(r.status, 0) << c.text << "\n" << r.out;
        EXPECT_NE(r.out.find("1 expression  read from in.ed\n" + INIT_OK), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("Wrote 1 expression  to out.ed\n"), std::string::npos) << r.out;
        // The table holds expression words only; the trailer is the same for every case and is
        // appended here, so the comparison covers the whole file.
        std::vector<std::string> want = c.words;
        want.insert(want.end(), {"1", "2.3", "e"});
        EXPECT_EQ(file_words(dir / "out.ed"), want) << c.text;
    }
}

// The digits are read back from the words as text because the second result, 30 factorial, has 33
// digits and fits no built-in integer. The file names are passed with their extension here, where
// other tests leave it off.
TEST(BatchReduce, ExamplesReduceToTheirResults)
{
    const struct {
        const char *file;
        std::string digits;     // the digits of the result, one word each
    } cases[] = {
        {"sum.ed", "55"},
        {"fac.ed", "265252859812191058636308480000000"},
    };
    auto dir = scratch_dir(test_name());
    for (const auto &c : cases) {
        std::filesystem::copy_file(std::filesystem::path(VELMOR_SOURCE_DIR) / "examples" / c.file,
                                   dir / c.file, std::filesystem::copy_options::overwrite_existing);
        RunResult r = run_velmor(dir, {"-o", "out", c.file});
        EXPECT_EQ(r.status, 0) << r.out;
        std::string digits;
        // Bits 16-23 of a word hold the character of one digit, so 0x35 gives '5' and two such
        // words give "55". This works only for results made of digit words alone. An output left
        // from the first case could not pass for the second, since the digits differ.
        for (unsigned long w : unmarked_words(dir / "out.ed"))
            digits += static_cast<char>((w >> 16) & 0xFF);
        EXPECT_EQ(digits, c.digits) << c.file;
    }
}

TEST(BatchReduce, TimingReportFollowsTheReduction)
{
    auto dir = scratch_dir(test_name());
    save_text(dir, "in.ed", "plus(1, 2)");
    // ignored.ed is never created, so an attempt to load it would have to show up as a report with
    // its name in it.
    RunResult r = run_velmor(dir, {"-t", "in.ed", "ignored.ed"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Time used by last reduction:\r\n\npre-processing-time : "),
              std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\r\ntotal-time          : "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ignored"), std::string::npos) << "only the first file is used";

    // With -b the expression makes the trip into the reduction unit and back with no step done.
    // Marks are left out of the comparison below, so only the expression itself has to survive.
    r = run_velmor(dir, {"-b", "-o", "same", "in"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Performed 0 reduction steps \n"), std::string::npos) << r.out;
    EXPECT_EQ(unmarked_words(dir / "same.ed"), unmarked_words(dir / "in.ed"))
        << "sent and fetched back without a step";
}

// The result of reducing the first file is compared with the second file as it was saved: plus(1,
// 2) matches a file holding 3. A difference is reported as an ERROR line but still ends with
// status 0, so callers must read the text to tell the two outcomes apart.
TEST(BatchReduce, CompareReportsIdenticalAndNotIdentical)
{
    auto dir = scratch_dir(test_name());
    save_text(dir, "in.ed", "plus(1, 2)");
    save_text(dir, "three.ed", "3");
    save_text(dir, "four.ed", "4");
    RunResult r = run_velmor(dir, {"-c", "in", "three"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Expressions in in and three are identical\n"), std::string::npos)
        << r.out;
    r = run_velmor(dir, {"-c", "in", "four"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ERROR: Expressions in in and four are not identical\n"),
              std::string::npos) << r.out;
    // Joined flags share the argument list: "out" goes to -o, and the two names after it are the
    // files to compare.
    r = run_velmor(dir, {"-co", "out", "in", "three"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(file_words(dir / "out.ed"), file_words(dir / "three.ed")) << "-o before the compare";
}

// The written init file with reduction parameter lines replaced (label, value).
std::string init_with(const std::vector<std::pair<std::string, std::string>> &lines)
{
    std::string text = "redcount        999999\ndiv_precision   5\nmult_precision  -1\n"
                       "truncation      5\nheapdes         200\nheapsize        250000\n"
                       "qstacksize      10000\nmstacksize      10000\nistacksize      10000\n"
                       "formated        0\nbase            10000\nbeta_count      0\n"
                       "debug_info      0\nadd_par1        0\nadd_par2        0\n";
    for (const auto &[label, value] : lines) {
        // The first match is taken, so a label must be given in full: "stacksize" would hit the
        // qstacksize line. An unknown label gives npos, and the replace below then throws
        // std::out_of_range.
        size_t at = text.find(label);
        size_t end = text.find('\n', at);
        // Values start at column 16, so "redcount" gets 8 spaces and "div_precision" 3. A label
        // longer than 16 characters would wrap the unsigned count.
        text.replace(at, end - at, label + std::string(16 - label.size(), ' ') + value);
    }
    return text;
}

// Covers two ways for a reduction to fail, an interrupt and a refused expression, and sets both
// apart from a load failure, which has status 1.
TEST(BatchReduce, AFatalStopWritesEverythingAndEndsWithStatus3)
{
    auto dir = scratch_dir(test_name());
    // An endless reduction stopped by an interrupt, the stacks growing as they must.
    save_text(dir, "in.ed", "def F [ N ] = F [ ( N + 1 ) ] in F [ 0 ]");
    save_text(dir, "one.ed", "1");
    // Lets velmor write its own init file, which is then edited, so that everything but the step
    // count keeps the values the program writes.
    run_velmor(dir, {"-n", "-i", "long.init", "-p"});
    std::string init = read_file(dir / "long.init");
    // An assertion, because the next line replaces whatever the first line is and would silently
    // drop another parameter if the order changed.
    ASSERT_EQ(init.rfind("redcount        999999\n", 0), 0u) << init;
    // The count is raised so that the interrupt, not the end of the step budget, stops the endless
    // reduction.
    write_file(dir / "long.init", "redcount        100000000\n" + init.substr(init.find('\n') + 1));
    // VELMOR_BIN arrives as $0 of the script. A non-interactive shell starts background jobs with
    // SIGINT ignored, so a signal sent before velmor has set its handler is lost; the loop
    // therefore repeats it until kill finds no process. The final wait makes velmor's status the
    // status of the shell.
    RunResult r = run_program("/bin/sh", "sh", dir,
                              {"-c", "\"$0\" -i long.init -t -c -o out in one & sleep 0.3; "
                               "while kill -INT $! 2>/dev/null; do sleep 0.2; done; wait $!",
                               VELMOR_BIN});
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find("reduction process interrupted"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\r\ntotal-time          : "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ERROR: Expressions in in and one are not identical\n"),
              std::string::npos) << r.out;
    EXPECT_EQ(unmarked_words(dir / "out.ed"), unmarked_words(dir / "in.ed"))
        << "the expression is written back as it was";

    // hole.ed must not exist yet: this run checks the load failure, and the file is saved only
    // afterwards for the refused reduction.
    r = run_velmor(dir, {"-o", "hole", "hole.ed"});
    EXPECT_EQ(r.status, 1) << "a file that cannot be loaded keeps its status";
    save_text(dir, "hole.ed", "ap sub [ X ] in X to [ # ]");
    r = run_velmor(dir, {"-o", "out", "hole"});
    EXPECT_EQ(r.status, 3) << "a refused reduction is a failure too\n" << r.out;
    EXPECT_NE(r.out.find("Can't reduce #"), std::string::npos) << r.out;
}

TEST(BatchReduce, AnOutputFileThatCannotBeWrittenEndsWithStatus4)
{
    auto dir = scratch_dir(test_name());
    save_text(dir, "in.ed", "< '_` >");
    RunResult r = run_velmor(dir, {"-o", "out", "in"});
    EXPECT_EQ(r.status, 0) << "a constructor of an empty name is written\n" << r.out;
    EXPECT_NE(r.out.find("Wrote 1 expression  to out.ed"), std::string::npos) << r.out;
    // The directory "missing" does not exist, so the reduction succeeds and only the writing
    // fails.
    r = run_velmor(dir, {"-o", "missing/out", "in"});
    EXPECT_EQ(r.status, 4) << r.out;
    EXPECT_NE(r.out.find("Can't write file"), std::string::npos) << r.out;
}

TEST(BatchReduce, InitValuesTheUnitCannotUseKeepTheirDefault)
{
    auto dir = scratch_dir(test_name());
    // This expression reduces to itself, so nothing but the step count ends it. The steps
    // performed therefore show which count was really in force: 999999, not -1. Using up the count
    // is a normal end with status 0.
    save_text(dir, "loop.ed", "ap sub [ X ] in ap X to [ X ] to [ sub [ X ] in ap X to [ X ] ]");
    write_file(dir / "neg.init", init_with({{"redcount", "-1"}}));
    RunResult r = run_velmor(dir, {"-i", "neg.init", "-o", "out", "loop"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Reducing with parameters : rc = 999999 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Performed 999999 reduction steps"), std::string::npos) << r.out;

    save_text(dir, "div.ed", "( 1 / 3 )");
    // The lowest 32-bit int has no positive counterpart, so negating it overflows. Standard error
    // must stay empty because a build with the undefined behaviour sanitizer reports such an
    // overflow there.
    write_file(dir / "min.init", init_with({{"div_precision", "-2147483648"}}));
    r = run_velmor(dir, {"-i", "min.init", "-o", "out", "div"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
}

TEST(BatchReduce, AResultNestedDeeperThanTypedTextIsRefused)
{
    auto dir = scratch_dir(test_name());
    // Each call of F wraps one more list around the next call, so the nesting grows with the
    // steps. The enlarged stacks and the count of 60000 let it get deep enough to be refused when
    // the result is fetched, not earlier for lack of room.
    save_text(dir, "deep.ed", "def F [ N ] = < F [ ( N + 1 ) ] > in F [ 0 ]");
    write_file(dir / "big.init", init_with({{"redcount", "60000"}, {"qstacksize", "2000000"},
                                            {"mstacksize", "2000000"}, {"istacksize", "2000000"}}));
    RunResult r = run_velmor(dir, {"-i", "big.init", "-o", "out", "deep"});
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_NE(r.out.find("fromred: result nested too deeply"), std::string::npos) << r.out;
    // Even after the refusal an output file is written, holding the original expression and not a
    // part of the result.
    EXPECT_EQ(unmarked_words(dir / "out.ed"), unmarked_words(dir / "deep.ed"));
}

// Programs on lists, strings, vectors and matrices, and programs by cases, reduce in batch mode
// as in the editor.
TEST(BatchReduce, StructureAndCaseProgramsGiveTheirResults)
{
    // Expected results are typed text, saved and parsed like the programs, so no word codes are
    // needed. In the first case program, 3 lt 2 is false, so the second clause applies and gives
    // Y, which is 2.
    const struct {
        const char *program;
        const char *result;
    } cases[] = {
        {"lcut(1, < 1, 2, 3 >)", "< 2, 3 >"},
        {"reverse('abc`)", "'cba`"},
        {"( 2 + vect< 1, 2, 3 > )", "vect< 3, 4, 5 >"},
        {"mselect(2, 0, mat < 1, 2 >, < 3, 4 >.)", "vect< 3, 4 >"},
        {"munite(2, tvect< 1, 2 >, tvect< 3, 4 >)", "mat < 1, 3 >, < 2, 4 >."},
        {"let M = mat < 1, 2 >, < 3, 4 >. in eq(transpose(transpose(M)), M)", "true"},
        {"ap case when < X, Y > guard ( X lt Y ) do X, when < X, Y > guard true do Y end to [ < 3, 2 > ]", "2"},
        {"def Len [ L ] = ap case when nil guard true do 0, when < ., as ... T > guard true do "
         "( 1 + Len [ T ] ) end to [ L ] in Len [ < 7, 8, 9 > ]", "3"},
        {"ap case when 'ab\"X\"` guard true do X end to [ 'abc` ]", "'c`"},
    };
    auto dir = scratch_dir(test_name());
    for (const auto &c : cases) {
        save_text(dir, "in.ed", c.program);
        save_text(dir, "want.ed", c.result);
        RunResult r = run_velmor(dir, {"-c", "in", "want"});
        EXPECT_EQ(r.status, 0) << r.out;
        // This is the check that matters: a wrong result would also end with status 0.
        EXPECT_NE(r.out.find("Expressions in in and want are identical\n"), std::string::npos)
            << c.program << "\n" << r.out;
    }
}

TEST(BatchReduce, AFileThatCannotBeLoadedEndsTheMode)
{
    auto dir = scratch_dir(test_name());
    write_file(dir / "bad.ed", "00020099\n00460004\n");
    const struct {
        std::vector<std::string> args;
        std::string report;
    } cases[] = {
        {{"-o", "out", "missing"}, "Can't open file missing.ed\n"},
        {{"-t", "bad"}, "Wrong expression on bad.ed\n"},
        {{"-c", "bad", "bad"}, "Wrong expression on bad.ed\n"},
    };
    for (const auto &c : cases) {
        RunResult r = run_velmor(dir, c.args);
        // The whole output is compared, which also proves that the reduction unit is never
        // initialised once loading has failed.
        EXPECT_EQ(r.out, "QRM Version 2.3\n" + c.report + "Can't call editor\n");
        EXPECT_EQ(r.status, 1);
    }
    // Here the first file is sound, so the failure can come only from the second.
    save_text(dir, "good.ed", "3");
    RunResult r = run_velmor(dir, {"-c", "good", "missing"});
    EXPECT_NE(r.out.find("Can't open file missing.ed\nCan't call editor\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.status, 1) << "the second file of -c is loaded the same way";
    EXPECT_FALSE(std::filesystem::exists(dir / "out.ed"));
}

// The expected decimals come out the same whether further digits are cut or rounded: ln(4) is
// 1.386294..., giving 1.38629 either way. c_plus(1, ...) adds down the columns, 1 + 3 and 2 + 4,
// hence vect< 4, 6 >.
TEST(BatchReduce, TranscendentalFunctionsConversionsAndConstructorWiseOperations)
{
    // Digit numbers to 5 decimals, the defaults of the parameter record.
    const struct {
        const char *text;
        const char *result;
    } cases[] = {
        {"sin(1)", "0.84147"},
        {"ln(4)", "1.38629"},
        {"exp(1)", "2.71828"},
        {"vc_plus(vect< 1, 2, 3 >)", "6"},
        {"c_plus(1, mat < 1, 2 >, < 3, 4 >.)", "vect< 4, 6 >"},
        {"to_list(vect< 1, 2 >)", "< 1, 2 >"},
        {"to_field(< < 1, 2 >, < 3, 4 > >)", "mat < 1, 2 >, < 3, 4 >."},
    };
    auto dir = scratch_dir(test_name());
    for (const auto &c : cases) {
        save_text(dir, "in.ed", c.text);
        save_text(dir, "want.ed", c.result);
        RunResult r = run_velmor(dir, {"-c", "in", "want"});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("Expressions in in and want are identical\n"), std::string::npos)
            << c.text << "\n" << r.out;
    }
}

TEST(BatchReduce, FeditlibIsTheInputOutputDirectory)
{
    auto dir = scratch_dir(test_name());
    std::filesystem::create_directories(dir / "lib");
    // in.ed exists only below lib, so a successful run shows that the variable governs reading;
    // the check for lib/out.ed shows the same for writing.
    save_text(dir / "lib", "in.ed", "plus(2, 2)");
    RunResult r = run_velmor(dir, {"-o", "out", "in"}, {{"FEDITLIB", (dir / "lib/").string()}});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "lib/out.ed")) << r.out;
}

} // namespace
