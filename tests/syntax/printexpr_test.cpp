// The pretty-printer's listings, read as text: layouts that fit, labels and their sections,
// the explicit and paper forms, and the round trip of the explicit form through the parser
// (the text as reaD hands it over: every run of white space one blank, read without
// backtracking). The printed expression is always back on E, word for word.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "editor/params.h"
#include "syntax/printexpr.h"

namespace {

std::vector<edword> words_of(const edstack *st, edword keep = ~0u)
{
    edstack copy = *st;
    std::vector<edword> words;
    for (edword w; (w = popnf(&copy)) != 0;)
        words.push_back(w & keep);
    return words;
}

// The listing as reaD reads it: white space runs folded into one blank.
std::string folded(const std::string &text)
{
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

std::string numbers(int from, int to, const char *sep = ", ")
{
    std::string s;
    for (int i = from; i <= to; ++i)
        s += (s.empty() ? "" : sep) + std::to_string(i);
    return s;
}

// The numbers of a listing in order, label numbers left out.
std::vector<int> numbers_in(const std::string &out)
{
    std::vector<int> seen;
    for (size_t i = 0; i < out.size();) {
        size_t n = out.find_first_of("0123456789", i);
        if (n == std::string::npos)
            break;
        size_t end = out.find_first_not_of("0123456789", n);
        if (n == 0 || out[n - 1] != '_')
            seen.push_back(std::stoi(out.substr(n, end - n)));
        i = end;
    }
    return seen;
}

std::vector<int> one_to(int n)
{
    std::vector<int> all;
    for (int i = 1; i <= n; ++i)
        all.push_back(i);
    return all;
}

// The whole expression `[ [ ... [ 1 ] ... ] ]`, n lists deep, built word by word (the parser
// refuses text nested this deep).
void nested_lists(int n)
{
    edfix::emptystacks();
    push(&E, mkdigit('1', false) | (ET_EXPR_LIST << ETYPE_SHIFT));
    for (int i = 1; i < n; ++i)
        push(&E, mkconstr(0x3F, 1) | (ET_EXPR_LIST << ETYPE_SHIFT));
    push(&E, mkconstr(0x3F, 1) | (ET_EXPR_OR_DEF << ETYPE_SHIFT));
}

class Print : public edfix::EditStacks {
protected:
    void SetUp() override
    {
        EditStacks::SetUp();
        saved_small = small;
        small = 0;
    }
    void TearDown() override
    {
        small = saved_small;
        EditStacks::TearDown();
    }
    // The listing of text, checking that the expression is back on E unchanged.
    std::string listing(const char *text, int page, int flags)
    {
        load(text);
        std::vector<edword> before = words_of(&E);
        std::string out = pp_text(page, flags);
        EXPECT_EQ(words_of(&E), before) << text;
        EXPECT_TRUE(isempty(&A) && isempty(&M)) << text;
        return out;
    }
    int saved_small = 0;
};

struct Case {
    const char *text;
    int page;
    int flags;
    const char *listing;
};

TEST_F(Print, ListingsAsTheFileHoldsThem)
{
    const std::string hundred = "[ " + numbers(1, 100) + " ]";
    const Case cases[] = {
        {"ap sub [ X, Y ] in ( X + Y ) to [ 1, 2 ]", 130, 0,
         "ap sub [ X , Y ]\n   in ( X + Y )\nto [ 1 , 2 ]\n\n"},
        {"let X = 1, Y = 2 in ( X + Y )", 130, PP_SEPARATOR,
         "---------------------------------------------------------\n\n"
         "let X = 1 ,\n    Y = 2\nin ( X + Y )\n\n"},
        // the body is too wide for the room left after `in `
        {"let X = 1 in dis$on[ 1, 2, 3, 4 ]", 21, 0,
         "let X = 1\nin ?_001\n\n\n?_001:\n\ndis$on[ 1, 2, 3, 4 ]\n\n"},
        {hundred.c_str(), 40, 0,
         "[ 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , .._001 ]\n\n\n"
         ".._001:\n\n9 , 10 , 11 , 12 , 13 , 14 , 15 , .._002\n\n\n"
         ".._002:\n\n16 , 17 , 18 , 19 , 20 , 21 , 22 , .._003"},
        // a long name that does not fit beside the text before it
        {"ap Abcdefghijklmnopqrstuvwxyz to [ 1 ]", 24, 0,
         "ap ?_001\nto [ 1 ]\n\n\n?_001:\n\nAbcdefghijklmnopqrstuvwxyz\n\n"},
        {"def F [ X ] = ( X * 2 ), G [ Y ] = Y in F [ 3 ]", 130, PP_EXPLICIT,
         "def \n  F [ X ] = ( X * 2 ) ,\n  G [ Y ] = Y\nin _call_ F [ 3 ]\n\n"},
        {"def F [ X ] = ( X * 2 ) in sub [ X ] in if true then 'Ab c` else X", 130, PP_PAPER,
         "LETREC \n  f x = ( * x 2 )\nIN LAMBDA x \n   IN IF TRUE\n      THEN 'Ab c`\n"
         "      ELSE x\n\n"},
        {"f { 1, 2 }", 130, PP_EXPLICIT, "_kon_ F{1 , 2}\n\n"},
        {"[ #, 1 ]", 130, 0, "[ # , 1 ]\n\n"},
        // the list of a `sub` leaves its body to the next escape: the body follows the tail
        {"sub [ A, B, C, D, E, F, G, H, I, J, K, L ] in ( A + L )", 30, 0,
         "sub [ A , B , C , D , .._001 ]\nin ( A + L )\n\n\n.._001:\n\n"
         "E , F , G , H , I , J , .._002\n\n\n.._002:\n\nK , L\n\n"},
    };
    for (const Case &c : cases) {
        std::string out = listing(c.text, c.page, c.flags);
        std::string want = c.listing;
        EXPECT_EQ(out.substr(0, want.size()), want) << c.text << "\n" << out;
    }
}

TEST_F(Print, TheExplicitFormNeverWritesLabels)
{
    const std::string hundred = "let X = [ " + numbers(1, 100) + " ] in ( X + X )";
    std::string out = listing(hundred.c_str(), 21, PP_EXPLICIT);
    EXPECT_EQ(out, "let X = [ " + numbers(1, 100, " , ") + " ]\nin ( X + X )\n\n");
}

TEST_F(Print, EveryPartIsInTheListingWhateverTheWidth)
{
    const std::string hundred = "let X = [ " + numbers(1, 100) + " ] in ( X + X )";
    for (int page : {0, 1, 7, 21, 22, 23, 40}) {
        EXPECT_EQ(numbers_in(listing(hundred.c_str(), page, 0)), one_to(100)) << page;
    }
}

TEST_F(Print, DeepAndWideExpressionsArePrintedWhole)
{
    const int deep = 200000;
    nested_lists(deep);
    std::vector<edword> before = words_of(&E);
    std::string out = pp_text(130, PP_EXPLICIT);
    std::string want;
    for (int i = 0; i < deep; ++i)
        want += "[ ";
    want += "1";
    for (int i = 0; i < deep; ++i)
        want += " ]";
    EXPECT_TRUE(out == want + "\n\n") << out.substr(0, 200);
    EXPECT_EQ(words_of(&E), before);
    // the normal form: a section every few dozen levels, each one holding the next label
    out = pp_text(130, 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), '['), deep);
    EXPECT_EQ(std::count(out.begin(), out.end(), ']'), deep);
    EXPECT_EQ(words_of(&E), before);
    // 20000 numbers in a list at width 40: a list tail in every section
    std::string wide = "[ " + numbers(1, 20000) + " ]";

