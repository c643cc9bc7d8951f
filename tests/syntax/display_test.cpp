// The display's layout and the cursor over it, read from the stacks: after a redraw every shown
// word has one screen position (row, column and the first character printed there), and the
// cursor movements step from position to position keeping E/A, M/M1 and EADR/AADR in step.
// Expressions are typed through the parser in batch mode; drawing runs with batch off and
// standard output caught in a file (no terminal is loaded, so nothing is positioned).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "edit_fixture.h"
#include "editor/keyloop.h"
#include "editor/params.h"
#include "terminal/terminal.h"
#include "syntax/display.h"
#include "syntax/walk.h"

namespace {

// "row:col" and the low byte of each position, from the top of st (reading order for EADR).
std::string positions(const edstack *st)
{
    edstack copy = *st;
    std::string out;
    for (edword p; (p = popnf(&copy)) != 0;) {
        int place = static_cast<int>(p >> POS_SHIFT);
        char c = static_cast<char>(p & 0xFF);
        out += (out.empty() ? "" : " ") + std::to_string(place / co) + ":" +
               std::to_string(place % co) + (c ? std::string(1, c) : "");
    }
    return out;
}

std::string cursor() { return positions(&EADR).substr(0, positions(&EADR).find(' ')); }

// Every position of the drawn expression in reading order: those before the cursor, then the rest.
std::string all_positions()
{
    edstack upright{};
    crstack(&upright, SEGMENT_CELLS);
    edstack copy = AADR;
    for (edword p; (p = popnf(&copy)) != 0;)
        push(&upright, p);
    std::string before = positions(&upright), after = positions(&EADR);
    killstack(&upright);
    return before + (before.empty() || after.empty() ? "" : " ") + after;
}

// Shown words on a whole stack: each atom counts once, by its top word.
long shown_on(const edstack *st)
{
    edstack copy = *st;
    long n = 0;
    for (edword w; (w = popnf(&copy)) != 0;) {
        n += isshown(w) ? 1 : 0;
        walk_atom(w, popping<popnf>(&copy), [](edword) {});
    }
    return n;
}

class Display : public edfix::EditStacks {
protected:
    void SetUp() override
    {
        EditStacks::SetUp();
        saved = {li, co, small, dmode};
        std::filesystem::create_directories(VELMOR_TEST_TMP);
        out = std::string(VELMOR_TEST_TMP) + "/display." + std::to_string(getpid()) + ".out";
    }
    void TearDown() override
    {
        li = saved.li;
        co = saved.co;
        small = saved.small;
        dmode = saved.dmode;
        batch = 1;
        std::filesystem::remove(out);
        EditStacks::TearDown();
    }

    // Runs f in batch mode with standard output caught.
    template <class F>
    void quiet(F f)
    {
        std::fflush(stdout);
        int keep = dup(STDOUT_FILENO);
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDOUT_FILENO);
        close(fd);
        f();
        std::fflush(stdout);
        dup2(keep, STDOUT_FILENO);
        close(keep);
    }

    // Runs f interactively with standard output caught; answers what was printed.
    template <class F>
    std::string screen(F f)
    {
        std::fflush(stdout);
        int keep = dup(STDOUT_FILENO);
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDOUT_FILENO);
        close(fd);
        batch = 0;
        f();
        batch = 1;
        std::fflush(stdout);
        dup2(keep, STDOUT_FILENO);
        close(keep);
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string draw(const char *text)
    {
        load(text);
        return screen([] { display(1); });
    }

    // Every position once to the right and back to the start; the cursors seen on the way.
    std::string walk_right()
    {
        std::string seen;
        long n = stacksize(&EADR) + stacksize(&AADR);
        for (long i = 0; i < n; ++i) {
            screen([] { scrollright(0); });
            seen += (seen.empty() ? "" : " ") + cursor();
            check_invariants();
        }
        return seen;
    }

    // Positions match shown words, and the cursor's word is shown.
    void check_invariants()
    {
        EXPECT_TRUE(isshown(topof(&E))) << std::hex << topof(&E);
        EXPECT_EQ(stacksize(&EADR) + stacksize(&AADR), total);
    }

    struct {
        int li, co, small, dmode;
    } saved;
    std::string out;
    long total = 0;
};

