// Structural comparison and the double-definition check on the real editor stacks: holes in
// the pattern match whole sub-expressions, types and display marks never count, and both
// operations leave every stack they read exactly as it was.
#include <vector>
#include "syntax/stack_words.h"
#include "syntax/edit_fixture.h"

namespace {

using namespace edfix;

class Compare : public EditStacks {
protected:
    void SetUp() override
    {
        EditStacks::SetUp();
        crstack(&pattern, SEGMENT_CELLS);
        crstack(&text, SEGMENT_CELLS);
    }
    void TearDown() override
    {
        killstack(&pattern);
        killstack(&text);
        EditStacks::TearDown();
    }
    // st := the expression text parses to, in reading order, with a word below it.
    void put(edstack *st, const char *expr)
    {
        load(expr);
        clearstack(st);
        push(st, 0x00310004);   // what follows the expression on E
        transport(&E, &A);
        transport(&A, st);
    }
    edstack pattern{}, text{};
};

std::vector<edword> contents(const edstack *st) { return stackwords::dump(st); }

TEST_F(Compare, HolesMatchWholeSubexpressions)
{
    struct { const char *pattern; const char *text; int match; } cases[] = {
        {"f [ #, b ]", "f [ g [ 1, 2 ], b ]", 1},
        {"f [ #, b ]", "f [ a, c ]", 0},
        {"#", "let X = 1 in X", 1},
        {"f [ a ]", "f [ a, b ]", 0},           // arity differs
        {"ab", "abc", 0},                       // a name is compared to its end
        {"abc", "ab", 0},
        {"'ab`", "'ab`", 1},
        {"12.5", "12.5", 1},
        {"plus(1, #)", "plus(1, x)", 1},
        {"plus(1, #)", "minus(1, x)", 0},
    };
    for (const auto &c : cases) {
        put(&pattern, c.pattern);
        put(&text, c.text);
        auto p0 = contents(&pattern), x0 = contents(&text), m0 = contents(&M);
        EXPECT_EQ(findp(&pattern, &text), c.match) << c.pattern << " ~ " << c.text;
        EXPECT_EQ(contents(&pattern), p0) << c.pattern;
        EXPECT_EQ(contents(&text), x0) << c.text;
        EXPECT_EQ(contents(&M), m0);
        EXPECT_TRUE(isempty(&U) && isempty(&U2));
    }
}

TEST_F(Compare, TypesAndMarksDoNotCount)
{
    put(&pattern, "f [ a, # ]");
    put(&text, "f [ a, b ]");
    std::vector<edword> ws = contents(&text);
    clearstack(&text);
    for (auto it = ws.rbegin(); it != ws.rend(); ++it)
        push(&text, *it | SHOWN_MARK | (7u << ETYPE_SHIFT));
    EXPECT_EQ(findp(&pattern, &text), 1);
}

TEST_F(Compare, StranspMovesOneExpressionWordByWord)
{
    put(&text, "f [ ab, 1 ]");
    auto before = contents(&text);
    clearstack(&V);
    stransp(&text, &V);
    EXPECT_EQ(contents(&text), std::vector<edword>{0x00310004});
    EXPECT_EQ(stacksize(&V), 5);   // call, F, A, B, 1
    while (!isempty(&V))
        move(&V, &text);
    EXPECT_EQ(contents(&text), before);
}

TEST_F(Compare, DoubleDefinitions)
{
    struct { const char *names; int distinct; } cases[] = {
        {"[ f, g, f ]", 0},
        {"[ f, g, h ]", 1},
        {"[ abc, ab ]", 1},
        {"[ abc, x, abc ]", 0},
        {"[ f ]", 1},
    };
    for (const auto &c : cases) {
        put(&text, c.names);
        clearstack(&V);
        push(&V, 0x00780004);
        auto st0 = contents(&text), aux0 = contents(&V), m0 = contents(&M);
        EXPECT_EQ(chkdopp(&text, &V), c.distinct) << c.names;
        EXPECT_EQ(contents(&text), st0) << c.names;
        EXPECT_EQ(contents(&V), aux0) << c.names;
        EXPECT_EQ(contents(&M), m0) << c.names;
    }
}

TEST_F(Compare, LongNamesAndManyNamesAreCompared)
{
    std::string names = "[ ";
    for (int i = 0; i < 450; ++i)
        names += "name" + std::to_string(i) + ", ";
    names += std::string(300, 'q') + ", name7 ]";
    put(&text, names.c_str());
    EXPECT_EQ(chkdopp(&text, &V), 0);
}

} // namespace