    EXPECT_EQ(numbers_in(listing(wide.c_str(), 40, 0)), one_to(20000));
}

TEST_F(Print, AWholeCallIsPrintedWhenTheCursorRestsOnItsName)
{
    load("F [ 1, 2 ]");
    edfix::enter();     // the cursor on the call's function name
    EXPECT_EQ(pp_text(130, 0), "F [ 1 , 2 ]\n\n");
}

// Random expressions of any words (rows or none, any types, any arities up to 5) print in every
// form at any width, and the expression is left as it was.
TEST_F(Print, AnyWordsPrintAndStayInPlace)
{
    std::mt19937 rng(16);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    size_t total = 0;
    for (int round = 0; round < 300; ++round) {
        edfix::emptystacks();
        std::vector<edword> words;      // reading order
        long due = 1;
        while (due > 0) {
            due -= 1;
            edword type = static_cast<edword>(pick(64)) << ETYPE_SHIFT;
            int kind = words.size() > 400 ? 5 : pick(6);
            if (kind == 0 || kind == 1) {
                const kwrow &r = kwtb[pick(kwtblen)];
                edword n = static_cast<edword>(pick(6));
                words.push_back((isconstr(r.key) ? mkconstr(r.key, n) : r.key) | type);
                if (isconstr(words.back()))
                    due += n;
            } else if (kind == 2 || kind == 3) {
                edword n = static_cast<edword>(1 + pick(5));
                words.push_back(mkconstr(static_cast<edword>(pick(256)) | CONSTR_BIT, n) | type);
                due += n;
            } else {
                int len = 1 + pick(12);
                for (int i = 0; i < len; ++i)
                    words.push_back(mkletter('a' + pick(26), i + 1 < len) | type);
            }
        }
        for (auto it = words.rbegin(); it != words.rend(); ++it)
            push(&E, *it);
        std::vector<edword> before = words_of(&E);
        for (int flags : {0, PP_EXPLICIT, PP_PAPER}) {
            std::string out = pp_text(pick(60), flags | PP_SEPARATOR);
            EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
        }
        ASSERT_EQ(words_of(&E), before) << round;
        total += words.size();
    }
    EXPECT_GT(total, 300u * 100u);
}

