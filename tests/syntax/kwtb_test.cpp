// The syntax tables: row counts, the row that display and parser choose for the keys they use,
// well-formed formats in every row, alternative rows right after their main rows, function rows
// that agree with the function tables, and the backtracking tables. That every typed form is
// shown as its row says is a display test (tests/syntax/display_test.cpp).
#include "syntax/syntax.h"
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// The literal text a format starts with (up to the first blank or control byte).
std::string firstliteral(const char *fmt)
{
    std::string s;
    for (; static_cast<unsigned char>(*fmt) > 0x20; ++fmt)
        s += *fmt;
    return s;
}

// Every byte of a format is literal text, a line break, ^C ^D ^E, or a hole escape with a valid
// type; the format ends at its terminating zero. Answers the problem or "".
std::string checkformat(const char *fmt)
{
    for (const char *f = fmt; *f != 0; ++f) {
        unsigned char c = static_cast<unsigned char>(*f);
        if (c == FMT_HOLE) {
            unsigned type = static_cast<unsigned char>(f[1]);
            if (type >= NETYPES)
                return "hole type " + std::to_string(type);
            f += FMT_HOLE_LEN - 1;
        } else if (!(isprintch(c) || c == '\n' || c == FMT_NOBOUND || c == FMT_SEP || c == FMT_GUARD)) {
            return "byte " + std::to_string(c);
        }
    }
    return "";
}

TEST(Kwtb, RowCounts)
{
    EXPECT_EQ(kwtblen, 357);
    EXPECT_EQ(rkwtblen, 23);
    int constructors = 0, atoms = 0, functionrows = 0;
    for (int i = 0; i < kwtblen; ++i) {
        edword key = kwtb[i].key;
        if (key <= 0xFF && isconstr(key))
            ++constructors;
        else if (isconstant(key))
            ++atoms;
        else if (isfuncword(key))
            ++functionrows;
    }
    EXPECT_EQ(constructors, 100);
    EXPECT_EQ(atoms, 91);
    EXPECT_EQ(functionrows, 166);
}

TEST(Kwtb, EveryFormatIsWellFormed)
{
    for (int i = 0; i < kwtblen; ++i) {
        EXPECT_EQ(checkformat(kwtb[i].fmt), "") << "row " << i;
        ASSERT_NE(kwtb[i].altfmt, nullptr) << "row " << i;
        EXPECT_EQ(checkformat(kwtb[i].altfmt), "") << "row " << i << " alternative";
    }
    for (int i = 0; i < rkwtblen; ++i)
        EXPECT_EQ(checkformat(rkwtb[i].fmt), "") << "rkwtb row " << i;
}

// A row whose layout can be replaced by the next row (explicit mode, vertical options) must be
// followed by a row of the same construct; so must a hole whose elements use the next row.
TEST(Kwtb, AlternativeRowsFollowTheirMainRow)
{
    for (int i = 0; i < kwtblen; ++i) {
        bool nextrow = (kwtb[i].flags & KW_NEXTROW) != 0;
        for (const char *f = kwtb[i].fmt; *f != 0; ++f)
            if (*f == FMT_HOLE) {
                EXPECT_FALSE(f[2] & HF_NEXTROW && i + 1 >= kwtblen) << "row " << i;
                f += FMT_HOLE_LEN - 1;
            }
        if (!nextrow)
            continue;
        ASSERT_LT(i + 1, kwtblen) << "row " << i;
        EXPECT_EQ(kwtb[i + 1].key, kwtb[i].key) << "row " << i << " flags " << kwtb[i].flags;
    }
}

