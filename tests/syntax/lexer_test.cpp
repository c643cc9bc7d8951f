// The token readers and the searches they rest on: what each reader pushes onto B and answers
// for good and bad text, the coded errors and their messages, keyword literal matching and the
// call-constructor choice.
#include "syntax/syntax.h"
#include "syntax/stack_words.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using stackwords::words;

// Each test starts and ends with an empty B, because the readers push onto that shared stack and
// the checks compare its whole contents.
class Lexer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stacks are global and outlive a test, so they are created by whichever test first
        // finds B without storage. Creating them again for later tests is skipped.
        if (B.top == nullptr) {
            ASSERT_EQ(createstacks(), 1);
        }
        clearstack(&B);
    }
    void TearDown() override { clearstack(&B); }
};

// B from bottom to top: the words in the order the reader pushed them.
words pushed() { return stackwords::pushed(&B); }

// The character sits in the upper 16 bits, the tag in the low bits, and settype adds the hole type
// of the position. For example 'a' with tag 4 gives 0x00610004 before the type is set.
edword letter(char c, edword tag, int t) { return settype((edword(c) << 16) | tag, t); }

// A name or digit run as the words the readers push: first with tag first, the rest with more.
words atom(const std::string &s, edword first, edword more, int t)
{
    // The low bit of the tag tells whether more of the same atom lies below a word on the stack.
    // "X1$" with tags 4 and 5 becomes X/4, 1/5, $/5, so reading from the top runs down through the
    // fives and ends at the four. The unsigned cast keeps bytes above 0x7F from spreading sign
    // bits into the upper half.
    words ws;
    for (size_t i = 0; i < s.size(); ++i)
        ws.push_back(settype((edword(static_cast<unsigned char>(s[i])) << 16) | (i ? more : first), t));
    return ws;
}

// The answer is what the reader returned; consumed counts the bytes it moved past, leading blanks
// included, so "  foo bar" read as a name gives 5.
struct Read {
    int answer;
    size_t consumed;
};

// The reader gets the address of a local pointer and advances it, which is how the stopping place
// is measured. Nothing here clears B, so several runs in a row pile their results up on it.
template <typename F> Read run(const char *text, F reader)
{
    const char *p = text;
    int answer = reader(&p);
    return {answer, static_cast<size_t>(p - text)};
}

TEST_F(Lexer, Names)
{
    // An answer of 0 means the text ended; otherwise it is the character that stopped the reader.
    // The first letter is stored as a capital, while a leading underscore stays. An ampersand
    // belongs to a name in ET_FCALL but ends it in ET_EXPR, hence 3 and 1 bytes for "a&b". A
    // predefined name in lower case becomes a single function word instead of letters.
    struct { int t; const char *text; int answer; size_t consumed; words b; } cases[] = {
        {ET_EXPR, "x1$", 0, 3, atom("X1$", 4, 5, ET_EXPR)},
        {ET_VAR, "  foo bar", ' ', 5, atom("Foo", 4, 5, ET_VAR)},
        {ET_VAR, "_x]", ']', 2, atom("_x", 4, 5, ET_VAR)},
        {ET_EXPR, "a#b@c,", ',', 5, atom("A#b@c", 4, 5, ET_EXPR)},
        {ET_EXPR, "Plus", 0, 4, atom("Plus", 4, 5, ET_EXPR)},          // names are case-sensitive
        {ET_EXPR, "plus1", 0, 5, atom("Plus1", 4, 5, ET_EXPR)},
        {ET_EXPR, "plus$x", 0, 6, atom("Plus$x", 4, 5, ET_EXPR)},      // the whole name counts
        {ET_EXPR, "lets", 0, 4, atom("Lets", 4, 5, ET_EXPR)},
        {ET_FCALL, "a&b(", '(', 3, atom("A&b", 4, 5, ET_FCALL)},
        {ET_EXPR, "a&b", '&', 1, atom("A", 4, 5, ET_EXPR)},
        {ET_EXPR, "plus(1,2)", '(', 4, {0x00010021}},
        {ET_FCALL, "plus", 0, 4, {settype(0x00010021, ET_FCALL)}},
        {ET_EXPR, "fopen ", ' ', 5, {0x80000021}},
        {ET_EXPR, "getwd", 0, 5, {0x80180001}},
        {ET_EXPR, "x", 0, 1, atom("X", 4, 5, ET_EXPR)},
    };
    for (const auto &c : cases) {
        // The comparison takes in all of B, so the words of the previous case must go first.
        clearstack(&B);
        Read r = run(c.text, [&](const char **p) { return getletstr(c.t, p, TAG_LETTER); });
        EXPECT_EQ(r.answer, c.answer) << c.text;
        EXPECT_EQ(r.consumed, c.consumed) << c.text;
        EXPECT_EQ(pushed(), c.b) << c.text;
    }
}