TEST_F(Display, EveryShownWordHasItsPosition)
{
    struct Case {
        const char *text;
        const char *positions;
    } cases[] = {
        {"let X = 1 in ( X + 2 )", "3:0l 3:4 3:4X 3:81 4:3( 4:5X 4:7+ 4:92"},
        {"f [a, b]", "3:0 3:0F 3:4A 3:8B"},
        {"plus(1, 2)", "3:0 3:0p 3:61 3:102"},
        {"< 1, 2, 3 >", "3:0< 3:21 3:62 3:103"},
        {"'ab'c`d`", "3:0' 3:1a 3:2b 3:3' 3:4c 3:6d"},
        {"def F [ N ] = N in F [ 3 ]",
         "3:0d 4:2 4:2F 4:6N 4:12N 5:3 5:3F 5:73"},
    };
    for (const Case &c : cases) {
        draw(c.text);
        EXPECT_EQ(all_positions(), c.positions) << c.text;
    }
}

TEST_F(Display, LaysOutFormatsWithTheirBlanks)
{
    EXPECT_EQ(draw("< 1, 2, 3 >"), "< 1 , 2 , 3 >");
    small = SMALL_SMALL;
    EXPECT_EQ(draw("< 1, 2, 3 >"), "< 1, 2, 3 >");
    small = 0;
    EXPECT_EQ(draw("'ab'c`d`"), "'ab'c`d`");
    EXPECT_EQ(draw("f []"), "F [   ]");
}

TEST_F(Display, ACallAndItsNameShareOnePositionAndTheCursorTakesTheName)
{
    draw("f [a]");
    EXPECT_EQ(constrcode(topof(&M)), ED_CALL);
    EXPECT_EQ(positions(&AADR), "3:0");
    EXPECT_EQ(cursor(), "3:0F");
}

TEST_F(Display, WhatDoesNotFitIsElided)
{
    co = 14;
    draw("let X = 1 in ( X + plus(2, 3) )");
    EXPECT_EQ(positions(&EADR), "3:0l 3:4 3:4X 3:81 4:3( 4:5X 4:7+ 4:9?");
    co = 30;
    li = 8;
    std::string list = "[ 1";
    for (int i = 2; i <= 40; ++i)
        list += ", " + std::to_string(i);
    load((list + " ]").c_str());
    std::string printed = screen([] { display(1); });
    EXPECT_NE(printed.find(", .. ]"), std::string::npos) << printed;
    std::string p = positions(&EADR);
    EXPECT_NE(p.find(" 7:22. 7:23."), std::string::npos) << p;
}

TEST_F(Display, DepthLimitElidesDeeperConstructsButNotOneLetterNames)
{
    dmode = 2;
    draw("[ [ Ab, X, [ 1 ] ], Cd ]");
    EXPECT_EQ(positions(&EADR), "3:0[ 3:2[ 3:4? 3:8X 3:12? 3:18C");
}

TEST_F(Display, InnerDefinitionsAreAbbreviated)
{
    small = SMALL_ABB_IDEF;
    std::string printed = draw("def F [ N ] = def G [ M ] = M in G [ N ] in F [ 3 ]");
    EXPECT_NE(printed.find("= def*in F"), std::string::npos) << printed;
    EXPECT_EQ(printed.substr(0, 3), "def");
    small = SMALL_ABB_IDEF | SMALL_GOAL;
    printed = draw("def F [ N ] = def G [ M ] = M in G [ N ] in F [ 3 ]");
    EXPECT_NE(printed.find("= def*G [ N ]in F"), std::string::npos) << printed;
}