// Each function row names a function or an interaction (or stands for one as an operator) and
// carries that function's word.
TEST(Kwtb, FunctionRowsCarryTheirFunctionWords)
{
    const std::map<std::string, std::string> symbols = {
        {"|", "lselect"}, {"++", "lunite"}, {"+", "plus"}, {"-", "minus"}, {"*", "mult"},
        {"/", "div"}, {":", "cons"}, {"c_+", "c_plus"}, {"c_-", "c_minus"}, {"c_*", "c_mult"},
        {"c_/", "c_div"}, {"vc_+", "vc_plus"}, {"vc_-", "vc_minus"}, {"vc_*", "vc_mult"},
        {"vc_/", "vc_div"}};
    std::map<std::string, edword> codes;
    for (int i = 0; i < nfunct; ++i)
        codes[functions[i].name] = functions[i].code;
    for (int i = 0; i < nintact; ++i)
        codes[interactions[i].name] = interactions[i].code;
    int seen = 0;
    for (int i = 0; i < kwtblen; ++i) {
        if (!isfuncword(kwtb[i].key))
            continue;
        ++seen;
        std::string name = kwtb[i].fmt;
        bool letterend = isletter(name.back());
        if (!letterend) {
            ASSERT_EQ(name.back(), FMT_NOBOUND) << "row " << i;
            name.pop_back();
        }
        auto sym = symbols.find(name);
        std::string fname = sym == symbols.end() ? name : sym->second;
        ASSERT_TRUE(codes.count(fname)) << "row " << i << " " << name;
        EXPECT_EQ(kwtb[i].key, codes[fname]) << "row " << i << " " << name;
        EXPECT_EQ(kwtb[i].cls[0], 0x20300001u) << "row " << i;
        EXPECT_EQ(kwtb[i].cls[1], 0x00000001u) << "row " << i;
        EXPECT_EQ(kwtb[i].rows, 0) << "row " << i;
        EXPECT_STREQ(kwtb[i].altfmt, "") << "row " << i;
    }
    EXPECT_EQ(seen, 166);
}

// The row the display and the parser choose for a word in a position of a given type.
TEST(Kwtb, RowChosenForKeyAndType)
{
    struct { int t; edword w; int row; const char *shown; } cases[] = {
        {ET_EXPR, 0x00470021, 180, "|"},          // lselect: the `|` row comes first
        {ET_EXPR, 0x06030003, 139, "lambda"},     // typed also as Lambda, set, Set
        {ET_EXPR, 0x00010021, 220, "+"},          // plus
        {ET_FCALL, 0x00010021, 224, "plus"},      // a call's name needs flag 0x04
        {ET_FCALL, 0x002F0021, 252, "c_plus"},
        {ET_EXPR, 0x002F0021, 248, "c_+"},
        {ET_EXPR, 0x004E0021, 332, ":"},          // cons
        {ET_FCALL, 0x004E0021, 333, "cons"},
        {ET_EXPR, 0x003D0031, 202, "substruct"},  // also typed substr
        {ET_EXPR, 0x80000021, 266, "fopen"},
        {ET_EXPR, HOLE, 124, "#"},
        {ET_COND_EXPR, settype(HOLE, ET_COND_EXPR), 124, "#"},
        {ET_ENTRY_LIST, HOLE, 124, "#"},
        {ET_EXPR, NOPAR, 340, "@"},
        {ET_LIST, EMPTYLIST, 60, "<>"},
        {ET_EXPR, EMPTYLIST, 20, "<>"},
        {ET_STR, EMPTYSTRING, 24, "'`"},
        {ET_STRING_PATTERN, EMPTYSTRING, 25, "'`"},
        {ET_EXPR, mkconstr(0x08, 2), 0, "ap"},
        {ET_EXPR, mkconstr(0x68, 3), 21, "<"},
        {ET_LIST, mkconstr(0x68, 1), 61, "<"},
        {ET_PATTERN, mkconstr(0x68, 1), 80, "<"},
        {ET_MAT_MAT_ROW_LIST, mkconstr(0x68, 1), 108, "<"},
        {ET_NUMBER_MAT_ROWS, mkconstr(0x68, 2), 110, "<"},
        {ET_BOOL_MAT_ROWS, mkconstr(0x68, 2), 112, "<"},
        {ET_STRING_MAT_ROWS, mkconstr(0x68, 2), 114, "<"},
        {ET_STR, mkconstr(ED_STRING, 2), 27, "'"},
        {ET_STRING_PATTERN, mkconstr(ED_STRING, 2), 26, "'"},
        {ET_WHEN, mkconstr(0xFB, 3), 72, "when"},
        {ET_EXPR, mkconstr(0x99, 2), 346, ""},
        {ET_EXPR, mkconstr(0xE9, 2), 352, ""},
        {ET_PATTERN, mkconstr(0xE9, 2), 354, ""},
        {ET_FDEC, mkconstr(0x79, 3), 343, ""},
        {ET_LET, mkconstr(0x49, 2), 4, ""},
        {ET_ENTRY, mkconstr(0xBA, 2), 95, "entry"},
        {ET_EXPR_OR_DEF, mkconstr(0x88, 2), 345, "def"},
        {ET_EXPR, mkconstr(0x88, 2) | SHOWN_MARK | (7 << 8), 345, "def"},
    };
    for (const auto &c : cases) {
        int row = encsearch(c.t, c.w, kwtb, kwtblen);
        EXPECT_EQ(row, c.row) << std::hex << c.w << " in type " << std::dec << c.t;
        if (row >= 0) {
            EXPECT_EQ(firstliteral(kwtb[row].fmt), c.shown) << "row " << row;
        }
    }
}

