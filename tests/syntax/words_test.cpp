// Editor words and their tables: row counts, rows that a shifted or mistyped table
// would get wrong, and the word tests.
#include "syntax/words.h"
#include "reduce/words.h"   // the translation includes both: no name may clash
#include "syntax/stacks.h"
#include "reduce/stacks.h"
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The counts are written out as numbers, so adding or dropping a row has to be repeated here on
// purpose. The sizeof checks compare the arrays themselves, not just the constants that loops run
// to.
TEST(WordTables, RowCounts)
{
    EXPECT_EQ(NETYPES, 61);
    EXPECT_EQ(nkwrds, 72);
    EXPECT_EQ(nfunct, 112);
    EXPECT_EQ(nintact, 39);
    EXPECT_EQ(NNEWETB, 58);
    EXPECT_EQ(NFKT, 400);
    EXPECT_EQ(sizeof etptb / sizeof etptb[0], 61u);
    EXPECT_EQ(sizeof functions / sizeof functions[0], 112u);
    EXPECT_EQ(sizeof interactions / sizeof interactions[0], 39u);
}

TEST(WordTables, EtptbKeyRows)
{
    // Each entry gives the row number, the placeholder, the two accepts words and the two cls
    // words. The samples run from row 0 to row 60, the last, so a row lost or inserted in between
    // shows up in the later ones.
    struct { int t; const char *ph; uint32_t a0, a1, c0, c1; } rows[] = {
        {0, "<expr>", 0x00000001, 0, 0x00080001, 0},
        {2, "<var>", 0x00000002, 0, 0x20200007, 0x00000003},
        {12, "<string>", 0x00000040, 0, 0x10000249, 0},
        {17, "<string_mat_rows>", 0x00030000, 0, 0x00012001, 0},
        {21, "<mat_mat_elements>", 0x00021000, 0, 0x20001001, 0x00000001},
        {26, "<var | fdec>", 0x00000002, 0, 0x00040002, 0},
        {28, "<expr>", 0x00000001, 0, 0x00000001, 0},
        {33, "<otherwise | end >", 0x00800000, 0, 0x00800000, 0},
        {35, "<pattern_list>", 0x00020000, 0x00000001, 0x20000000, 0x00000001},
        {38, "<expr>", 0x00000001, 0, 0x00000001, 0},
        {39, "<pattern>", 0x20000000, 0x00000001, 0x20000000, 0x00000001},
        {42, "<string>", 0x10000000, 0, 0x18000001, 0x08000000},
        {47, "<pattern1>", 0, 0x00000001, 0x20000000, 0x00000001},
        {52, "<var | let>", 0x00000002, 0, 0x00000002, 0x00000008},
        {56, "<when>", 0, 0x00000020, 0x00080001, 0x00000020},
        {60, "<var | sel>", 0x00000002, 0x00000080, 0x00080003, 0x00000080},
    };
    for (const auto &r : rows) {
        const etprow &e = etptb[r.t];
        EXPECT_STREQ(e.placeholder, r.ph) << r.t;
        EXPECT_EQ(e.accepts[0], r.a0) << r.t;
        EXPECT_EQ(e.accepts[1], r.a1) << r.t;
        EXPECT_EQ(e.cls[0], r.c0) << r.t;
        EXPECT_EQ(e.cls[1], r.c1) << r.t;
    }
}

TEST(WordTables, ListAndStringHoles)
{
    // The loop below asks about all 61 types, so a type missing from a set must answer false.
    // Types 41 and 43 are in both sets: they are lists and string holes at once.
    std::set<int> lists = {1, 3, 7, 9, 11, 13, 15, 16, 17, 18, 19, 20, 21, 22, 24, 32, 35, 41, 43,
                           46, 51, 54, 57, 59};
    std::set<int> strings = {40, 41, 42, 43};
    for (int t = 0; t < NETYPES; ++t) {
        EXPECT_EQ(islisttype(t), lists.count(t) == 1) << t;
        EXPECT_EQ(isstringhole(t), strings.count(t) == 1) << t;
    }
    // One step outside the table on either side, -1 and 61, must answer false.
    EXPECT_FALSE(islisttype(-1));
    EXPECT_FALSE(islisttype(61));
}

struct fn { const char *name; int number, arity; };

