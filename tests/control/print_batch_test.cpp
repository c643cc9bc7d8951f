// The print modes -p and -P on the built velmor: files saved in a scratch directory by the
// editor's own saveexpr, printed to name.pp beside them; a file that cannot be loaded ends the
// mode at once; a listing that cannot be written is reported and the next file printed.
#include <gtest/gtest.h>

#include "control/saved_text.h"
#include "control/velmor_process.h"

using namespace velmor_test;

namespace {

const std::string VERSION_LINE = "QRM Version 2.3\n";

std::string read_message(const std::string &name) { return "1 expression  read from " + name + "\n"; }

TEST(BatchPrint, EveryFileIsPrintedBesideItself)
{
    auto dir = scratch_dir(test_name());
    save_text(dir / "a.ed", "let X = 1 in ( X + 2 )");
    save_text(dir / "b.ed", "def F [ X ] = X in sub [ Y ] in F [ Y ]");
    write_file(dir / "a.pp", "an older listing\n");     // written over without a question
    RunResult r = run_velmor(dir, {"-p", "a.ed", "b"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, VERSION_LINE + read_message("a.ed") + read_message("b.ed"));
    EXPECT_EQ(read_file(dir / "a.pp"), "let X = 1\nin ( X + 2 )\n\n");
    EXPECT_EQ(read_file(dir / "b.pp"), "def \n  F [ X ] = X\nin sub [ Y ]\n   in F [ Y ]\n\n");
    // -P wins over -p: the paper form
    r = run_velmor(dir, {"-pP", "b.ed"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir / "b.pp"), "LETREC \n  f x = x\nIN LAMBDA y \n   IN ( f y )\n\n");
}

TEST(BatchPrint, AFileThatCannotBeLoadedEndsTheMode)
{
    auto dir = scratch_dir(test_name());
    save_text(dir / "a.ed", "1");
    save_text(dir / "c.ed", "3");
    RunResult r = run_velmor(dir, {"-p", "a.ed", "missing.ed", "c.ed"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Can't open file missing.ed"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "a.pp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "c.pp"));
}

TEST(BatchPrint, AListingThatCannotBeWrittenIsReportedAndTheNextFilePrinted)
{
    auto dir = scratch_dir(test_name());
    save_text(dir / "a.ed", "1");
    save_text(dir / "b.ed", "2");
    std::filesystem::create_directory(dir / "a.pp");    // a directory cannot be opened for writing
    RunResult r = run_velmor(dir, {"-p", "a.ed", "b.ed"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, VERSION_LINE + read_message("a.ed") + "Can't open a.pp\n" +
                         "error in prettyprint a.ed\n" + read_message("b.ed"));
    EXPECT_EQ(read_file(dir / "b.pp"), "2\n\n");
}

}  // namespace
