// The way to the reduction unit: the exact words sent for the constructs that are rewritten,
// the answers (hole, missing file, double definition, incompatible clauses, the first error
// kept), inclusion of real expression files and reduction-form files, and the message table.
#include <filesystem>
#include <fstream>
#include "editor/files.h"
#include "editor/params.h"
#include "transl/transl_fixture.h"

namespace {

using trfix::hex;
using trfix::words_of;

// Arguments stand in reverse in the reduction words: F [ 1, 2 ] is sent as 00030708, then 2., then
// 1., then F, so the function is the last part of the application.
struct Sent {
    const char *typed;
    const char *words;      // reduction words, the top of R first
};

// Number texts: 1. is 0001002C 00310007 002E0006, 2. is 0001002C 00320007 002E0006.
const Sent SENT[] = {
    {"ap F to [1, 2]", "00030008 0001002C 00320007 002E0006 0001002C 00310007 002E0006 00460004"},
    {"( 1 plus 2 )", "00030208 0001002C 00320007 002E0006 0001002C 00310007 002E0006 00010021"},
    {"let X = 1 in X", "00020A08 0001002C 00310007 002E0006 00020038 00580004 00580004"},
    {"letpar X = 1 in X", "0002000A 0001002C 00310007 002E0006 00020038 00580004 00580004"},
    {"letp X = 1 in X",
     "00020B08 0001002C 00310007 002E0006 000300EC 00580004 02050003 00580004"},
    {"if T then 1 else 2",
     "00020108 00540004 0002006C 0001002C 00310007 002E0006 0001002C 00320007 002E0006"},
    {"dot A . B", "0002016C 00410004 00420004"},
    // alloc and its bindings cross under a code the unit gives no meaning to, their own as
    // the mark: the unit would read 0x0F as a string and 0x49 as a conditional closure.
    {"alloc X = 1 in 2",
     "00020F7F 0002497F 00580004 0001002C 00310007 002E0006 0001002C 00320007 002E0006"},
    // So do case_c and its clauses, which the unit would read as a list and as cases; an
    // s_case in a body keeps its code, a case the unit knows.
    {"case_c when 1 do s_case when 2 guard true do 3 end end",
     "00026A7F 00028A7F 0001002C 00310007 002E0006 0002008A 000300EC 0001002C 00320007 002E0006 "
     "02050003 0001002C 00330007 002E0006 05050003 05050003"},
    {"head(L)", "00020F08 02050103 004C0004"},
    {"tail(L)", "00020F08 01050103 004C0004"},
    {"plus(1, 2)", "00030808 0001002C 00320007 002E0006 0001002C 00310007 002E0006 00010021"},
    {"F [ 1, 2 ]", "00030708 0001002C 00320007 002E0006 0001002C 00310007 002E0006 00460004"},
    {"f [ ]", "00460004"},
    {"~3e~2", "000200BC 0001003C 00320007 002E0006 0001003C 00330007 002E0006"},
    {"12.5", "0001002C 00310007 00320007 002E0007 00350006"},
    {"'a\"%b`", "0003000E 00610014 00250014 00620014"},
    {"F{1, 2}",
     "00030968 0002000E 005F0014 00460014 0001002C 00310007 002E0006 0001002C 00320007 002E0006"},
    {"F{ }", "00010968 0002000E 005F0014 00460014"},
    {"vect< 1 >", "0002008C 04030003 00010068 0001002C 00310007 002E0006"},
    {"btvect< true >", "0002009C 01030003 00010068 02050003"},
    {"svect< 'a` >", "0002008C 05030003 00010068 0001000E 00610014"},
    {"bmat < true >.", "00020078 01030003 00010068 02050003"},
    {"mmat < mat < 1 >. >.",
     "00020078 09030003 00010068 00020078 04030003 00010068 0001002C 00310007 002E0006"},
    {"dis$on[ A, B, C, D ]", "00050F08 005D0031 00410004 00420004 00430004 00440004"},
    {"map$[ A, B ]", "00030F08 005F0031 00410004 00420004"},
    {"map$_[ A, B ]", "00030F08 00600031 00410004 00420004"},
    {"one$of[ A ]", "00020F08 00610031 00410004"},
    {"success$[ A ]", "00020E08 00410004 00620031"},
    {"\\X", "0001001C 00580004"},
    {"error: A", "00410004"},
    {"[. X ]. X", "0002005A 00580004 00580004"},
    {"!abc", "00400005 00410005 00620005 00630005 002E0005 00700005 00720005 00650004"},
    {"def F [ X ] = X, G [ ] = 1 in F [ 2 ]",
     "00030098 00020068 00460004 00470004 00020068 00020038 00580004 00580004 "
     "0001002C 00310007 002E0006 00020708 0001002C 00320007 002E0006 00460004"},
    {"def &from A import [ B ] in B",
     "00030098 00020068 00260005 00010005 00010004 00420004 00020068 00410004 "
     "00030808 0001000E 00420014 00260005 00010005 00010004 006C0021 00420004"},
    {"case when ( X, Y ) guard true do X otherwise Y end",
     "00020088 000400EC 00580004 00590004 02050003 00580004 000100DC 00590004"},
    {"caserec_f F when X guard true do X end",
     "000301C8 00460004 000300EC 00580004 02050003 00580004 05050003"},
    {"case when '\"as\".*\"X\"` guard true do X end",
     "00020088 000300EC 0001000E 000200A8 0E050003 00250005 00580004 02050003 00580004 05050003"},
    {"match X A B C", "000400FC 00580004 00410004 00420004 00430004"},
};

class Sending : public trfix::Transl {};

TEST_F(Sending, RewrittenConstructsCarryTheirMarks)
{
    // sent() also expects the answer TR_OK, so a case can fail on its code as well as on its
    // words.
    for (const Sent &s : SENT)
        EXPECT_EQ(sent(s.typed), s.words) << s.typed;
}

TEST_F(Sending, TheTranslationTakesTheExpressionOffItsStack)
{
    // The words are copied out and pushed back over BOOL_TRUE, so that the expression has
    // something beneath it.
    std::vector<edword> expr = typed("( 1 + 2 )");
    clearstack(&E);
    push(&E, BOOL_TRUE);    // the word below the expression stays
    trfix::push_words(&E, expr);
    // tored must stop exactly at the end of the expression: one word too many would empty E, one
    // too few would leave two words on it.
    EXPECT_EQ(tored(&E, &R), TR_OK);
    EXPECT_EQ(words_of(&E).size(), 1u);
    EXPECT_EQ(hex(words_of(&E)), "02050003");
}

// Translation goes on past a problem, so a case can give words even when its code is not TR_OK.
struct Answered {
    const char *typed;
    int code;
    const char *words;      // "" when only the code matters
};

// In the two cases with clauses the number of patterns counts: two against one gives TR_WHENS, two
// against two in another order gives TR_OK. In the fourth case the hole in the first body is met
// before the second F, so TR_HOLE is kept and TR_DOUBLE is not reported.
const Answered ANSWERS[] = {
    // a hole stays and the rest is translated
    {"ap # to [1]", TR_HOLE, "00020008 0001002C 00310007 002E0006 02000003"},
    {"\\#", TR_HOLE, "0001001C 02000003"},
    {"def F [ ] = 1, F [ ] = 2 in F", TR_DOUBLE, ""},
    {"def F [ X ] = #, F [ ] = 2 in F", TR_HOLE, ""},      // the first error stays
    {"case when ( X, Y ) guard true do 1, when X guard true do 2 end", TR_WHENS, ""},
    {"case when ( X, Y ) guard true do 1, when ( Y, X ) guard true do 2 end", TR_OK, ""},
    {"$missing", TR_NOFILE, "00240005 004D0005 00690005 00730005 00730005 00690005 006E0005 00670004"},
    {"^missing", TR_NOFILE, "005E0005 004D0005 00690005 00730005 00730005 00690005 006E0005 00670004"},
};

TEST_F(Sending, AnswersTheFirstProblemAndTranslatesToTheEnd)
{
    for (const Answered &a : ANSWERS) {
        std::string words = sent(a.typed, a.code);
        if (a.words[0]) {
            EXPECT_EQ(words, a.words) << a.typed;
        }
    }
    // Translated again on its own so that errfn comes from this inclusion. The name typed in small
    // letters is stored with a capital first letter, as the words 004D0005 and so on in the table
    // show.
    translate("$missing");
    EXPECT_STREQ(errfn, "Missing");
}

TEST_F(Sending, TheDuplicateCheckCanBeSwitchedOff)
{
    // doub_def is global, so it is set back below. EXPECT_EQ does not leave the function on
    // failure, which means the reset is reached in that case too.
    doub_def = 1;
    EXPECT_EQ(translate("def F [ ] = 1, F [ ] = 2 in F"), TR_OK);
    doub_def = 0;
}

// Included files: an expression file and a reduction-form file in a directory of their own.
class Inclusion : public trfix::Transl {
protected:
    std::string dir;
    char savedlib[FILE_KINDS][EDITLIB_SIZE] = {};

