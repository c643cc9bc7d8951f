// The expression parser on the real editor stacks: what a typed line becomes, the readings the
// backtracking finds, the failure reported (the one furthest into the text, with its exact
// message), and where the result goes by the insertion rules of each kind of position.
#include "syntax/edit_fixture.h"
#include "support/fatal_end.h"

namespace {

using namespace edfix;

class Parser : public EditStacks {};

// Parses text as typed at the cursor without inserting it; the expression or the failure text.
std::string parsed(const char *text)
{
    edstack dst{};
    crstack(&dst, SEGMENT_CELLS);
    testing::internal::CaptureStdout();
    int r = ext_input(text, static_cast<int>(std::strlen(text)) + 1, 1, &dst);
    std::string shown = testing::internal::GetCapturedStdout();
    std::string result = r == 1 ? text_of_mirrored(&dst) : "error: " + std::string(parser.errtext);
    if (r != 1) {
        EXPECT_EQ(shown, std::string(parser.errtext) + "\n") << text;
    }
    killstack(&dst);
    return result;
}

TEST_F(Parser, WholeExpressions)
{
    struct { const char *text; const char *expr; } cases[] = {
        {"let X = 1 in ( X + 2 )", "9E[49[X,1],28[X,+,2]]"},
        {"f [a, b]", "99[F,A,B]"},
        {"f [ ]", "99[F,_]"},
        {"plus(1, 2)", "B9[+,1,2]"},
        {"def F [ N ] = N in F [ 3 ]", "88[79[F,N,N],99[F,3]]"},
        {"< 1, 2, 3 >", "68[1,2,3]"},
        {"'ab'c``", "0E[a,b,0E[c]]"},
        {"'a b", "0E[a, ,b]"},
        {"'`", "'`"},
        {"~12.5e~3", "~12.5e~3"},
        {"x1$", "X1$"},
        {"f { a, b }", "E9[F,A,B]"},
        {"sub [ x, y ] in x", "38[X,Y,X]"},
        {"sub x in x", "38[X,X]"},
        {"if true then 1 else 2", "18[true,6C[1,2]]"},
        {"let", "9E[#,#]"},
        {"def", "88[#,#]"},
        {"#", "#"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsed(c.text), c.expr) << c.text;
}

TEST_F(Parser, TheResultCarriesTheHolesType)
{
    edstack dst{};
    crstack(&dst, SEGMENT_CELLS);
    ASSERT_EQ(ext_input("f [a]", LBUF_SIZE, 1, &dst), 1);
    EXPECT_EQ(etype(topof(&dst)), ET_EXPR_OR_DEF) << "read as a call, retyped to the hole's type";
    ASSERT_EQ(ext_input("def F [ N ] = N in 1", LBUF_SIZE, 1, &dst), 1);
    EXPECT_EQ(etype(topof(&dst)), ET_EXPR_OR_DEF);
    EXPECT_EQ(text_of_mirrored(&S0), "88[79[F,N,N],1]") << "S0 holds the parsed expression";
    EXPECT_EQ(whole(), "#") << "the edited expression is not changed";
    killstack(&dst);
}

TEST_F(Parser, FailuresReportTheFurthestOne)
{
    struct { const char *text; const char *message; int pos; } cases[] = {
        // The name reading stops at "1", the call reading at the end (furthest), the
        // constructor application at the start with a coded error: the furthest one wins.
        {"plus 1", "Too many characters or missing '[', '{' or '=' ?", 6},
        {"3e", "Real expected", 2},
        {"f [ 1 ] ]", "Too many characters or missing '[', '{' or '=' ?", 8},
        {"let let = 1 in 2", "Keyword not expected", 4},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(parsed(c.text), "error: " + std::string(c.message)) << c.text;
        EXPECT_EQ(lpos, c.pos) << c.text;
    }
}

TEST_F(Parser, WithoutBacktrackingOnlyTheFirstReadingIsTried)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(type("f [a]", 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Too many characters or missing '[', '{' or '=' ?\n");
    EXPECT_EQ(whole(), "#");
    EXPECT_EQ(type("f [a]", 1), 1);
    EXPECT_EQ(whole(), "99[F,A]");
}

TEST_F(Parser, EmptyLineInsertsNothing)
{
    EXPECT_EQ(type("   "), 0);
    EXPECT_EQ(whole(), "#");
}

TEST_F(Parser, ReplacingTheCursorExpressionKeepsItInS0)
{
    load("f [a, b]");
    ASSERT_EQ(type("g [1]"), 1);
    EXPECT_EQ(text_of_mirrored(&S0), "99[F,A,B]");
    EXPECT_EQ(whole(), "99[G,1]");
    // `%` alone puts the same expression back and S0 still holds it.
    ASSERT_EQ(type("%"), 1);
    EXPECT_EQ(whole(), "99[G,1]");
    EXPECT_EQ(text_of_mirrored(&S0), "99[G,1]");
    ASSERT_EQ(type("h [ % , % ]"), 1);
    EXPECT_EQ(whole(), "99[H,99[G,1],99[G,1]]");
}

TEST_F(Parser, ListElementsGrowTheEnclosingList)
{
    load("[ # ]");
    enter();
    ASSERT_EQ(etype(topof(&E)), ET_EXPR_LIST);
    ASSERT_EQ(type("1, 2, 3"), 1);
    EXPECT_EQ(arity(topof(&M)), 3u);
    EXPECT_EQ(arity(topof(&M1)), 3u) << "all three still ahead of the cursor";
    EXPECT_EQ(text_of(&E), "1") << "the cursor on the first element";
    EXPECT_EQ(whole(), "3F[1,2,3]");
}

TEST_F(Parser, SeveralElementsAreRefusedInExternalMode)
{
    load("[ # ]");
    enter();
    EXPECT_EQ(parsed("1, 2"),
              "error: Cursor at a list. Move cursor to another position, and try it again.");
    EXPECT_EQ(whole(), "3F[#]");
}

TEST_F(Parser, TypingAtTheNameOfACall)
{
    struct { const char *call; const char *typed; const char *after; } cases[] = {
        {"f [a, b]", "g", "99[G,A,B]"},
        {"f [a, b]", "plus", "B9[+,A,B]"},          // arity fits: the call becomes call2
        {"f [a]", "plus", "+"},                     // arity does not fit: the call is replaced
        {"plus(a, b)", "g", "99[G,A,B]"},           // a user name makes it a general call
        {"f [a, b]", "h [ # ]", "99[H,99[F,A,B]]"}, // the hole receives the old call
        {"f [a, b]", "3", "3"},
        {"f { a }", "g", "E9[G,A]"},
        {"f [a]", "def G [ N ] = N", "88[79[G,N,N],99[F,A]]"},
    };
    for (const auto &c : cases) {
        load(c.call);
        enter();
        retype_expr(&E, ET_FCALL);  // as the display types the name of every call
        ASSERT_EQ(type(c.typed), 1) << c.typed;
        EXPECT_EQ(whole(), c.after) << c.call << " <- " << c.typed;
    }
}

TEST_F(Parser, TheOldCallIsPickedIntoS0)
{
    load("f [a, b]");
    enter();
    ASSERT_EQ(type("g"), 1);
    EXPECT_EQ(text_of_mirrored(&S0), "99[F,A,B]");
}

TEST_F(Parser, ADefWithoutGoalTakesTheCursorExpression)
{
    load("f [a]");
    ASSERT_EQ(type("def G [ N ] = N"), 1);
    EXPECT_EQ(whole(), "88[79[G,N,N],99[F,A]]");
    EXPECT_EQ(etype(topof(&E)), ET_EXPR_OR_DEF);
    // At a def only its goal is taken; its declarations go.
    ASSERT_EQ(type("def H [ K ] = K"), 1);
    EXPECT_EQ(whole(), "88[79[H,K,K],99[F,A]]");
}

TEST_F(Parser, DeclarationsTypedAtADeclarationsName)
{
    load("def F [ N ] = N in F [ 3 ]");
    enter();   // into the def
    enter();   // into the declaration: the cursor on its name
    ASSERT_EQ(etype(topof(&E)), ET_VAR_OR_FDEC);
    ASSERT_EQ(type("G [ M ] = M, H [ K ] = K"), 1);
    EXPECT_EQ(arity(topof(&M)), 3u);
    EXPECT_EQ(whole(), "88[79[G,M,M],79[H,K,K],99[F,3]]");
}

TEST_F(Parser, BindingsTypedAtABindingsName)
{
    load("let X = 1 in X");
    enter();
    enter();
    ASSERT_EQ(etype(topof(&E)), ET_VAR_OR_LET);
    ASSERT_EQ(type("Y = 2, Z = 3"), 1);
    EXPECT_EQ(whole(), "9E[49[Y,2],49[Z,3],X]");
    // A plain name only renames.
    enter();
    enter();
    ASSERT_EQ(type("w"), 1);
    EXPECT_EQ(whole(), "9E[49[W,2],49[Z,3],X]");
}

TEST_F(Parser, DeclarationsTypedWhereExpressionOrDeclarationIsExpected)
{
    load("def F [ N ] = N in 5");
    enter();
    pass();
    retype_expr(&E, ET_EXPR_OR_FDEC);
    ASSERT_EQ(type("G [ M ] = M"), 1);
    EXPECT_EQ(arity(topof(&M)), 3u);
    EXPECT_EQ(whole(), "88[79[F,N,N],79[G,M,M],5]");
}

TEST_F(Parser, DeclarationsOutsideADefAreFatal)
{
    load("[ 5 ]");
    enter();
    retype_expr(&E, ET_EXPR_OR_FDEC);
    EXPECT_EXIT((memory_stays_until_exit(), type("G [ M ] = M")), testing::ExitedWithCode(1), "");
}

TEST_F(Parser, DeepNestingWithinTheChoicePointLimit)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "[ ";
    text += "1";
    for (int i = 0; i < 200; ++i)
        text += " ]";
    std::string expect;
    for (int i = 0; i < 200; ++i)
        expect += "3F[";
    expect += "1" + std::string(200, ']');
    EXPECT_EQ(parsed(text.c_str()), expect);
}

TEST_F(Parser, ListsOfTensOfThousandsOfElementsRead)
{
    std::string text = "[ 1";
    for (int i = 0; i < 60000; ++i)
        text += ",2";
    std::string expect = "3F[1";
    for (int i = 0; i < 60000; ++i)
        expect += ",2";
    EXPECT_EQ(parsed((text + " ]").c_str()), expect + "]");
}

TEST_F(Parser, NestingDeeperThanTheReadersAllowIsRefusedWhereItGoesTooDeep)
{
    std::string text;
    for (int i = 0; i < 3 * PARSE_DEPTH; ++i)
        text += "[ ";
    EXPECT_EQ(parsed(text.c_str()), "error: Nested deeper than 4000 levels");
    EXPECT_EQ(lpos, 2 * PARSE_DEPTH) << "at the bracket that opens one level too many";
    EXPECT_EQ(whole(), "#");
    std::string nested = "1";
    for (int i = 0; i < PARSE_DEPTH - 2; ++i)
        nested = "[ " + nested + " ]";
    EXPECT_EQ(parsed(nested.c_str()).substr(0, 6), "3F[3F[") << "just inside the limit";
}

TEST_F(Parser, TextLeftOverAfterManyNamesIsReportedWithoutTryingEveryCombination)
{
    // Every name could also be read as f { }: 2^30 readings if all were tried.
    std::string text = "[ a";
    for (char c = 'b'; c <= 'z'; ++c)
        text += std::string(", ") + c;
    text += ", aa, ab, ac, ad ] ]";
    EXPECT_EQ(parsed(text.c_str()), "error: Too many characters or missing '[', '{' or '=' ?");
    EXPECT_EQ(lpos, static_cast<int>(text.size()) - 1);
}

TEST_F(Parser, AKeywordMetDeepInsideAReadingLetsTheDeeperChoicesVary)
{
    // The then-branch first reads F as a name, meets [ ... ] else as a keyword where none fits,
    // and only a deeper choice point (F [ X ] as a call) gives the reading that parses.
    struct { const char *text; const char *expr; } cases[] = {
        {"def G [ X ] = if X then F [ X ] else 5 in G [ 3 ]", "88[79[G,X,18[X,6C[99[F,X],5]]],99[G,3]]"},
        {"if X then F [ X ] else 5", "18[X,6C[99[F,X],5]]"},
        {"< if X then F [ X ] else 5, def G [ X ] = if X then F [ X ] else 5 in 3 >",
         "68[18[X,6C[99[F,X],5]],88[79[G,X,18[X,6C[99[F,X],5]]],3]]"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(parsed(c.text), c.expr) << c.text;
        load(c.text);       // typed at the cursor
        EXPECT_EQ(etype(topof(&E)), ET_EXPR_OR_DEF) << c.text;
        EXPECT_EQ(whole(), c.expr) << c.text;
    }
}

TEST_F(Parser, FormatLiterals)
{
    struct { const char *fmt; const char *text; int keep; int answer; const char *fmtrest; const char *textrest; } cases[] = {
        {" [\003 \033", "  [ a", 0, 1, "\033", "a"},      // matched, blanks skipped
        {" [\003 \033", "  [ a", 1, 0, "\003 \033", "  [ a"},  // blanks kept: no match
        {" \005[\003 \033", "a", 0, -1, "\003 \033", "a"},     // guarded and absent
        {" in \033", "x", 0, 0, " \033", "x"},              // absent: passed over
        {" in \033", "inx", 0, 0, " \033", "inx"},          // a keyword ends at a word boundary
        {"\033", "a", 0, 0, "\033", "a"},                   // a hole escape is no literal
    };
    auto unescape = [](const char *s) {
        std::string out;
        for (; *s; ++s) {
            if (*s == '\\' && s[1] == '0') {
                out += static_cast<char>((s[2] - '0') * 8 + (s[3] - '0'));
                s += 3;
            } else {
                out += *s;
            }
        }
        return out;
    };
    for (const auto &c : cases) {
        std::string fmt = unescape(c.fmt), want = unescape(c.fmtrest);
        const char *f = fmt.c_str(), *p = c.text;
        EXPECT_EQ(cutword(&f, &p, c.keep), c.answer) << c.fmt << " / " << c.text;
        EXPECT_EQ(std::string(f), want) << c.fmt << " / " << c.text;
        EXPECT_STREQ(p, c.textrest) << c.fmt << " / " << c.text;
    }
}

} // namespace

namespace {

// Every reserved word is refused where a name is typed (`sub` takes names), and the same
// letters with one more are a name.
TEST_F(Parser, ReservedWordsAreNoNames)
{
    for (int i = 0; i < nkwrds; ++i) {
        std::string word = kwrds[i];
        EXPECT_EQ(parsed(("sub " + word + " in 1").c_str()), "error: Keyword not expected") << word;
        std::string name = word + "q";
        EXPECT_EQ(parsed(("sub " + name + " in 1").c_str()).substr(0, 3), "38[") << name;
    }
}

}  // namespace
