// Listings written to real files in batch mode: names completed for their kind (an
// Input/Output extension cut off), writing over and appending without a question, the printing
// commands with their parameters, and every failure answered -1 with its message: a file that
// cannot be created, a name over the limit, a full disk.
#include "syntax/edit_fixture.h"
#include "editor/file_fixture.h"
#include "editor/files.h"
#include "editor/params.h"
#include "editor/prettyprint.h"
#include "editor/printcmds.h"
#include "syntax/printexpr.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using filecap::contents;
using filecap::shown;

// Gives each test a directory for its listings and keeps the protocol globals from leaking:
// protocoll is saved and put back, and protfil is emptied, since a name left there would keep the
// protocol on for later tests.
class Listing : public edfix::EditStacks {
protected:
    fs::path dir;
    int saved_protocoll = 0;
    void SetUp() override
    {
        EditStacks::SetUp();
        dir = filecap::test_dir("listing");
        filecap::default_file_kinds();
        saved_protocoll = protocoll;
    }
    void TearDown() override
    {
        protocoll = saved_protocoll;
        protfil[0] = '\0';
        EditStacks::TearDown();
    }
    std::string at(const std::string &name) const { return (dir / name).string(); }
};

TEST_F(Listing, NamesAreCompletedForTheirKind)
{
    // Loaded once for the four cases: printing must leave the expression in place, or the later
    // files would differ.
    load("( 1 + 2 )");
    const struct {
        const char *name;
        int kind;
        const char *file;
    } cases[] = {
        {"a.ed", FK_PRETTY, "a.pp"},    // the Input/Output extension gives way to the kind's
        {"b", FK_PRETTY, "b.pp"},
        {"c", FK_ASCII, "c.asc"},
        {"d.txt", FK_PROT, "d.txt"},
    };
    // A name without an extension gets the one of its kind, .ed is replaced by it, and another
    // extension such as .txt stays as typed.
    for (const auto &c : cases) {
        EXPECT_EQ(prettyprint(at(c.name).c_str(), "w", 130, 0, c.kind), 0) << c.name;
        EXPECT_EQ(contents(dir / c.file), "( 1 + 2 )\n\n") << c.name;
    }
}

TEST_F(Listing, WritingReplacesAndAppendingAddsWithoutAQuestionInBatchMode)
{
    std::string file = at("x.pp");
    // The old line shows that "w" really replaces: it must be gone from the final text.
    std::ofstream(file) << "older\n";
    load("1");
    EXPECT_EQ(prettyprint(file.c_str(), "w", 130, 0, FK_PRETTY), 0);
    load("2");
    // PP_SEPARATOR puts the dashed line and a blank line before the new listing, so it stands
    // between 1 and 2.
    EXPECT_EQ(prettyprint(file.c_str(), "a", 130, PP_SEPARATOR, FK_PRETTY), 0);
    EXPECT_EQ(contents(file),
              "1\n\n---------------------------------------------------------\n\n2\n\n");
}

TEST_F(Listing, FailuresAnswerMinusOneWithTheirMessage)
{
    load("1");
    std::string nodir = at("no/such/dir/x.pp");
    std::string out = shown([&] { EXPECT_EQ(prettyprint(nodir.c_str(), "w", 130, 0, 1), -1); });
    EXPECT_EQ(out, "Can't open " + nodir + "\n");
    // 300 characters are more than a file name may have on Linux. The message shows the name as
    // given, without a completed extension.
    std::string huge = at(std::string(300, 'n'));
    out = shown([&] { EXPECT_EQ(prettyprint(huge.c_str(), "w", 130, 0, 1), -1); });
    EXPECT_EQ(out, "Can't open " + huge + "\n");
    // a full disk: the writes or the close fail, so the listing is not reported as written
    fs::create_symlink("/dev/full", dir / "full.pp");
    std::string full = at("full.pp");
    // /dev/full can be opened but refuses every write. With buffered output the error may appear
    // only at the close, so that has to be checked too; the message differs from the one for a
    // failed open.
    out = shown([&] { EXPECT_EQ(prettyprint(full.c_str(), "w", 130, 0, 1), -1); });
    EXPECT_EQ(out, "Can't write file " + full + "\n");
}