// Every construct with a typed form, printed in the explicit form and read back. The types in
// the marks may differ: `_call_ f [ x ]` is read directly as an expression, where `f [ x ]` was
// read as an expression retyped as a call. (A string with a run of blanks cannot come back
// whole: reaD folds every run of white space into one blank.)
TEST_F(Print, TheExplicitFormReadsBackWordForWord)
{
    const char *programs[] = {
        "ap sub [ X, Y ] in ( X + Y ) to [ 1, 2 ]",
        "[. X ]. X",
        "let X = 1, Y = 2 in ( X + Y )",
        "letpar X = 1 in X",
        "letp X = 1 in X",
        "def F [ X ] = X, G [ ] = 1 in F [ G ]",
        "def F [ N ] = N in F [ 3 ]",
        "def &from A import [ B, C ] in B",
        "if true then 1 else 2",
        "/* 'c` */ 1",
        "< 1, nil, true, emptyset >",
        "'ab'c``",
        "'a\"#b`",
        "case when ( X, Y ) guard true do X, when ( Y, X ) guard true do Y otherwise 1 end",
        "case when as < X > Y guard true do 1, when list X Y guard true do 2 end",
        "caserec_f F when X guard true do 1 otherwise 2 end",
        "switch when X guard true do 1 end",
        "match X 1 2 3",
        "dis$on[ 1, 2, 3, 4 ]",
        "map$_[ 1, 2 ]",
        "one$of[ 1 ]",
        "success$[ 1 ]",
        "mat < 1, 2 >, < 3, 4 >.",
        "bmat < true >.",
        "smat < 'a` >.",
        "mmat < mat < 1 >. >.",
        "vect< 1, 2 >",
        "tvect< 1 >",
        "bvect< false >",
        "stvect< 'a` >",
        "f { 1, 2 }",
        "plus( 1 , 2 )",
        "replace(A, 1, 2, 3)",
        "abs(~3)",
        "~12.5e~3",
        "dot A . B",
        "f [ ]",
        "[ #, 1 ]",
        "'a b`",
        "ap sub [ X ] in X to [ $inc ]",
        "ap sub [ X ] in X to [ ^red ]",
        "!abc",
        "rec X : X",
        "<- X X",
        "{. X | [ 1 ] }",
        "sel X X",
        "set X = 1",
        "seq [ 1, 2 ] in 3",
        "alloc X = 1 in X",
        "error: 1",
        "stop: 1, 2",
        "N. 1 2",
        "case when ( X, Y ) guard true do 1 end",
        "case when < X, Y > guard true do 1 end",
        "case when not X guard true do 1 end",
        "o F G",
        "( 1 plus 2 )",
        "ap map$_[ F, G ] to [ 1 ]",
        "true",
        "terminate",
        "nilmat",
    };
    for (const char *text : programs) {
        load(text);
        std::vector<edword> want = words_of(&E, ~MARK_MASK);
        std::string out = pp_text(130, PP_EXPLICIT);
        std::string typed = folded(out);
        load(typed.c_str());
        EXPECT_EQ(words_of(&E, ~MARK_MASK), want) << text << "\nprinted: " << out;
    }
}

}  // namespace