TEST_F(Display, TheCursorVisitsEveryWordRightAndLeftAndGoesRound)
{
    struct Case {
        const char *text;
        const char *stops;  // the cursor's places stepping right from the top, round to the top
    } cases[] = {
        {"let X = 1 in ( X + 2 )", "3:4X 3:81 4:3( 4:5X 4:7+ 4:92 3:0l"},
        {"[ f [a, b], g [c] ]", "3:2F 3:6A 3:10B 3:16G 3:20C 3:0["},
        {"def F [ N ] = N in F [ 3 ]", "4:2F 4:6N 4:12N 5:3F 5:73 3:0d"},
        {"'ab'c`d`", "3:1a 3:2b 3:3' 3:4c 3:6d 3:0'"},
    };
    for (const Case &c : cases) {
        draw(c.text);
        total = stacksize(&EADR) + stacksize(&AADR);
        std::string start = cursor(), right, left;
        for (int i = 0; i < 50 && (right.empty() || cursor() != start); ++i) {
            screen([] { scrollright(0); });
            right += (right.empty() ? "" : " ") + cursor();
            check_invariants();
        }
        EXPECT_EQ(right, c.stops) << c.text;
        for (int i = 0; i < 50 && (left.empty() || cursor() != start); ++i) {
            screen([] { scrolleft(0); });
            left = cursor() + (left.empty() ? "" : " ") + left;
            check_invariants();
        }
        // stepping left visits the same places in the opposite order
        EXPECT_EQ(left.substr(left.find(' ') + 1) + " " + start, right) << c.text;
    }
}

TEST_F(Display, CursorMovesOverTheStructure)
{
    // positions: [ 3:0, F 3:2, A 3:6, B 3:10, G 3:16, C 3:20
    struct Case {
        const char *keys;   // r right, l left, u up, d down (next on the level), h home, f ctrl-F
        const char *cursor;
    } cases[] = {
        {"r", "3:2F"},     {"rr", "3:6A"},  {"rrrrr", "3:20C"}, {"rrrrrr", "3:0["},
        {"l", "3:20C"},    {"rrru", "3:2F"}, {"rrruu", "3:0["}, {"rd", "3:16G"},
        {"rdd", "3:2F"},   {"rrd", "3:10B"}, {"rrrrh", "3:0["}, {"f", "3:2F"},
        {"ff", "3:16G"},
    };
    for (const Case &c : cases) {
        draw("[ f [a, b], g [c] ]");
        total = stacksize(&EADR);
        for (const char *k = c.keys; *k; ++k)
            screen([k] {
                switch (*k) {
                case 'r': scrollright(0); break;
                case 'l': scrolleft(0); break;
                case 'u': scrollup(0); break;
                case 'd': rbscroll(0); break;
                case 'h': scrollhome(0); break;
                case 'f': scrolldown(0); break;
                }
            });
        EXPECT_EQ(cursor(), c.cursor) << c.keys;
        check_invariants();
    }
}

TEST_F(Display, PositionFindsTheWordAtAScreenPlace)
{
    draw("let X = 1 in ( X + 2 )");
    screen([] { position(7, 4, 0); });
    EXPECT_EQ(cursor(), "4:7+");
    screen([] { position(3, 3, 0); });     // the column less one lands on the word there
    EXPECT_EQ(cursor(), "3:4X");
    screen([] { position(2, 4, 0); });
    EXPECT_EQ(cursor(), "4:3(");
}

TEST_F(Display, AFullRedrawElidesWhatLiesBeforeTheCursor)
{
    draw("< 10, 20, 30, 40 >");
    screen([] {
        scrollright(0);
        scrollright(0);
        scrollright(0);
    });
    EXPECT_EQ(cursor(), "3:123");
    std::string printed = screen([] { fdisplay(1); });
    EXPECT_EQ(printed, "< .. , 30 , 40 >");
    EXPECT_EQ(cursor(), "3:73");
    // a change redraws the same way, the cursor staying on its word
    screen([] { dispfa(); });
    EXPECT_EQ(cursor(), "3:73");
    EXPECT_EQ(dsp.full, 1);
}

TEST_F(Display, TheGoalIsTheBodyOfTheOutermostDefinition)
{
    draw("def F [ N ] = N in F [ 3 ]");
    screen([] { scrollgoal(1); });
    EXPECT_EQ(cursor(), "5:3F");
    EXPECT_EQ(stacksize(&M), 2);    // the def, and the call whose name is the cursor's
    draw("< 1, 2 >");
    screen([] { scrollgoal(1); });
    EXPECT_EQ(cursor(), "3:0<");
}

TEST_F(Display, TheCursorIsAtTheTopOnTheWholeExpressionOrItsCallName)
{
    draw("f [a]");
    EXPECT_EQ(istop(), 1);
    screen([] { scrollright(0); });
    EXPECT_EQ(istop(), 0);
    draw("< 1 >");
    EXPECT_EQ(istop(), 1);
}

