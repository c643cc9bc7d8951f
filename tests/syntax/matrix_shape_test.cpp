// Matrix shapes: copying the shape of an expression (constructors kept, atoms become holes of
// their type, orientation mirrored like a transport), comparing shapes, and the tests on the
// cursor path that decide whether new matrix text is free or follows a shape.
#include "syntax/syntax.h"
#include "syntax/stack_words.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace stackwords;

class MatrixShape : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (E.top == nullptr) {
            ASSERT_EQ(createstacks(), 1);
        }
        for (edstack *st : {&E, &M, &M1, &B, &V})
            clearstack(st);
    }
    void TearDown() override
    {
        for (edstack *st : {&E, &M, &M1, &B, &V})
            clearstack(st);
    }
};

constexpr edword T(edword w, int t) { return settype(w, t); }
constexpr edword row(edword n, int t = ET_NUMBER_MAT_ROWS) { return T(mkconstr(ED_ROW, n), t); }
constexpr edword hole(int t) { return T(HOLE, t); }

const int EL = ET_NUMBER_MAT_ELEMENTS;
const int SEL = ET_STRING_MAT_ELEMENTS;
// The number 12 in reading order (first word on top) and the one-letter string element a.
const words twelve = {T(mkdigit('1', true), EL), T(mkdigit('2', false), EL)};
const edword letter_a = T(mkletter('a', false), SEL);

TEST_F(MatrixShape, ShapeOfARowIsMirroredAndKeepsTheSource)
{
    // < 12 , a > in reading order.
    words src = {row(2) | SHOWN_MARK};
    src.insert(src.end(), twelve.begin(), twelve.end());
    src.push_back(letter_a);
    load(&E, src);
    savemasc(&E, &V);
    EXPECT_EQ(dump(&E), src);
    EXPECT_EQ(dump(&V), (words{row(2), hole(SEL), hole(EL)}));
    // A second copy mirrors back into reading order.
    savemasc(&V, &B);
    EXPECT_EQ(dump(&B), (words{row(2), hole(EL), hole(SEL)}));
    clearstack(&B);
    load(&V, {hole(0)});  // only the top expression is copied
    savemasc(&V, &B);
    EXPECT_EQ(dump(&B), words{hole(0)});
}

TEST_F(MatrixShape, ShapeOfANestedMatrix)
{
    const edword mat = T(mkconstr(0x98, 2), ET_MAT_MAT_ELEMENTS);
    words src = {mat, row(2), letter_a};
    src.insert(src.end(), twelve.begin(), twelve.end());
    src.insert(src.end(), {row(1), hole(EL)});
    load(&E, src);
    savemasc(&E, &V);
    EXPECT_EQ(dump(&V), (words{mat, row(1), hole(EL), row(2), hole(EL), hole(SEL)}));
}

TEST_F(MatrixShape, ShapesMatchByConstructorStructure)
{
    struct { words a, b; bool same; } cases[] = {
        {{row(2), hole(EL), hole(EL)}, {row(2), twelve[0], twelve[1], letter_a}, true},
        {{hole(EL)}, twelve, true},                                   // two atoms always match
        {{row(2), hole(EL), hole(EL)}, {row(3), hole(EL), hole(EL), hole(EL)}, false},
        {{row(1), hole(EL)}, {T(mkconstr(0x3F, 1), 0), hole(EL)}, false},  // a row only a row
        {{row(1), hole(EL)}, {hole(EL)}, false},
        {{row(1), row(1), hole(EL)}, {row(1), hole(EL)}, false},
        {{row(1) | SHOWN_MARK, hole(EL)}, {row(1, 0), letter_a}, true},     // marks do not count
        {{}, {hole(EL)}, false},
    };
    for (const auto &c : cases) {
        clearstack(&E);
        clearstack(&V);
        load(&E, c.a);
        load(&V, c.b);
        EXPECT_EQ(mtchmat(&E, &V), c.same) << c.a.size() << " / " << c.b.size();
        EXPECT_EQ(mtchmat(&V, &E), c.same);
        EXPECT_EQ(dump(&E), c.a);
        EXPECT_EQ(dump(&V), c.b);
    }
}

// %: the expression under the cursor must fit the hole's type and the shape.
TEST_F(MatrixShape, ExpressionUnderTheCursorAgainstAShape)
{
    load(&E, {row(2), hole(EL), letter_a});
    load(&V, {row(2), hole(EL), hole(EL)});
    EXPECT_TRUE(matchmat(ET_NUMBER_MAT_ROWS, &V));
    EXPECT_FALSE(matchmat(ET_NUMBER_MAT_ELEMENTS, &V));  // a row is no element
    clearstack(&V);
    load(&V, {row(1), hole(EL)});
    EXPECT_FALSE(matchmat(ET_NUMBER_MAT_ROWS, &V));
    clearstack(&E);
    EXPECT_FALSE(matchmat(ET_NUMBER_MAT_ROWS, &V));      // nothing under the cursor
}

// M from the top: the innermost enclosing constructor first.
TEST_F(MatrixShape, OneElementSoFar)
{
    const edword mat1 = mkconstr(0x98, 1), mat2 = mkconstr(0x98, 2);
    struct { words path; bool one; } cases[] = {
        {{}, true},
        {{row(0), mkconstr(0x98, 0)}, true},
        {{row(1), mat1, mkconstr(0x88, 5)}, true},
        {{row(2), mat1}, false},
        {{row(1), mat2}, false},
        {{row(1), row(1), mat1}, true},
        {{row(1), row(3), mat1}, false},
        {{mat2}, false},
    };
    for (const auto &c : cases) {
        clearstack(&M);
        load(&M, c.path);
        EXPECT_EQ(matpath1(), c.one) << c.path.size();
        EXPECT_EQ(dump(&M), c.path);
    }
}

} // namespace