// Linear search by exact name, nullptr when it isn't there. The result points into tb itself, so
// subtracting two results gives the distance between their rows.
const functrow *find(const functrow *tb, int n, const char *name)
{
    for (int i = 0; i < n; ++i)
        if (std::strcmp(tb[i].name, name) == 0)
            return &tb[i];
    return nullptr;
}

TEST(WordTables, FunctionsRows)
{
    // A function word has its number from bit 16 up, its arity from bit 4 and 1 in the low nibble:
    // 106 is 0x6A, so 106/1 gives 0x006A0011, and plus as 1/2 gives 0x00010021.
    EXPECT_EQ(functions[0].code, 0x006A0011u);             // AND 106/1
    EXPECT_STREQ(functions[111].name, "xor");
    EXPECT_EQ(find(functions, nfunct, "plus")->code, 0x00010021u);
    // Pins the order ord, specmap, plus, which isn't alphabetical; sorting the table would break
    // this.
    EXPECT_EQ(find(functions, nfunct, "specmap") - find(functions, nfunct, "ord"), 1);
    EXPECT_EQ(find(functions, nfunct, "plus") - find(functions, nfunct, "specmap"), 1);
    // Numbers needn't be unique here: substr and substruct share 61/3. The expected word is built
    // from number and arity, so both the code and the separate arity column are checked.
    fn rows[] = {{"AND", 106, 1},   {"cut", 30, 3},      {"mreplace", 89, 4}, {"replace", 34, 4},
                 {"repstr", 90, 4}, {"substr", 61, 3},   {"substruct", 61, 3}, {"specmap", 116, 2},
                 {"sscanf", 115, 2}, {"vc_div", 44, 1},  {"xor", 8, 2},       {"lgen", 62, 3},
                 {"char", 112, 1},  {"ord", 113, 1},     {"head", 99, 1},     {"rank", 27, 1}};
    for (const auto &r : rows) {
        const functrow *f = find(functions, nfunct, r.name);
        ASSERT_NE(f, nullptr) << r.name;
        EXPECT_EQ(f->code, mkfunc(r.number, r.arity)) << r.name;
        EXPECT_EQ(f->arity, r.arity) << r.name;
    }
    // Runs over the whole table: the arity packed into the code must agree with the arity column,
    // and no function word may pass for an interaction.
    for (int i = 0; i < nfunct; ++i) {
        EXPECT_TRUE(isfuncword(functions[i].code)) << functions[i].name;
        EXPECT_FALSE(isinteraction(functions[i].code)) << functions[i].name;
        EXPECT_EQ(funcarity(functions[i].code), functions[i].arity) << functions[i].name;
    }
}

TEST(WordTables, InteractionRows)
{
    EXPECT_STREQ(interactions[0].name, "bind");
    EXPECT_STREQ(interactions[38].name, "read_M2");
    // Interactions have the layout of function words with the top bit set: fopen is number 0 with
    // arity 2, and getwd is number 0x18 = 24 with arity 0.
    EXPECT_EQ(find(interactions, nintact, "fopen")->code, 0x80000021u);
    EXPECT_EQ(find(interactions, nintact, "getwd")->code, 0x80180001u);
    fn rows[] = {{"fseek", 10, 3}, {"set_speed", 28, 2}, {"read_M1", 38, 1}, {"get", 26, 1}};
    for (const auto &r : rows)
        EXPECT_EQ(find(interactions, nintact, r.name)->code, mkinteraction(r.number, r.arity));
    // A set drops duplicates, so a size of 39 proves the numbers distinct. The highest is 39 and 8
    // is unused, which means they fill 0 to 39 with that one gap.
    std::set<int> numbers;
    for (int i = 0; i < nintact; ++i) {
        EXPECT_TRUE(isinteraction(interactions[i].code)) << interactions[i].name;
        numbers.insert(funcnumber(interactions[i].code));
    }
    EXPECT_EQ(numbers.size(), 39u);
    EXPECT_EQ(numbers.count(8), 0u);
    EXPECT_EQ(*numbers.rbegin(), 39);
}

TEST(WordTables, Newetb)
{
    // Pairs of index and expected entry, chosen mostly at the edges of the runs of -1. The
    // numbering goes on after a gap without a jump: 18 gives 14 and 29, the next mapped pin, gives
    // 15, so one shifted entry would upset the pins after it.
    int want[][2] = {{0, 0},   {11, 11}, {12, -1}, {15, -1}, {16, 12}, {18, 14}, {19, -1},
                     {28, -1}, {29, 15}, {30, 16}, {31, -1}, {32, -1}, {33, 17}, {35, 19},
                     {36, -1}, {37, -1}, {38, 20}, {50, 32}, {57, 39}};
    for (auto &w : want)
        EXPECT_EQ(newetb[w[0]], w[1]) << w[0];
}