TEST_F(Display, AnySequenceOfMovesAndRedrawsKeepsTheExpression)
{
    const char *texts[] = {"let X = 1 in ( X + 2 )", "[ f [a, b], g [c] ]",
                           "def F [ N ] = def G [ M ] = M in G [ N ] in F [ 3 ]",
                           "'ab'cd`e`", "if X then plus(1, 2) else < 1, 2, 3 >"};
    unsigned seed = 12345;
    for (int config = 0; config < 4; ++config) {
        co = config % 2 ? 24 : 80;
        li = config % 2 ? 9 : 24;
        small = config / 2 ? SMALL_ABB_IDEF | SMALL_GOAL | SMALL_FCTLIST : 0;
        for (const char *text : texts) {
            load(text);
            std::string original = edfix::text_of(&E);
            screen([] { display(1); });
            for (int step = 0; step < 300; ++step) {
                seed = seed * 1103515245u + 12345u;
                int move = static_cast<int>((seed >> 16) % 12);
                screen([move] {
                    switch (move) {
                    case 0: case 1: scrollright(0); break;
                    case 2: scrolleft(0); break;
                    case 3: scrollup(1); break;
                    case 4: rbscroll(0); break;
                    case 5: scrolldown(0); break;
                    case 6: scrollhome(1); break;
                    case 7: scrolltop(0); break;
                    case 8: scrollgoal(1); break;
                    case 9: fdisplay(1); break;
                    case 10: display(1); break;
                    default: dispfa(); break;
                    }
                });
                ASSERT_TRUE(isshown(topof(&E))) << text << " move " << move << " step " << step;
                ASSERT_FALSE(isempty(&EADR)) << text << " move " << move << " step " << step;
                // every shown word, and only those, has a position
                ASSERT_EQ(stacksize(&EADR) + stacksize(&AADR),
                          shown_on(&E) + shown_on(&A) + shown_on(&M))
                    << text << " move " << move << " step " << step;
            }
            EXPECT_EQ(edfix::whole(), original) << text;
        }
    }
}

TEST_F(Display, VerticalSwitchTakesTheAlternativeLayout)
{
    draw("case when X guard true do X end");
    EXPECT_EQ(all_positions(), "3:0c 4:0w 4:5X 4:13t 4:21X 5:0e");
    small = SMALL_VERTICAL;
    draw("case when X guard true do X end");
    EXPECT_EQ(all_positions(), "3:0c 4:0w 4:5X 5:7t 6:4X 7:0e");
}

TEST_F(Display, CountedMovesPassEveryWord)
{
    // reading order: let, the binding, X, 1, ( ... ), X, +, 2
    struct Case {
        int n;
        const char *cursor;
    } cases[] = {{1, "3:4"}, {2, "3:4X"}, {3, "3:81"}, {4, "4:3("}, {7, "4:92"}};
    for (const Case &c : cases) {
        draw("let X = 1 in ( X + 2 )");
        screen([&] { scright(c.n, 0); });
        EXPECT_EQ(cursor(), c.cursor) << c.n;
    }
}

TEST_F(Display, StackListingNamesWordsOrReadsThemAsPlaces)
{
    clearstack(&S5);
    push(&S5, mkletter('A', false));
    push(&S5, mkconstr(0x3F, 2));
    push(&S5, mkfunc(1, 2));   // plus: shown by the first row of its key, `+`
    unget('q');                 // the key that ends the listing
    std::string listing = screen([] { dsplstack(&S5, "S5", 1, 0); });
    EXPECT_EQ(listing, "Stack S5\n\r"
                       "pos:    2   00010021  +\n\r"
                       "pos:    1   0002003f  [_2\n\r"
                       "pos:    0   00410004  A_0\n\r");
    clearstack(&S5);
    push(&S5, (static_cast<edword>(4 * co + 7) << POS_SHIFT) | 'x');
    unget('q');
    listing = screen([] { dsplstack(&S5, "EADR", 0, 0); });
    EXPECT_EQ(listing, "Stack EADR\n\rpos:    0   01470078  adr: (  4 ,  7 ) symb: x\n\r");
    clearstack(&S5);
}

