// The walk over an expression's editor words: where an expression ends under each rule of flat
// runs, which words start its parts, and an atom mirrored onto another stack.
#include <gtest/gtest.h>

#include "stack_words.h"
#include "syntax/walk.h"

using namespace stackwords;

namespace {

constexpr edword C(edword code, edword n) { return mkconstr(code, n); }
constexpr edword L(char c, bool more = false) { return mkletter(c, more); }

struct Case {
    const char *what;
    words expr;                 // in reading order; what follows the expression is not its own
    size_t none, opening, either; // where the walk stops under each rule of runs
    bool complete;              // the words hold the whole expression (under every rule)
};

const Case cases[] = {
    {"one letter", {L('x'), L('y')}, 1, 1, 1, true},
    {"a name of three words", {L('a', true), L('b', true), L('c'), L('d')}, 3, 3, 3, true},
    {"a constant carries bit 0 but is one word", {HOLE, L('a')}, 1, 1, 1, true},
    {"a constructor with bits 0 and 2 counts its arity", {C(0x0D, 1), L('a'), L('b')}, 2, 2, 2, true},
    {"a constructor of no sub-expressions", {C(ED_ROW, 0), L('q')}, 1, 1, 1, true},
    {"nested constructors and a name", {C(ED_IF, 2), L('a', true), L('b'), C(ED_ERROR, 1), HOLE, L('z')},
     5, 5, 5, true},
    {"a run with a nested run and a constructor inside",
     {QUOTE_OPEN | SHOWN_MARK, C(ED_IF, 5), QUOTE_OPEN, L('b'), QUOTE_CLOSE, L('c', true), QUOTE_CLOSE, L('z')},
     1, 7, 7, true},
    {"a run lying mirrored",
     {QUOTE_CLOSE, L('x'), QUOTE_CLOSE, L('y'), QUOTE_OPEN, QUOTE_OPEN, L('z')}, 1, 1, 6, true},
    {"a constructor that ends early", {C(ED_IF, 2), L('a')}, 2, 2, 2, false},
    {"a name that ends early", {C(ED_ERROR, 1), L('a', true)}, 2, 2, 2, false},
};

TEST(Walk, EndsEachExpressionWhereItsRulesSay)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::pair<Runs, size_t> rules[] = {
            {Runs::none, c.none}, {Runs::opening_mark, c.opening}, {Runs::either_mark, c.either}};
        for (auto [runs, end] : rules) {
            size_t i = 0;
            words seen;
            bool whole = walk_expr(reading(c.expr, i), [&seen](edword w) { seen.push_back(w); }, runs);
            EXPECT_EQ(i, end);
            EXPECT_EQ(whole, c.complete);
            EXPECT_EQ(seen, words(c.expr.begin(), c.expr.begin() + static_cast<long>(end)));
        }
    }
}

TEST(Walk, StopsAtTheEndOfAStackAndReadsNoFurther)
{
    edstack st{};
    crstack(&st, SEGMENT_CELLS);
    load(&st, {C(ED_IF, 2), L('a'), L('b', true), L('c'), L('n')});
    words taken;
    EXPECT_TRUE(walk_expr(popping(&st), [&taken](edword w) { taken.push_back(w); }));
    EXPECT_EQ(taken, (words{C(ED_IF, 2), L('a'), L('b', true), L('c')}));
    EXPECT_EQ(dump(&st), words{L('n')});
    ppop(&st);
    EXPECT_FALSE(walk_expr(popping(&st), [](edword) {}));
    killstack(&st);
}

TEST(Walk, HandsOnTheFirstWordOfEveryPartApart)
{
    const words expr = {C(ED_IF, 2), L('a', true), L('b'), C(ED_ERROR, 1), HOLE};
    size_t i = 0;
    words heads, rest;
    walk_parts(reading(expr, i), [&heads](edword w) { heads.push_back(w); },
               [&rest](edword w) { rest.push_back(w); });
    EXPECT_EQ(heads, (words{C(ED_IF, 2), L('a', true), C(ED_ERROR, 1), HOLE}));
    EXPECT_EQ(rest, words{L('b')});
}

// Moved onto a stack, an atom reads back reversed with its new top word opening it again; a
// word that opens no atom (a one-letter name, a constant with bit 0) moves as it is.
TEST(Walk, MirrorsAnAtomSoThatItsNewTopOpensIt)
{
    const std::pair<words, words> moves[] = {
        {{L('a', true), L('b', true), L('c')}, {L('c', true), L('b', true), L('a')}},
        {{L('a')}, {L('a')}},
        {{HOLE}, {HOLE}},
    };
    for (const auto &[atom, moved] : moves) {
        edstack dst{};
        crstack(&dst, SEGMENT_CELLS);
        size_t i = 1;
        EXPECT_TRUE(mirror_atom(atom[0], reading(atom, i), [&dst](edword w) { push(&dst, w); }));
        EXPECT_EQ(dump(&dst), moved);
        EXPECT_TRUE(ismultifirst(topof(&dst)) == (moved.size() > 1));
        killstack(&dst);
    }
}

}  // namespace
