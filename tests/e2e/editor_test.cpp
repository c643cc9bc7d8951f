// The editor as its user sees it: the built velmor in tmux under a real terminal type, fresh
// HOME and working directory per test. Expressions are typed at the cursor and the screen is
// read back: the layout from row 3, the placeholder of the hole being filled, the message of a
// failed entry, the cursor after moves, elision on a small window, and the terminal's mode
// after the program has ended.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <sstream>

#include "e2e/session_fixture.h"

namespace {

using e2e::HOME_KEY;

// A session whose editor is up: the frame drawn and the version message shown.
struct Editor : e2e::Velmor {
    using Velmor::Velmor;

    // Types a whole expression at the cursor and waits until the entry is over.
    void enter(const std::string &text)
    {
        type(text);
        key("Enter");
        EXPECT_TRUE(wait([&] { return row(1).size() <= 10; })) << screen();
    }
};

struct Layout {
    const char *typed;
    const char *shown;      // rows joined by |
    const char *cursor;     // column and row after the entry
};

const Layout LAYOUTS[] = {
    {"let X = 1 in ( X + 2 )", "let X = 1|in ( X + 2 )", "0 3"},
    {"f [a, b]", "F [ A , B ]", "0 3"},
    {"plus(1, 2)", "plus( 1 , 2 )", "0 3"},
    {"def F [ N ] = N in F [ 3 ]", "def|  F [ N ] = N|in F [ 3 ]", "0 3"},
    {"< 1, 2, 3 >", "< 1 , 2 , 3 >", "0 3"},
    {"'ab'cd`e`", "'ab'cd`e`", "0 3"},
    {"let", "let #|in #", "4 3"},       // the cursor goes to the first hole
    {"def G [ X ] = if X then F [ X ] else 5 in G [ 3 ]",
     "def|  G [ X ] = if X|            then F [ X ]|            else 5|in G [ 3 ]", "0 3"},
};

class TypedExpressions : public testing::TestWithParam<const char *> {};

TEST_P(TypedExpressions, AreLaidOutByTheirSyntax)
{
    e2e::Options opt;
    opt.term = GetParam();
    Editor ed(opt);
    for (const Layout &l : LAYOUTS) {
        ed.bytes(HOME_KEY);
        ed.enter(l.typed);
        EXPECT_TRUE(ed.wait_expression(l.shown)) << l.typed << "\n" << ed.screen();
        EXPECT_TRUE(ed.wait_cursor(l.cursor)) << l.typed << ": " << ed.cursor();
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, TypedExpressions, testing::Values("xterm", "screen"));

TEST(Entry, ShowsThePlaceholderOfTheHoleBeingFilled)
{
    Editor ed;
    ed.type("l");
    EXPECT_TRUE(ed.wait_text("Message : <expr | def>")) << ed.screen();
    ed.type("et");
    ed.key("Enter");
    EXPECT_TRUE(ed.wait_expression("let #|in #")) << ed.screen();
    ed.type("X");
    EXPECT_TRUE(ed.wait_text("Message : <let_list>")) << ed.screen();
    ed.type(" = 1");
    ed.key("Enter");
    EXPECT_TRUE(ed.wait_expression("let X = 1|in #")) << ed.screen();
    EXPECT_TRUE(ed.wait_cursor("3 4")) << ed.cursor();  // on the hole that is left
    ed.type("7");
    EXPECT_TRUE(ed.wait_text("Message : <expr>")) << ed.screen();
}

TEST(Entry, ABackslashStartsAnEntryLikeAnyPrintableCharacter)
{
    Editor ed;
    ed.type("\\");
    EXPECT_TRUE(ed.wait_text("Message : <expr | def>")) << ed.screen();
    EXPECT_TRUE(ed.wait([&] { return ed.row(1).substr(0, 11) == "Input   : \\"; })) << ed.screen();
}

TEST(Entry, AFailureShowsTheFurthestMessageAndKeepsTheLine)
{
    struct Case {
        const char *typed;
        const char *message;
    } cases[] = {
        {"plus 1", "Too many characters or missing '[', '{' or '=' ?"},
        {"sub [ 1 ] in 2", "Letter expected"},
        {"let let = 1 in 2", "Keyword not expected"},
    };
    for (const Case &c : cases) {
        Editor ed;
        ed.type(c.typed);
        ed.key("Enter");
        EXPECT_TRUE(ed.wait_text(std::string("Message : ") + c.message)) << ed.screen();
        EXPECT_EQ(ed.row(1).substr(0, 10 + std::string(c.typed).size()),
                  std::string("Input   : ") + c.typed);
        EXPECT_EQ(ed.row(3), "#");      // nothing was inserted
    }
}

TEST(Cursor, MovesOverTheShownWords)
{
    struct Move {
        std::vector<std::string> keys;
        const char *cursor;
    } moves[] = {
        {{"Right"}, "2 3"},                 // F, the name standing for its call
        {{"Right", "Right"}, "6 3"},        // A
        {{"Right", "Right", "Right", "Right", "Right", "Right"}, "0 3"},  // round to the top
        {{"Left"}, "20 3"},                 // from the top back to the last word, C
        {{"Right", "Right", "Up"}, "2 3"},  // from A up to its call
        {{"Right", "Down"}, "16 3"},        // next on the same level: G
        {{"Enter", "Enter", "Enter"}, "10 3"},  // return steps right as well
        {{"C-f", "C-f"}, "16 3"},           // the next structured expressions
        {{"Right", "Right", "Right", "Right", "Right", "Left"}, "16 3"},
    };
    Editor ed;
    ed.enter("[ f [a, b], g [c] ]");
    ASSERT_TRUE(ed.wait_expression("[ F [ A , B ] , G [ C ] ]")) << ed.screen();
    for (const Move &m : moves) {
        ed.bytes(HOME_KEY);
        ASSERT_TRUE(ed.wait_cursor("0 3"));
        ed.keys(m.keys);
        std::string keys;
        for (const auto &k : m.keys)
            keys += k + " ";
        EXPECT_TRUE(ed.wait_cursor(m.cursor)) << keys << "-> " << ed.cursor();
    }
}

TEST(Cursor, GoalAndRedrawsOfTheExpressionAtTheCursor)
{
    Editor ed;
    ed.enter("def F [ N ] = N in F [ 3 ]");
    ed.key("C-g");                      // the goal: the body of the definition
    EXPECT_TRUE(ed.wait_cursor("3 5")) << ed.cursor();
    ed.key("F3");                       // redraw from the outermost shown expression, and back
    EXPECT_TRUE(ed.wait_expression("def|  F [ N ] = N|in F [ 3 ]")) << ed.screen();
    EXPECT_TRUE(ed.wait_cursor("3 5")) << ed.cursor();
}

TEST(Cursor, FullRedrawElidesWhatLiesBeforeTheCursor)
{
    Editor ed;
    ed.enter("< 10, 20, 30, 40 >");
    ed.keys({"Right", "Right", "Right"});
    EXPECT_TRUE(ed.wait_cursor("12 3"));
    ed.key(":");
    EXPECT_TRUE(ed.wait_text("- Functio")) << ed.screen();  // the line's range field covers the rest
    ed.type("11");                      // F11 is SHIFT_F3, typed after the preset F
    ed.key("Enter");
    EXPECT_TRUE(ed.wait_expression("< .. , 30 , 40 >")) << ed.screen();
    EXPECT_TRUE(ed.wait_cursor("7 3")) << ed.cursor();
    ed.key("Left");                     // the cursor can rest on the dots
    EXPECT_TRUE(ed.wait_cursor("3 3")) << ed.cursor();
}

// An init file that ends after the editor parameters: its values up to there are taken.
std::string init_file(int line_mode)
{
    const char *kinds[] = {"Input/Output", "Prettyprint", "Document", "Protocoll",
                           "Portable/Ascii", "Reduction", "Preprocessed"};
    const char *exts[] = {".ed", ".pp", ".doc", ".prt", ".asc", ".red", ".pre"};
    std::string t =
        "redcount        999999\ndiv_precision   5\nmult_precision  -1\ntruncation      5\n"
        "heapdes         200\nheapsize        250000\nqstacksize      10000\n"
        "mstacksize      10000\nistacksize      10000\nformated        0\nbase            10000\n"
        "beta_count      0\ndebug_info      0\nadd_par1        0\nadd_par2        0\n"
        "last_date       0\nQRM 2.3 Function- Version\n";
    for (const char *k : kinds)
        t += std::string(k) + "-Lib is \"\"\n";
    t += "\n";
    for (int k = 0; k < 7; ++k)
        t += std::string(kinds[k]) + "-Extension is \"" + exts[k] + "\"\n";
    return t + "\nSmall : 0\nDmode : -1\nWidth : 130\nabbreviate def : 0\n"
               "abbreviate only inner def : 0\nshow goal : 0\nshow fct-list : 0\n"
               "vertical display : 0\ninteract in subexpression : 0\n"
               "lineoriented cursor mode : " + std::to_string(line_mode) + "\n";
}

TEST(Cursor, UpAndDownFollowTheirMode)
{
    struct Case {
        int line_mode;
        std::vector<std::string> keys;  // from + on the second row
        const char *cursor;
    } cases[] = {
        {0, {"Up"}, "3 4"},             // the enclosing expression ( X + 2 )
        {0, {"Down"}, "9 4"},           // the next on the same level, 2
        {1, {"Up"}, "8 3"},             // the row above: the first word at or after the column
        {1, {"Up", "Down"}, "9 4"},     // and back down
        {1, {"Up", "Up"}, "4 3"},       // on the first row up scrolls to the enclosing one
    };
    for (const Case &c : cases) {
        e2e::Options opt;
        opt.files = {{"red.init", init_file(c.line_mode)}};
        Editor ed(opt);
        ed.enter("let X = 1 in ( X + 2 )");
        ed.keys({"Right", "Right", "Right", "Right", "Right"});
        ASSERT_TRUE(ed.wait_cursor("7 4")) << ed.cursor();
        ed.keys(c.keys);
        EXPECT_TRUE(ed.wait_cursor(c.cursor)) << c.line_mode << " " << c.keys[0] << ": "
                                                << ed.cursor();
    }
}

TEST(Cursor, LineModeDownOnTheLastRowGoesToTheNextOnTheLevel)
{
    e2e::Options opt;
    opt.columns = 30;
    opt.lines = 8;
    opt.files = {{"red.init", init_file(1)}};
    Editor ed(opt);
    std::string list = "[ 1";
    for (int i = 2; i <= 40; ++i)
        list += ", " + std::to_string(i);
    ed.enter(list + " ]");
    ed.key("Left");
    ASSERT_TRUE(ed.wait_cursor("23 7")) << ed.cursor();    // the last row: the list tail's dot
    ed.key("Down");
    EXPECT_TRUE(ed.wait_cursor("2 3")) << ed.cursor();     // round to the list's first element
}

TEST(Display, ElidesWhatDoesNotFitASmallWindow)
{
    e2e::Options opt;
    opt.columns = 30;
    opt.lines = 8;
    Editor ed(opt);
    std::string list = "[ 1";
    for (int i = 2; i <= 40; ++i)
        list += ", " + std::to_string(i);
    ed.enter(list + " ]");
    EXPECT_TRUE(ed.wait_text("19 , 20 , 21 , 22 , .. ]")) << ed.screen();
    ed.key("Left");
    EXPECT_TRUE(ed.wait_cursor("23 7")) << ed.cursor();    // the second dot
    ed.key("Left");
    EXPECT_TRUE(ed.wait_cursor("22 7")) << ed.cursor();    // the first dot
    ed.bytes(HOME_KEY);
    ed.enter("let X = 1 in ( X + ( 2 + ( 3 + ( 4 + ( 5 + 6 ) ) ) ) )");
    EXPECT_TRUE(ed.wait_expression("let X = 1|in ( X + ( 2 + ( 3 + ? ) ) )")) << ed.screen();
}

TEST(Display, ALongNumberIsShownPageByPage)
{
    e2e::Options opt;
    opt.columns = 40;
    opt.lines = 8;
    Editor ed(opt);
    std::string digits;
    for (int i = 0; i < 300; ++i)
        digits += static_cast<char>('0' + i % 10);
    ed.enter(digits);
    EXPECT_TRUE(ed.wait_text("Message : Display next Page? (y/n)")) << ed.screen();
    EXPECT_EQ(ed.row(7).substr(34), "4 ->");   // 195 digits fill the first page
    ed.type("y");
    EXPECT_TRUE(ed.wait_text("-> 56789")) << ed.screen();
    EXPECT_EQ(ed.row(0), "Message :");

    Editor other(opt);
    other.enter(digits);
    EXPECT_TRUE(other.wait_text("Message : Display next Page? (y/n)")) << other.screen();
    other.type("n");                    // any other key leaves the rest unprinted
    EXPECT_TRUE(other.wait_row(0, "Message :")) << other.screen();
    EXPECT_EQ(other.row(7).substr(34), "4 ->");
    EXPECT_TRUE(other.wait_cursor("0 3")) << other.cursor();
}

TEST(Keys, WithoutAFunctionRingTheBell)
{
    Editor ed;
    ed.key(":");
    EXPECT_TRUE(ed.wait_text("- Functio")) << ed.screen();
    ed.type("x");                       // "Fx" names no key
    ed.key("Enter");
    EXPECT_TRUE(ed.wait_text("Message : No Function for that Key !")) << ed.screen();
    ed.key("Right");
    EXPECT_TRUE(ed.wait_row(0, "Message :")) << ed.screen();
    ed.bytes("01");                     // ctrl-A
    EXPECT_TRUE(ed.wait_text("Message : No Function for that Key !")) << ed.screen();
}

TEST(Keys, TheEndOfEditingRestoresTheTerminal)
{
    for (const char *end : {"C-c", "C-z"}) {
        Editor ed;
        ed.enter("f [a]");
        ed.key(end);
        ASSERT_TRUE(ed.wait_end()) << end << "\n" << ed.screen();
        EXPECT_EQ(ed.status(), "0") << end;
        ASSERT_TRUE(ed.wait([&] { return !read_file(ed.dir() + "/stty").empty(); }));
        std::istringstream stty(read_file(ed.dir() + "/stty"));
        std::set<std::string> modes{std::istream_iterator<std::string>(stty), {}};
        for (const char *mode : {"icanon", "echo", "isig", "icrnl", "opost"})
            EXPECT_TRUE(modes.count(mode)) << end << " " << mode;
    }
}

}  // namespace