TEST(FunctionKeysByNumber, OneToSixteenNameTheKeyTable)
{
    EXPECT_EQ(fkey_by_text("F1"), 350);
    EXPECT_EQ(fkey_by_text("F8"), 366);
    EXPECT_EQ(fkey_by_text("F9"), 351);
    EXPECT_EQ(fkey_by_text("F16"), 367);
    for (const char *bad : {"F0", "F17", "F", "G3", "", "3"})
        EXPECT_EQ(fkey_by_text(bad), ':') << bad;
}

}  // namespace

namespace {

// The typed form of a kwtb format: its literals with the control bytes dropped, the next of
// fills for every hole, a blank for a line break. Empty when the format does not start with a
// literal.
std::string typed_form(const char *fmt, const std::vector<std::string> &fills)
{
    if (static_cast<unsigned char>(*fmt) <= 0x20)
        return "";
    std::string s;
    size_t hole = 0;
    for (const char *f = fmt; *f != 0; ++f) {
        unsigned char c = static_cast<unsigned char>(*f);
        if (c == FMT_HOLE) {
            s += hole < fills.size() ? fills[hole] : "#";
            ++hole;
            f += FMT_HOLE_LEN - 1;
        } else if (c == '\n') {
            s += ' ';
        } else if (c >= 0x20) {
            s += static_cast<char>(c);
        }
    }
    return s;
}

int holes_of(const char *fmt)
{
    int n = 0;
    for (const char *f = fmt; *f != 0; ++f)
        if (*f == FMT_HOLE) {
            ++n;
            f += FMT_HOLE_LEN - 1;
        }
    return n;
}

// The literal a format starts with, up to the first blank or control byte.
std::string first_word(const char *fmt)
{
    std::string s;
    for (; static_cast<unsigned char>(*fmt) > 0x20; ++fmt)
        s += *fmt;
    return s;
}

bool meets(const uint32_t a[2], const uint32_t b[2]) { return (a[0] & b[0]) || (a[1] & b[1]); }

// Every row of the syntax table that has a typed form (its format starts with a literal, and it
// is no alternative layout of the row before it) round-trips: its text, typed into a hole that
// accepts it with its holes filled by the first fills the parser takes, is shown by the row the
// display chooses for the word and the hole (the first of its key there). The exceptions are
// `vector` and `tvector`, which the parser reads as the start of `vect<` and `tvect<`, and
// `@`, the shown form of an empty parameter list, which is never typed.
TEST_F(Display, EveryRowWithATypedFormIsShownAfterTypingIt)
{
    const std::vector<std::string> fills = {"#", "x", "1", "'a`", "x = 1", "f [x] = 1"};
    const std::set<std::string> not_typed = {"@"};
    for (int i = 0; i < kwtblen; ++i) {
        const kwrow &row = kwtb[i];
        bool alternative = i > 0 && kwtb[i - 1].key == row.key && (kwtb[i - 1].flags & KW_NEXTROW);
        if (alternative || typed_form(row.fmt, {}).empty())
            continue;
        size_t holes = static_cast<size_t>(holes_of(row.fmt));
        size_t combos = 1;
        for (size_t k = 0; k < holes; ++k)
            combos *= fills.size();
        std::string shown, expected = "a row of the same key";
        bool round_trip = false;
        for (int t = 0; t < NETYPES && !round_trip; ++t) {
            if (!meets(etptb[t].accepts, row.cls))
                continue;
            int answer = 0;
            for (size_t c = 0; c < combos && answer != 1; ++c) {
                std::vector<std::string> chosen;
                for (size_t k = 0, rest = c; k < holes; ++k, rest /= fills.size())
                    chosen.push_back(fills[rest % fills.size()]);
                std::string text = typed_form(row.fmt, chosen);
                edfix::emptystacks();
                push(&E, settype(HOLE, t));
                quiet([&] { answer = edfix::type(text.c_str()); });
            }
            if (answer != 1)
                continue;
            clearstack(&S0);
            shown = screen([] { display(1); });
            int first = 0;
            while (kwtb[first].key != row.key || !meets(etptb[t].accepts, kwtb[first].cls))
                ++first;
            expected = first_word(kwtb[first].fmt);
            round_trip = shown.rfind(expected, 0) == 0;
        }
        bool typed = not_typed.count(typed_form(row.fmt, {})) == 0;
        EXPECT_EQ(round_trip, typed) << "row " << i << " \"" << typed_form(row.fmt, {})
                                     << "\" shown as \"" << shown << "\", not " << expected;
    }
}

}  // namespace
