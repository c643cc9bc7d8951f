// Damaged and hostile input run through the built velmor in batch mode: word files holding what
// the editor never writes (among them a recursion through uncounted system applications), files nested or included without bound, extreme init-file values and
// reductions that stop on a fatal error. Each ends with the loader's message, a well-formed
// result or the fatal message, and an exit status that tells which; never a crash or a hang.
#include <gtest/gtest.h>

#include "control/velmor_process.h"

#include <string>
#include <vector>

using namespace velmor_test;

namespace {

// A word file: the words one a line, then the trailer of an Input/Output file.
std::string word_file(const std::vector<std::string> &words)
{
    std::string text;
    for (const std::string &w : words)
        text += w + "\n";
    return text + "1\n2.3\ne\n";
}

TEST(HostileFiles, EveryFileEndsWithItsMessageAndStatus)
{
    struct Case {
        const char *name;
        std::vector<std::string> words;
        const char *message;
        int status;
    } cases[] = {
        {"digit-letter", {"00411e06"}, "Wrong expression on in.ed", 1},
        {"digit-run-letter", {"00311e07", "00411e06"}, "Wrong expression on in.ed", 1},
        {"two-points", {"00311e07", "002e1e07", "002e1e06"}, "Wrong expression on in.ed", 1},
        {"nul-name", {"00240005", "00001e04"}, "Wrong expression on in.ed", 1},
        {"submark-in-def",
         {"00021e88", "00031879", "004d1a04", "004e0304", "0001000c", "00350006", "00350006"},
         "reduce: illegal word in expression", 3},
        {"submark-in-list", {"00031e28", "0002000c", "00622b04", "00612b04", "00622b04"},
         "reduce: illegal word in expression", 3},
        // A binding outside its let is carried as data, as alloc's bindings are.
        {"let-binding-alone", {"00021e49", "00411e04", "00311e06"},
         "Performed 0 reduction steps", 0},
        {"system-application-loop",
         {"00021e88", "00031879", "00461a04", "004e0304", "00021e09", "00461d04", "00030128",
          "004e0002", "00020021", "00310006", "00021c99", "00461d04", "00330107", "00300106"},
         "Performed 999999 reduction steps", 0},
        {"sign-over-a-list", {"0001002c", "00021e68", "00311e06", "00321e06"},
         "st_dec: wrong number text", 3},
        {"constructor-read-as-snap",
         {"00021e38", "00580004", "00021e88", "00031879", "004d1a04", "004e0304", "00010019",
          "00580004", "004e0304"},
         "reduce: illegal word in expression", 3},
        {"plus-over-words-that-cannot-stand-there",
         {"000301b9", "00011d21", "00021e68", "00000009", "00000009", "00000079"},
         "from_red: Error in AP_PRED (00030808,", 3},
    };
    for (const Case &c : cases) {
        auto dir = scratch_dir(std::string("hostile-") + c.name);
        write_file(dir / "in.ed", word_file(c.words));
        RunResult r = run_velmor(dir, {"-o", "out.ed", "in.ed"});
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << "\n" << r.out << r.err;
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out << r.err;
        EXPECT_EQ(r.err, "") << c.name;
        if (c.status == 3) {
            EXPECT_NE(r.out.find("Wrote 1 expression  to out.ed"), std::string::npos) << c.name
                << ": the output file is written all the same";
        }
    }
}

TEST(HostileFiles, NestingDeeperThanTypedTextIsADamagedFile)
{
    auto dir = scratch_dir("hostile-deep");
    std::vector<std::string> words(200000, "00011e68");
    words.push_back("00310006");
    write_file(dir / "in.ed", word_file(words));
    RunResult r = run_velmor(dir, {"-o", "out.ed", "in.ed"});
    EXPECT_NE(r.out.find("Wrong expression on in.ed"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.status, 1);

    std::vector<std::string> shallow(3000, "00011e68");
    shallow.push_back("00310006");
    write_file(dir / "in.ed", word_file(shallow));
    r = run_velmor(dir, {"-o", "out.ed", "in.ed"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Wrote 1 expression"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "") << "under the leak checker, stacks of many segments are no leak";
}

TEST(HostileFiles, AFileIncludedTwiceInItselfEnds)
{
    // < $Seed000, $Seed000 > saved as Seed000.ed
    auto dir = scratch_dir("hostile-self");
    std::vector<std::string> include = {"000101f8", "00530205", "00650205", "00650205",
                                        "00640205", "00300205", "00300205", "00300204"};
    std::vector<std::string> words = {"00021e68"};
    words.insert(words.end(), include.begin(), include.end());
    words.insert(words.end(), include.begin(), include.end());
    write_file(dir / "Seed000.ed", word_file(words));
    RunResult r = run_velmor(dir, {"-o", "out.ed", "Seed000.ed"});
    EXPECT_NE(r.out.find("Warning: Can't load file 'Seed000' in expression"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Wrote 1 expression"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
}

} // namespace