// Every refusal answers its code and leaves exactly one hole of the position's type on B.
TEST_F(Lexer, NameRefusals)
{
    // Predefined names are refused where a variable or pattern is bound, although the Names cases
    // accept them in ET_EXPR and ET_FCALL. Reserved words are refused in ET_EXPR too, and "Set"
    // with a capital counts as one of them.
    struct { int t; const char *text; int k; } cases[] = {
        {ET_VAR, "let", LEX_KEYWORD_NOT_EXPECTED},
        {ET_EXPR, "then x", LEX_KEYWORD_NOT_EXPECTED},
        {ET_PATTERN, "Set", LEX_KEYWORD_NOT_EXPECTED},
        {ET_VAR, "plus", LEX_PREDEF_NOT_EXPECTED},
        {ET_VAR_LIST, "fopen", LEX_PREDEF_NOT_EXPECTED},
        {ET_VAR_OR_FDEC, "hd", LEX_PREDEF_NOT_EXPECTED},
        {ET_PATTERN, "tl", LEX_PREDEF_NOT_EXPECTED},
        {ET_PATTERN_LIST, "cons", LEX_PREDEF_NOT_EXPECTED},
        {ET_VAR_OR_LET, "exp", LEX_PREDEF_NOT_EXPECTED},
        {ET_PATTERN_OR_LETP, "ln", LEX_PREDEF_NOT_EXPECTED},
        {ET_COND_EXPR, "x", LEX_LETTER_NOT_EXPECTED},
        {ET_NUM, "x", LEX_LETTER_NOT_EXPECTED},
        {ET_EXPR, "1x", LEX_LETTER_EXPECTED},
        {ET_EXPR, "", LEX_LETTER_EXPECTED},
        {ET_EXPR, "   ", LEX_LETTER_EXPECTED},
    };
    for (const auto &c : cases) {
        clearstack(&B);
        Read r = run(c.text, [&](const char **p) { return getletstr(c.t, p, TAG_LETTER); });
        EXPECT_EQ(r.answer, lexerr(c.t, c.k)) << c.text;
        EXPECT_EQ(pushed(), words{settype(HOLE, c.t)}) << c.text;
    }
}

TEST_F(Lexer, Numbers)
{
    auto real = [](const char **p) { return getreal(ET_NUM, p); };
    // The sign ~, the point and the e are pushed as digit words like the digits themselves, with
    // tag 6 on the first word and 7 on the rest. A blank ends the number, so "3 e2" yields 3 and
    // the exponent is left unread.
    struct { const char *text; int answer; std::string digits; } cases[] = {
        {"~3.25e~2", 0, "~3.25e~2"},
        {"  42 ]", ' ', "42"},
        {"12.5+", '+', "12.5"},
        {"1e5,", ',', "1e5"},
        {"~7", 0, "~7"},
        {"0", 0, "0"},
        {"3 e2", ' ', "3"},
    };
    for (const auto &c : cases) {
        clearstack(&B);
        Read r = run(c.text, real);
        EXPECT_EQ(r.answer, c.answer) << c.text;
        EXPECT_EQ(pushed(), atom(c.digits, 6, 7, ET_NUM)) << c.text;
    }
}

