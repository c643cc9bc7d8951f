// The way back from the reduction unit: results in reduction words (as the unit answers them)
// become the editor's constructs again, read by their construct marks, function words and
// number texts; the two inconsistent results come back in their plain form with their fixed
// texts.
#include "transl/transl_fixture.h"

namespace {

using trfix::hex;

// Each table entry pairs a result in reduction words with the editor words it must become, written
// as hexadecimal text. The first test pushes one entry at a time on R, turns it back through the
// fixture and compares the text. The second calls fromred itself, from R to E, because it also
// needs the message that comes back for a result at odds with its mark. R and E are shared stacks,
// so they are cleared before each case.
struct Back {
    const char *what;
    std::vector<edword> result;     // reduction words, first word first
    const char *editor;             // editor words, top first
};

// A number is a head word followed by its characters, with the character code in the upper half:
// 0031 is the digit 1 and 002E the point. The low half is 7 while more characters follow and 6 on
// the last. The editor form of a whole number drops head and point, so this one becomes 00310006.
constexpr edword N1[] = {0x0001002C, 0x00310007, 0x002E0006};  // the number text 1.
constexpr edword N2[] = {0x0001002C, 0x00320007, 0x002E0006};  // 2.

// Taking vectors as parts lets a whole number text and single words in braces stand side by side
// in one result.
std::vector<edword> words(std::initializer_list<std::vector<edword>> parts)
{
    std::vector<edword> v;
    for (const auto &p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// These must stay above BACK: objects in one file are initialised in the order of their
// definition, and BACK copies both while it is being built.
const std::vector<edword> ONE(std::begin(N1), std::end(N1)), TWO(std::begin(N2), std::end(N2));
// A letter has its character code in the upper half and 4 below; 5 in the low half, as in the $ of
// a case below, says that another letter follows.
constexpr edword A = 0x00410004, F = 0x00460004, T = 0x00540004, X = 0x00580004;
constexpr edword PLUS_FN = 0x00010021, ABS_FN = 0x00120011;

// The upper half of a head word counts its parts, and the third byte holds the mark. Arguments
// stand before the function, the last one first: 00030708 with 2, 1 and plus is a call of three
// parts marked 07, and reads 1 + 2 in the editor. With a name in place of plus the function comes
// first, then 1 and 2. A minus sign is the character 7E: the exponent case, 2 negative and then 1,
// becomes 1e~2.
const Back BACK[] = {
    {"a call marked 07 of an infix primitive", words({{0x00030708}, TWO, ONE, {PLUS_FN}}),
     "00030028 00310006 00010021 00320006"},
    {"a call marked 07 of a name", words({{0x00030708}, TWO, ONE, {F}}),
     "00030099 00460004 00310006 00320006"},
    {"a call marked 08 of a predefined function", words({{0x00030808}, TWO, ONE, {PLUS_FN}}),
     "000300B9 00010021 00310006 00320006"},
    {"an unmarked application of a predefined function", {0x00020008, A, ABS_FN},
     "000200A9 00120011 00410004"},
    {"an unmarked application of a conditional", {0x00020008, T, 0x0002016C, A, X},
     "00020018 00540004 0002006C 00410004 00580004"},
    {"an application of an abstraction", {0x00020008, A, 0x00020038, X, X},
     "00020008 00020038 00580004 00580004 00410004"},
    {"a name beginning with $ is no call", {0x00020008, A, 0x00240005, F},
     "00020008 00240005 00460004 00410004"},
    {"a system application", {0x00020009, A, F}, "00020099 00460004 00410004"},
    {"a system application marked 0F", {0x00020F09, 0x02050103, 0x004C0004},
     "000200A9 00630011 004C0004"},
    {"success$ marked 0E", {0x00020E08, A, 0x00620031}, "0001003E 00410004"},
    {"an infix mark on two operands", {0x00020208, A, F}, "00020099 00460004 00410004"},
    {"a number text", {0x0001002C, 0x00310007, 0x00320007, 0x002E0006}, "00310007 00320006"},
    {"a negative real", {0x0001003C, 0x00330007, 0x002E0007, 0x00350006},
     "007E0007 00330007 002E0007 00350006"},
    {"the real zero without a sign", {0x00300007, 0x002E0007, 0x00300006},
     "00300007 002E0007 00300006"},
    {"a number with exponent",
     words({{0x000200BC, 0x0001003C, 0x00320007, 0x002E0006}, ONE}),
     "00310007 00650007 007E0007 00320006"},
    {"a string with escaped characters", {0x0004000E, 0x00610014, 0x00250014, 0x00220014, 0x00620004},
     "0004000E 00610004 09000003 07000003 00620004"},
    {"a string-pattern variable", {0x00250005, X}, "0001004E 00580004"},
    {"a flat word run", {0x01040003, 0x00610004, 0x02040003}, "00270005 00610005 00600004"},
    {"a list that names a constructor", {0x00020068, 0x0002000E, 0x005F0014, F, A},
     "000200E9 00460004 00410004"},
    {"a when clause of two patterns", {0x000400EC, X, A, 0x02050003, X},
     "000300FB 0002002E 00580004 00410004 02050003 00580004"},
    {"a constructor no construct names", {0x00010FAC, A}, "000100AC 00410004"},
};

class Returning : public trfix::Transl {};

TEST_F(Returning, ResultsBecomeTheEditorsConstructs)
{
    for (const Back &b : BACK) {
        clearstack(&R);
        trfix::push_words(&R, b.result);
        EXPECT_EQ(hex(back()), b.editor) << b.what;
        // The result must be used up; a word left on R would mean that the end of some part was
        // misjudged.
        EXPECT_TRUE(isempty(&R)) << b.what;
    }
}

// A result that contradicts its mark: the plain construct and the message, which the next
// result does not repeat.
TEST_F(Returning, ContradictingResultsComeBackPlainWithTheirMessage)
{
    // In the first case the mark 08 calls for a predefined function but a plain name stands there,
    // so the head comes back as 00030008 without the mark. In the second the word 01050003 stands
    // where TRUE is expected, and the message names it.
    const struct {
        std::vector<edword> result;
        const char *editor;
        const char *message;
    } cases[] = {
        {words({{0x00030808}, TWO, ONE, {F}}), "00030008 00460004 00310006 00320006",
         "from_red: Error in AP_PRED (00030808,0001002c,00460004)"},
        {words({{0x00020B08}, ONE, {0x000300EC, X, 0x01050003, X}}),
         "00020008 000300FB 00580004 01050003 00580004 00310006",
         "from_red: Error in LETP missing TRUE (01050003)"},
    };
    for (const auto &c : cases) {
        clearstack(&R);
        clearstack(&E);
        trfix::push_words(&R, c.result);
        EXPECT_EQ(fromred(&R, &E, 0), c.message);
        EXPECT_EQ(hex(trfix::unmarked(trfix::words_of(&E))), c.editor) << c.message;
        // A consistent result follows at once, and its message must be empty, which shows that the
        // text of the case before was not kept.
        clearstack(&E);
        trfix::push_words(&R, {0x00020808, A, ABS_FN});
        EXPECT_EQ(fromred(&R, &E, 0), "") << c.message;
    }
}

} // namespace