TEST_F(Listing, TheCommandsPrintTheirForms)
{
    fs::path home = fs::current_path();
    fs::current_path(dir);      // the commands take names of at most 64 characters
    load("def F [ X ] = X in F [ 1 ]");
    EXPECT_EQ(cmd_pp("n"), 0);
    EXPECT_EQ(contents(dir / "n.pp"), "def \n  F [ X ] = X\nin F [ 1 ]\n\n");
    // Appending by command adds no separator line: the file is simply the same listing twice.
    EXPECT_EQ(cmd_append("n"), 0);
    EXPECT_EQ(contents(dir / "n.pp"), "def \n  F [ X ] = X\nin F [ 1 ]\n\n"
                                      "def \n  F [ X ] = X\nin F [ 1 ]\n\n");
    // Blanks around the name are dropped. This form goes to the .asc file and marks the call with
    // _call_.
    EXPECT_EQ(cmd_print("  e "), 0);
    EXPECT_EQ(contents(dir / "e.asc"), "def \n  F [ X ] = X\nin _call_ F [ 1 ]\n\n");
    // Writes over the n-style listing form with LETREC, small letters and the call as ( f 1 ),
    // also under .pp.
    EXPECT_EQ(cmd_paper("p"), 0);
    EXPECT_EQ(contents(dir / "p.pp"), "LETREC \n  f x = x\nIN ( f 1 )\n\n");
    // The limit counts the name as typed: 65 characters are refused, while 64 pass although .pp is
    // still added.
    std::string out = shown([&] { EXPECT_EQ(cmd_pp(std::string(65, 'x').c_str()), -1); });
    EXPECT_EQ(out, "Invalid Parameter\n");
    EXPECT_EQ(cmd_pp(std::string(64, 'x').c_str()), 0);
    EXPECT_TRUE(fs::exists(dir / (std::string(64, 'x') + ".pp")));
    // The working directory belongs to the whole process, so later tests with relative names
    // depend on this.
    fs::current_path(home);
}

TEST_F(Listing, ProtocollSetsTheFileAndItsLetters)
{
    // Letters change the value found in protocoll and leave the rest. For "run pA", 132 is 128 |
    // 4: 64 takes the place of 128, 8 is added and 4 stays, giving 76. An unknown letter is
    // reported, yet the b before it still counts and the protocol is on.
    const struct {
        const char *text;
        int before;
        int after;
        const char *message;
    } cases[] = {
        {"run", 132, 132, "Protocoll on\n"},
        {"run b", 4, 196, "Protocoll on\n"},
        {"run pA", 132, 64 | 8 | 4, "Protocoll on\n"},
        {"run aPl", 64 | 8 | 4, 128, "Protocoll on\n"},
        {"run L", 128, 132, "Protocoll on\n"},
        {"run bx", 0, 192, "Protocoll on\nUnknown option x\n"},
    };
    for (const auto &c : cases) {
        protocoll = c.before;
        std::string out = shown([&] { cmd_protocoll(c.text); });
        EXPECT_EQ(out, c.message) << c.text;
        EXPECT_EQ(protocoll, c.after) << c.text;
        EXPECT_STREQ(protfil, "run") << c.text;
    }
    std::string out = shown([&] { EXPECT_EQ(cmd_protocoll("  "), 0); });
    EXPECT_EQ(out, "Protocoll off\n");
    EXPECT_STREQ(protfil, "");
    // The name is set again so that the last check means something: a refused name does not keep
    // the old protocol but turns it off.
    std::snprintf(protfil, sizeof protfil, "run");
    out = shown([&] { EXPECT_EQ(cmd_protocoll(std::string(65, 'p').c_str()), -1); });
    EXPECT_EQ(out, "Invalid Parameter\n");
    EXPECT_STREQ(protfil, "");
}

}  // namespace