TEST_F(Lexer, NumberRefusals)
{
    const int t = ET_NUM;
    // What stays on B depends on where reading failed. A missing digit after the point or after a
    // leading ~ keeps the part already read, so "12.x" leaves 12. A missing exponent discards the
    // number and leaves a hole. Empty or blank text is no error: it answers 0 and leaves a hole.
    struct { const char *text; int (*reader)(int, const char **); int answer; words b; } cases[] = {
        {"3.", getreal, lexerr(t, LEX_DIGIT_EXPECTED), atom("3", 6, 7, t)},   // no point left
        {"12.x", getnumber, lexerr(t, LEX_DIGIT_EXPECTED), atom("12", 6, 7, t)},
        {"3e", getreal, lexerr(t, LEX_REAL_EXPECTED), {settype(HOLE, t)}},    // number dropped
        {"~1.5e~", getreal, lexerr(t, LEX_REAL_EXPECTED), {settype(HOLE, t)}},
        {"~x", getnumber, lexerr(t, LEX_DIGIT_EXPECTED), atom("~", 6, 7, t)},
        {"~", getreal, lexerr(t, LEX_DIGIT_EXPECTED), atom("~", 6, 7, t)},
        {"x", getnumber, lexerr(t, LEX_NUMBER_EXPECTED), {settype(HOLE, t)}},
        {".5", getreal, lexerr(t, LEX_NUMBER_EXPECTED), {settype(HOLE, t)}},
        {"", getnumber, 0, {settype(HOLE, t)}},                              // left as a hole
        {"  ", getreal, 0, {settype(HOLE, t)}},
    };
    for (const auto &c : cases) {
        clearstack(&B);
        Read r = run(c.text, [&](const char **p) { return c.reader(t, p); });
        EXPECT_EQ(r.answer, c.answer) << c.text;
        EXPECT_EQ(pushed(), c.b) << c.text;
    }
    // Holes that take no number.
    clearstack(&B);
    // B is not cleared between these two calls, so the check below finds both holes in call order.
    EXPECT_EQ(run("1", [](const char **p) { return getnumber(ET_VAR, p); }).answer,
              lexerr(ET_VAR, LEX_NUMBER_NOT_EXPECTED));
    EXPECT_EQ(run("1", [](const char **p) { return getreal(ET_STR, p); }).answer,
              lexerr(ET_STR, LEX_REAL_NOT_EXPECTED));
    EXPECT_EQ(pushed(), (words{settype(HOLE, ET_VAR), settype(HOLE, ET_STR)}));
}

TEST_F(Lexer, DigitRuns)
{
    // Unlike the other readers, getdigstr pushes no hole when it fails, so a caller must supply
    // one if B has to hold an expression.
    EXPECT_EQ(run("x", [](const char **p) { return getdigstr(ET_NUM, p, TAG_DIGIT); }).answer,
              lexerr(ET_NUM, LEX_DIGIT_EXPECTED));
    EXPECT_TRUE(pushed().empty());
    // The caller chooses the tag of the first digit. With TAG_DIGIT_MORE even the 9 carries tag 7,
    // which joins the run to words already on B rather than starting a new atom.
    Read r = run("907.", [](const char **p) { return getdigstr(ET_NUM, p, TAG_DIGIT_MORE); });
    EXPECT_EQ(r.answer, '.');
    EXPECT_EQ(pushed(), atom("907", 7, 7, ET_NUM));
}

TEST_F(Lexer, Strings)
{
    const int t = ET_STR;
    const edword s1 = mkconstr(ED_STRING, 1), s2 = mkconstr(ED_STRING, 2),
                 s3 = mkconstr(ED_STRING, 3);
    auto ch = [&](char c) { return letter(c, TAG_LETTER, t); };
    // Sub-expressions are pushed before their constructor, whose arity counts direct members. In
    // "'ab'c``" the inner string wraps c as s1, then the outer one wraps a, b and that string as
    // s3. Characters in a string all have the first-letter tag, so each is an atom of its own.
    // Strings still open when reading stops are closed, and one without members becomes
    // EMPTYSTRING.
    struct { const char *text; int answer; words b; } cases[] = {
        {"'ab'c``", 0, {ch('a'), ch('b'), ch('c'), s1, s3}},
        {"'ab", 0, {ch('a'), ch('b'), s2}},                       // closed at the end of the text
        {"'`", 0, {settype(EMPTYSTRING, t)}},
        {"  'a b` x", ' ', {ch('a'), ch(' '), ch('b'), s3}},
        {"'a'", 0, {ch('a'), settype(EMPTYSTRING, t), s2}},
        {"'a\tb`", '\t', {ch('a'), s1}},                           // stops at a control byte
        {"''x`y`", 0, {ch('x'), s1, ch('y'), s2}},
    };
    for (const auto &c : cases) {
        clearstack(&B);
        Read r = run(c.text, [&](const char **p) { return getstr(t, p); });
        EXPECT_EQ(r.answer, c.answer) << c.text;
        EXPECT_EQ(pushed(), c.b) << c.text;
    }
}

