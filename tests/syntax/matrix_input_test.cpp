// Matrix text read along a shape: a row needs `<`, takes as many elements as the shape's row,
// completes missing ones with holes and keeps B whole after an error; further rows follow the
// first one; `%` copies a fitting expression from under the cursor.
#include "syntax/syntax.h"
#include "syntax/stack_words.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

using stackwords::words;

constexpr int ROWS = ET_NUMBER_MAT_ROWS;
constexpr int EL = ET_NUMBER_MAT_ELEMENTS;
constexpr int SEL = ET_STRING_MAT_ELEMENTS;

constexpr edword T(edword w, int t) { return settype(w, t); }
constexpr edword row(edword n, int t = ROWS) { return T(mkconstr(ED_ROW, n), t); }
constexpr edword hole(int t) { return T(HOLE, t); }
constexpr edword num(char c, int t = EL) { return T(mkdigit(c, false), t); }

class MatrixInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (E.top == nullptr) {
            ASSERT_EQ(createstacks(), 1);
        }
        clearall();
    }
    void TearDown() override { clearall(); }
    static void clearall()
    {
        for (edstack *st : {&E, &A, &U, &M, &M1, &B, &V})
            clearstack(st);
    }
};

using stackwords::load;

// B from bottom to top: the words in the order they were pushed.
words pushed() { return stackwords::pushed(&B); }

TEST_F(MatrixInput, RowAlongItsShape)
{
    struct { const char *text; int answer; words b; } cases[] = {
        {"<1, 2>", 0, {num('1'), num('2'), row(2)}},
        {" < 1 , 2 > , <3,4>", ',', {num('1'), num('2'), row(2)}},
        {"<1>", 0, {num('1'), hole(EL), row(2)}},                // completed with holes
        {"<1", 0, {num('1'), hole(EL), row(2)}},
        {"", 0, {hole(EL), hole(EL), row(2)}},
        {"<1 2>", '2', {num('1'), hole(EL), row(2)}},
        {"1, 2", -1, {hole(ROWS)}},                              // a row needs `<`
        {"<x, 2>", lexerr(EL, LEX_NUMBER_EXPECTED), {hole(EL), hole(EL), row(2)}},
        {"<1, 2e>", lexerr(EL, LEX_REAL_EXPECTED), {num('1'), hole(EL), row(2)}},
    };
    for (const auto &c : cases) {
        clearstack(&B);
        clearstack(&V);
        load(&V, {row(2), hole(EL), hole(EL)});
        const char *p = c.text;
        EXPECT_EQ(getmtel(ROWS, &p, &V), c.answer) << c.text;
        EXPECT_EQ(pushed(), c.b) << c.text;
        EXPECT_TRUE(isempty(&V)) << c.text;
    }
}

TEST_F(MatrixInput, StringElements)
{
    load(&V, {row(2, ET_STRING_MAT_ROWS), hole(SEL), hole(SEL)});
    const char *p = "<'ab`, '`>";
    EXPECT_EQ(getmtel(ET_STRING_MAT_ROWS, &p, &V), 0);
    EXPECT_EQ(pushed(), (words{T(mkletter('a', false), SEL), T(mkletter('b', false), SEL),
                               mkconstr(ED_STRING, 2), T(EMPTYSTRING, SEL),
                               row(2, ET_STRING_MAT_ROWS)}));
}

TEST_F(MatrixInput, PercentCopiesAFittingExpression)
{
    load(&E, {row(2), num('3'), num('4')});
    load(&V, {row(2), hole(EL), hole(EL)});
    const char *p = "% ,";
    EXPECT_EQ(getmtel(ROWS, &p, &V), ',');
    EXPECT_EQ(pushed(), (words{num('3'), num('4'), row(2)}));  // as typed: mirrored from E
    EXPECT_EQ(stacksize(&E), 3);

    clearstack(&B);
    load(&V, {row(3), hole(EL), hole(EL), hole(EL)});
    p = "%";
    EXPECT_EQ(getmtel(ROWS, &p, &V), -1);
    EXPECT_EQ(pushed(), words{hole(ROWS)});
}

// After the first row of a new matrix (one row counted on M, none left on M1) every further row
// follows the first one's shape, and each comma adds a row to the matrix constructor.
TEST_F(MatrixInput, FurtherRowsFollowTheFirst)
{
    load(&M, {mkconstr(0x98, 1)});
    load(&M1, {mkconstr(0x98, 0)});
    load(&B, {row(2), num('2'), num('1')});  // the first row, as B holds it
    const char *p = "<3, 4>, <5>";
    EXPECT_EQ(getmatrows(ROWS, &p), 0);
    EXPECT_EQ(pushed(), (words{num('1'), num('2'), row(2), num('3'), num('4'), row(2),
                               num('5'), hole(EL), row(2)}));
    EXPECT_EQ(topof(&M), mkconstr(0x98, 2));
}

// In a row of two elements, text typed at the first hole is read as elements that each follow
// that hole, every comma counted on the row; at the last hole one element is read.
TEST_F(MatrixInput, ElementsOfAnExistingRow)
{
    load(&E, {hole(EL), hole(EL)});
    load(&M, {row(2), mkconstr(0x98, 2)});
    load(&M1, {row(2), mkconstr(0x98, 1)});
    const char *p = "7, 8";
    EXPECT_EQ(getmatels(EL, &p), 0);
    EXPECT_EQ(pushed(), (words{num('7'), num('8')}));
    EXPECT_EQ(topof(&M), row(3));

    clearstack(&B);
    clearstack(&M);
    clearstack(&M1);
    load(&M1, {row(1), mkconstr(0x98, 1)});
    load(&M, {row(2), mkconstr(0x98, 2)});
    p = "7, 8";
    EXPECT_EQ(getmatels(EL, &p), ',');
    EXPECT_EQ(pushed(), words{num('7')});
}

} // namespace