    void SetUp() override
    {
        trfix::Transl::SetUp();
        // The process number keeps test programs that run at the same time out of one another's
        // directory. The closing slash is needed because write_words appends the file name
        // directly.
        dir = std::string(VELMOR_TEST_TMP) + "/inclusion." + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(dir);
        // The library paths are global; the whole table is saved here and copied back in TearDown,
        // so savedlib must have the same dimensions as editlib.
        std::memcpy(savedlib, editlib, sizeof savedlib);
        std::snprintf(editlib[FK_IO], EDITLIB_SIZE, "%s", dir.c_str());
        std::snprintf(editlib[FK_RED], EDITLIB_SIZE, "%s", dir.c_str());
    }
    void TearDown() override
    {
        // The paths are restored before the directory is removed, so editlib does not point to a
        // deleted place in between.
        std::memcpy(editlib, savedlib, sizeof savedlib);
        std::filesystem::remove_all(dir);
        trfix::Transl::TearDown();
    }

    // Writes one word per line as eight hexadecimal digits, first word first. With trailer set,
    // three more lines follow the expression; the .ed files here have them and the .red file does
    // not.
    void write_words(const std::string &file, const std::vector<edword> &words, bool trailer)
    {
        std::ofstream out(dir + file);
        for (edword w : words) {
            char line[16];
            std::snprintf(line, sizeof line, "%08lx\n", static_cast<unsigned long>(w));
            out << line;
        }
        if (trailer)
            out << "1\n2.3\ne\n";
    }
};

TEST_F(Inclusion, AnExpressionFileIsTranslatedInPlace)
{
    // The file carries the capital letter that the typed name inc receives; on a case-sensitive
    // file system inc.ed would not be found.
    write_words("Inc.ed", typed("( 1 + 2 )"), true);
    std::string before = editfil[FK_IO];
    // The sum stands in the place of $inc with its own infix mark: 00030208 follows directly on
    // 00020008.
    EXPECT_EQ(sent("ap sub [ X ] in X to [ $inc ]"),
              "00020008 00030208 0001002C 00320007 002E0006 0001002C 00310007 002E0006 "
              "00010021 00020038 00580004 00580004");
    EXPECT_EQ(editfil[FK_IO], before);      // the current file names are as they were
}

TEST_F(Inclusion, AFileThatIncludesItselfEndsAsAMissingFile)
{
    // The file brings in the same $self again, so inclusion would go on without end; the
    // translation must give up and answer TR_NOFILE.
    write_words("Self.ed", typed("$self"), true);
    EXPECT_EQ(translate("$self"), TR_NOFILE);
}

TEST_F(Inclusion, AReductionFileIsSentAsItStands)
{
    // These are reduction words already, so the three words of 7. appear unchanged after 00020008.
    write_words("Red.red", {0x0001002C, 0x00370007, 0x002E0006}, false);
    EXPECT_EQ(sent("ap sub [ X ] in X to [ ^red ]"),
              "00020008 0001002C 00370007 002E0006 00020038 00580004 00580004");
}

TEST(Messages, TheTableHoldsItsRowsInOrder)
{
    // The message of an answer is in row -code, so a row inserted in the middle would give later
    // codes the wrong texts.
    EXPECT_EQ(NTORMSG, 21);
    EXPECT_STREQ(tormsg[0], "das war wohl nix !");
    EXPECT_STREQ(tormsg[2], "Can't load file '%s' in expression");
    EXPECT_STREQ(tormsg[-TR_HOLE], "Can't reduce #");
    EXPECT_STREQ(tormsg[-TR_DOUBLE], "Double-defined function");
    EXPECT_STREQ(tormsg[-TR_WHENS], "WHEN's are incompatible");
    EXPECT_STREQ(tormsg[20], "multiple pattern not allowed in this velmor-version");
}

} // namespace