TEST_F(Lexer, StringRefusals)
{
    // The three results gather on B for one check at the end. Empty text is refused here, whereas
    // the number readers answer 0 for it.
    EXPECT_EQ(run("'a`", [](const char **p) { return getstr(ET_EXPR, p); }).answer,
              lexerr(ET_EXPR, LEX_STRING_NOT_EXPECTED));
    EXPECT_EQ(run("a`", [](const char **p) { return getstr(ET_STR, p); }).answer,
              lexerr(ET_STR, LEX_STRING_EXPECTED));
    EXPECT_EQ(run("", [](const char **p) { return getstr(ET_STRING_MAT_ELEMENTS, p); }).answer,
              lexerr(ET_STRING_MAT_ELEMENTS, LEX_STRING_EXPECTED));
    EXPECT_EQ(pushed(), (words{settype(HOLE, ET_EXPR), settype(HOLE, ET_STR),
                               settype(HOLE, ET_STRING_MAT_ELEMENTS)}));
}

// Nesting stops at 96 levels: the reader stops at the quote that would open the 97th, with every
// open level closed, so B holds one whole string.
TEST_F(Lexer, DeeplyNestedString)
{
    std::string text(200, '\'');
    Read r = run(text.c_str(), [](const char **p) { return getstr(ET_STR, p); });
    EXPECT_EQ(r.answer, '\'');
    EXPECT_EQ(r.consumed, 96u);
    // The size of the top expression equals that of the stack exactly when nothing lies beneath
    // it, which shows that all the levels were closed into one expression.
    EXPECT_EQ(exprsize(&B), stacksize(&B));
    EXPECT_EQ(topof(&B), mkconstr(ED_STRING, 1));
}

// Every reader, in every hole type, on every prefix of awkward texts held in buffers of exactly
// their size (so the sanitizer sees any read past the end): the answer is the character where
// reading stopped, -1, or a coded error of that type; B holds exactly one whole expression.
TEST_F(Lexer, ReadersStayInsideTheText)
{
    const char *texts[] = {"~12.5e~3x", "plus$x(1)", "'a'b`'`` c", "x1$#@&y", "3.e", "~.", "_",
                           "let", "'\x7f'", "\xff\xfe"};
    int (*readers[])(int, const char **) = {
        getnumber, getreal, getstr,
        [](int t, const char **p) { return getletstr(t, p, TAG_LETTER); }};
    for (const char *text : texts) {
        std::string all = text;
        for (size_t len = 0; len <= all.size(); ++len) {
            // The vector holds the prefix and its terminating zero and nothing more. A std::string
            // or literal would leave readable bytes after a cut prefix and hide an overrun.
            std::vector<char> buf(all.begin(), all.begin() + static_cast<long>(len));
            buf.push_back(0);
            for (int t = 0; t < NETYPES; ++t) {
                for (auto reader : readers) {
                    clearstack(&B);
                    const char *p = buf.data();
                    int answer = reader(t, &p);
                    size_t at = static_cast<size_t>(p - buf.data());
                    SCOPED_TRACE(all.substr(0, len) + " type " + std::to_string(t));
                    ASSERT_LE(at, len);
                    if (answer >= 0) {
                        // The stopping character is compared as unsigned: where char is signed,
                        // the byte 0xFF would otherwise read as -1, which is a separate answer
                        // here.
                        EXPECT_EQ(answer, static_cast<unsigned char>(*p));
                    } else if (answer < -1) {
                        EXPECT_EQ(lexerr_type(answer), t);
                        EXPECT_NE(lexerr_text(answer), nullptr);
                    }
                    // This must hold before the next check, because exprsize needs an expression
                    // on the stack.
                    ASSERT_GT(stacksize(&B), 0);
                    EXPECT_EQ(exprsize(&B), stacksize(&B));
                }
                // The literal matcher gets the same exact-size buffers, with each format of the
                // table, and may not claim more characters than the prefix has.
                for (int row = 0; row < kwtblen; ++row)
                    ASSERT_LE(static_cast<size_t>(matchwrds(kwtb[row].fmt, buf.data())), len);
            }
        }
    }
}