// From the top, 0x0003C10E is arity 3 in the upper half, the two marks in 0xC000, type 1 in the
// six bits below and code 0x0E in the low byte.
TEST(Words, ConstructorFields)
{
    constexpr edword c = 0x0003C10E;   // string of 3 elements, type 1, both display marks
    static_assert(isconstr(c) && arity(c) == 3 && constrcode(c) == 0x0E);
    EXPECT_EQ(wordkey(c), 0x0Eu);
    EXPECT_EQ(etype(c), 1);
    EXPECT_TRUE(isshown(c) && iselided(c));
    // settype clears the display marks as well: 42 is 0x2A and the C is gone. The arity functions
    // leave the lower half as it was.
    EXPECT_EQ(settype(c, 42), 0x00032A0Eu);
    EXPECT_EQ(incarity(c), 0x0004C10Eu);
    EXPECT_EQ(decarity(c), 0x0002C10Eu);
    EXPECT_EQ(setarity(c, 9), 0x0009C10Eu);
}

TEST(Words, Transparent)
{
    // Goes through the codes 0x08, 0x18 up to 0xF8; with low nibble 8 none is transparent. The
    // second loop takes ten codes with low nibble 9 that are.
    for (edword code = 0x08; code < 0x100; code += 0x10)
        EXPECT_FALSE(istransparent(code));
    for (edword code : {0x09u, 0x49u, 0x59u, 0x79u, 0x99u, 0xA9u, 0xB9u, 0xC9u, 0xD9u, 0xE9u})
        EXPECT_TRUE(istransparent(mkconstr(code, 2))) << code;
    EXPECT_FALSE(istransparent(0x00010001));   // a function word with low nibble 1
}

TEST(Words, KindsAndKeys)
{
    // wordkey drops the type and the display marks, so a marked word can still be compared with
    // the plain constant; ishole and isskip must likewise see past those bits.
    EXPECT_EQ(wordkey(HOLE | 0xC500), HOLE);
    EXPECT_TRUE(isconstant(HOLE));
    EXPECT_TRUE(ishole(HOLE | 0x0300));
    EXPECT_TRUE(isfuncword(0x00010021));
    EXPECT_EQ(funcnumber(0x00010021), 1);
    EXPECT_EQ(funcarity(0x00010021), 2);
    EXPECT_TRUE(isinteraction(0x80000021));
    EXPECT_EQ(constgroup(BOOL_TRUE), 5);
    EXPECT_EQ(constmember(BOOL_TRUE), 2);
    EXPECT_TRUE(isskip(SKIP_ONE) && isskip(SKIP_STAR) && isskip(SSKIP_ANY | 0x8000));
    EXPECT_FALSE(isskip(PM_END));
    EXPECT_FALSE(isskip(0x10050003));
}

TEST(Words, NamesAndNumbers)
{
    // A one-letter name is one word with tag 4; a two-letter name has tag 5 on top, 4 below.
    EXPECT_EQ(mkletter('X', false), 0x00580004u);
    EXPECT_TRUE(ismultifirst(mkletter('F', true)));
    EXPECT_FALSE(ismultifirst(mkletter('F', false)));
    // 0x0D has bits 0 and 2 set like tag 5, so testing those two bits alone would take this
    // constructor for a letter; bit 3 tells them apart.
    EXPECT_FALSE(ismultifirst(mkconstr(0x0D, 1)));   // a constructor with bits 0 and 2
    EXPECT_TRUE(isletterword(mkletter('o', true)) && !isdigitword(mkletter('o', true)));
    // ~12.5e~3: the first digit word with tag 6, all later ones with tag 7 (typed order).
    const char *num = "~12.5e~3";
    // The sign ~, the point and the e count as digit words too, and wordchar must give back the
    // character unchanged under either tag.
    for (int i = 0; num[i]; ++i) {
        edword w = mkdigit(num[i], i > 0);
        EXPECT_TRUE(isdigitword(w) && ischarword(w));
        EXPECT_EQ(wordtag(w), i == 0 ? TAG_DIGIT : TAG_DIGIT_MORE);
        EXPECT_EQ(wordchar(w), num[i]);
    }
}

}  // namespace