TEST(Kwtb, KeysWithoutRow)
{
    EXPECT_EQ(kwsearch(mkconstr(0x2C, 2), kwtb, kwtblen), -1);  // reduction-side plus
    EXPECT_EQ(kwsearch(0x04000003, kwtb, kwtblen), -1);
    EXPECT_EQ(encsearch(ET_EXPR, 0x00010021, kwtb, 0), -1);
    EXPECT_EQ(encsearch(ET_SET, mkconstr(0x08, 2), kwtb, kwtblen), -1);  // ap is no <set>
    EXPECT_EQ(encsearch(ET_FCALL, 0x00470021 | (ET_FCALL << 8), kwtb, kwtblen), 181);  // lselect
}

TEST(Rkwtb, NamesTheTranslatorWords)
{
    struct { int row; edword key; const char *name; } pins[] = {
        {0, 0x09, "sysAP"}, {1, 0x2C, "plus"}, {8, 0x04000003, "@"}, {10, 0x01040003, "'"},
        {11, 0x02040003, "`"}, {12, 0xE9, "us_kon"}, {18, 0x79, "fdec"}, {22, 0xFC, "PM_MATCH"}};
    for (const auto &p : pins) {
        EXPECT_EQ(rkwtb[p.row].key, p.key) << p.row;
        EXPECT_STREQ(rkwtb[p.row].fmt, p.name) << p.row;
    }
    for (int i = 0; i < rkwtblen; ++i) {
        EXPECT_EQ(rkwtb[i].cls[0], 0x00080001u) << i;
        EXPECT_EQ(rkwtb[i].cls[1], 0u) << i;
    }
    EXPECT_EQ(kwsearch(mkconstr(0x2C, 2), rkwtb, rkwtblen), 1);
}

TEST(Sct, AlternativesByType)
{
    std::map<int, std::string> wantsct = {
        {0, {28, 38}}, {1, {28, 38}}, {27, {28, 38, 24}}, {30, {28, 38, 25}},
        {34, {39}}, {35, {39}}, {47, {39}}, {55, {34, 39}}};
    std::map<int, std::string> wantsct0 = {{26, {24}}, {52, {51}}, {55, {54}}};
    for (int t = 0; t < NETYPES; ++t) {
        EXPECT_EQ(std::string(sct[t]), wantsct[t] + SCT_END) << "sct " << t;
        EXPECT_EQ(std::string(sct0[t]), wantsct0[t] + SCT_END) << "sct0 " << t;
    }
}

} // namespace