TEST(LexErrors, CodesAndMessages)
{
    EXPECT_EQ(NEMSG, 14);
    // The code packs type and error number into one negative value: -40 is -(2 * 16 + 8). Type 60
    // with number 15 must come apart again unchanged.
    EXPECT_EQ(lexerr(2, 8), -40);
    EXPECT_EQ(lexerr_k(lexerr(60, 15)), 15);
    EXPECT_EQ(lexerr_type(lexerr(60, 15)), 60);
    EXPECT_STREQ(lexerr_text(lexerr(2, LEX_LETTER_EXPECTED)), "Letter expected");
    EXPECT_STREQ(lexerr_text(lexerr(8, LEX_REAL_EXPECTED)), "Real expected");
    EXPECT_STREQ(lexerr_text(lexerr(0, LEX_KEYWORD_NOT_EXPECTED)), "Keyword not expected");
    EXPECT_STREQ(lexerr_text(lexerr(29, LEX_PREDEF_NOT_EXPECTED)),
                 "Predefined functionname not expected");
    // Answers of -1 and above are not coded errors, so they have no message.
    EXPECT_EQ(lexerr_text(-1), nullptr);
    EXPECT_EQ(lexerr_text(0), nullptr);
    EXPECT_EQ(lexerr_text(']'), nullptr);
}

TEST(Search, MatchKeywordLiterals)
{
    // A hole escape is \033 with three more bytes, which may be zero, so matching has to stop at
    // the escape and not rely on the terminating zero. Letters, digits and underscore right after
    // a keyword spoil the match unless ^C follows the literal in the format. Trailing blanks of a
    // format need no counterpart in the text, and a format that starts with a blank matches
    // nothing.
    struct { const char *fmt, *text; int len; } cases[] = {
        {"then \033\000\000\000", "then x", 4},
        {"then \033\000\000\000", "then(", 4},
        {"then \033\000\000\000", "thenx", 0},    // a keyword ends at a word boundary
        {"then \033\000\000\000", "then_", 0},
        {"then \033\000\000\000", "the", 0},
        {"end", "end", 3},
        {"end", "end1", 0},
        {"ok  ", "ok", 2},
        {"<\003 \033\001\006\002", "<x", 1},      // ^C: no boundary needed
        {"<>\003", "<>x", 2},
        {"<>\003", "< >", 0},
        {"/*\003", "/*c", 2},
        {"[.\003 ", "[.", 2},
        {"\"\033\002\002\001\"\003", "\"x", 1},   // a literal ends at a hole escape
        {"\033\064\000\004 =", "\033\064", 0},    // a hole is no literal
        {"", "", 0},
        {"x", "", 0},
        {" in", " in", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(matchwrds(c.fmt, c.text), c.len) << c.fmt << " / " << c.text;
}

TEST(Search, KeywordRowOfText)
{
    // The hole type selects among rows with the same literal: "<" is row 21 in ET_EXPR and 61 in
    // ET_LIST. "<>" must win over "<", so row 20 comes before 21. Typed "plus" finds row 224 and
    // "+" finds 220, two rows for the same function.
    struct { int t; const char *text; int row; size_t consumed; } cases[] = {
        {ET_EXPR, "let x = 1 in x", 3, 3},
        {ET_EXPR, "set x = 1", 11, 3},
        {ET_EXPR, "lambda", 139, 6},
        {ET_EXPR, "Set", 158, 3},
        {ET_EXPR, "<>", 20, 2},
        {ET_EXPR, "< 1 >", 21, 1},
        {ET_LIST, "< 1 >", 61, 1},
        {ET_EXPR, "plus(1, 2)", 224, 4},
        {ET_EXPR, "+", 220, 1},
        {ET_COND_EXPR, "then 1 else 2", 17, 4},
        {ET_OTHERWISE_OR_END, "end", 70, 3},
        {ET_EXPR, "setx", -1, 0},
        {ET_EXPR, "then", 17, 4},                 // the then-else row also takes <expr>
        {ET_SET, "let", -1, 0},
        {ET_EXPR, "", -1, 0},
    };
    for (const auto &c : cases) {
        const char *p = c.text, *fmt = nullptr;
        int row = wrdsearch(&fmt, &p, kwtb, kwtblen, c.t);
        EXPECT_EQ(row, c.row) << c.text;
        EXPECT_EQ(static_cast<size_t>(p - c.text), c.consumed) << c.text;
        if (row >= 0) {
            // On a match the format pointer moves past the literal by as many bytes as the text
            // pointer, so both stand at what follows the keyword. Without a match the text pointer
            // stays put.
            EXPECT_EQ(fmt, kwtb[row].fmt + c.consumed) << c.text;
        }
    }
}

TEST(Search, ReservedAndPredefinedNames)
{
    EXPECT_GE(iskwrd("let x", kwrds, nkwrds), 0);
    EXPECT_GE(iskwrd("case_c", kwrds, nkwrds), 0);
    EXPECT_EQ(iskwrd("letter", kwrds, nkwrds), -1);
    EXPECT_EQ(iskwrd("Let", kwrds, nkwrds), -1);
    EXPECT_EQ(iskwrd("", kwrds, nkwrds), -1);
    // The result is an index into the table passed in, and the name ends at the bracket.
    // Interactions such as fopen are in their own table, so a search of functions misses them.
    int plus = ispredfct("plus(1)", functions, nfunct);
    ASSERT_GE(plus, 0);
    EXPECT_STREQ(functions[plus].name, "plus");
    EXPECT_EQ(ispredfct("plusx", functions, nfunct), -1);
    EXPECT_EQ(ispredfct("fopen", functions, nfunct), -1);
    EXPECT_GE(ispredfct("read_M2", interactions, nintact), 0);
    // The lookup by word disregards the hole type and SHOWN_MARK, but the low byte must agree:
    // 0x31 in place of 0x21 finds nothing.
    EXPECT_EQ(ispredef(settype(0x00010021, ET_FCALL) | SHOWN_MARK, functions, nfunct), plus);
    EXPECT_EQ(ispredef(0x00010031, functions, nfunct), -1);
}

TEST(Search, CallConstructors)
{
    // The index is shifted by one so that -1 can be tested. Counts 2 to 5 give 0xA9, 0xB9, 0xC9
    // and 0xD9; the other counts tried here fall back to 0x99.
    const edword expected[] = {0x99, 0x99, 0x99, 0xA9, 0xB9, 0xC9, 0xD9, 0x99, 0x99};
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(callkon(n - 1), expected[n]) << n - 1;
    const edword plus = settype(0x00010021, ET_FCALL), fopen = 0x80000021, neg = 0x00350011;
    // The count includes the function itself, so plus with two arguments needs three
    // sub-expressions and gets 0xB9, while two are refused with 0. For neg the answer follows the
    // count, not the code passed in: 0x99 with two sub-expressions becomes 0xA9. checkf knows
    // functions and checkia interactions, and each answers 0 for the other's words.
    EXPECT_EQ(checkf(plus, mkconstr(0xB9, 3)), 0xB9u);
    EXPECT_EQ(checkf(plus, mkconstr(0xA9, 2)), 0u);
    EXPECT_EQ(checkf(neg, mkconstr(0x99, 2)), 0xA9u);
    EXPECT_EQ(checkf(fopen, mkconstr(0xB9, 3)), 0u);
    EXPECT_EQ(checkia(fopen, mkconstr(0xB9, 3)), 0xB9u);
    EXPECT_EQ(checkia(0x80180001, mkconstr(0x99, 1)), 0x99u);  // getwd: no arguments
    EXPECT_EQ(checkia(plus, mkconstr(0xB9, 3)), 0u);
}

TEST(Search, InfixFunctions)
{
    // A symbol row alone does not make a function infix: c_plus is shown as c_+ and still answers
    // 0. The hole type in the word makes no difference, as quot with type 5 shows.
    EXPECT_EQ(isprim(0x00010021, kwtb, kwtblen), KW_INFIX);              // plus shown as +
    EXPECT_EQ(isprim(settype(0x004F0021, 5), kwtb, kwtblen), KW_INFIX);  // quot
    EXPECT_EQ(isprim(0x00120011, kwtb, kwtblen), 0u);                    // abs
    EXPECT_EQ(isprim(0x002F0021, kwtb, kwtblen), 0u);                    // c_plus, shown c_+
    EXPECT_EQ(isprim(mkletter('P', false), kwtb, kwtblen), 0u);
    EXPECT_EQ(isprim(mkdigit('1', true), kwtb, kwtblen), 0u);
    EXPECT_EQ(isprim(HOLE, kwtb, kwtblen), 0u);
}

} // namespace
