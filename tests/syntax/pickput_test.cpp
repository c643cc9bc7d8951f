// Pick, put and delete on the real editor stacks: what each key does to the expression, to the
// cursor and to the pick buffers, the refusals with their exact messages, and every rule of the
// delete key for list elements, declarations, calls and definition blocks.
#include "syntax/edit_fixture.h"

namespace {

using namespace edfix;

class PickPut : public EditStacks {
protected:
    // A pick buffer holding the expression text parses to.
    void fill(edstack *s, const char *text)
    {
        testing::internal::CaptureStdout();
        ASSERT_EQ(ext_input(text, LBUF_SIZE, 1, s), 1) << text;
        testing::internal::GetCapturedStdout();
    }
};

template <typename F> std::string shown(F action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

TEST_F(PickPut, PickCopiesTheExpressionAtTheCursor)
{
    load("f [a, b]");
    enter();
    EXPECT_EQ(shown([] { EXPECT_EQ(pickexpr(&S1), 1); }), "Picked up CE\n");
    EXPECT_EQ(text_of_mirrored(&S1), "99[F,A,B]") << "at the name the whole call is picked";
    pass();
    EXPECT_EQ(pick(&S2), 0);
    EXPECT_EQ(text_of_mirrored(&S2), "A");
    EXPECT_EQ(whole(), "99[F,A,B]");
}

TEST_F(PickPut, PickOfNoparIsRefused)
{
    load("f [ ]");
    fill(&S1, "7");
    enter();
    pass();
    EXPECT_EQ(shown([] { EXPECT_EQ(pickexpr(&S1), -2); }), "Can't pick NOPAR\n");
    EXPECT_EQ(text_of_mirrored(&S1), "7");
}

TEST_F(PickPut, PutReplacesAndS0UndoesIt)
{
    load("f [a, b]");
    fill(&S1, "7");
    enter();
    pass();
    EXPECT_EQ(putexpr(&S1), 0);
    EXPECT_EQ(text_of(&E), "7");
    EXPECT_EQ(etype(topof(&E)), ET_EXPR_LIST) << "the put expression takes the position's type";
    EXPECT_EQ(text_of_mirrored(&S0), "A");
    EXPECT_EQ(text_of_mirrored(&S1), "7") << "the buffer keeps its expression";
    EXPECT_EQ(putexpr(&S0), 0);
    EXPECT_EQ(text_of_mirrored(&S0), "7");
    EXPECT_EQ(whole(), "99[F,A,B]");
}

TEST_F(PickPut, PutAtANameReplacesTheWholeCall)
{
    load("f [a]");
    fill(&S1, "g [1]");
    enter();
    retype_expr(&E, ET_FCALL);
    EXPECT_EQ(putexpr(&S1), 0);
    EXPECT_EQ(text_of_mirrored(&S0), "99[F,A]");
    EXPECT_EQ(whole(), "99[G,1]");
}

TEST_F(PickPut, TypeConflictChangesNothing)
{
    load("sub [ x ] in x");
    fill(&S1, "3");
    fill(&S0, "5");
    enter();
    ASSERT_EQ(etype(topof(&E)), ET_VAR_LIST);
    EXPECT_EQ(shown([] { EXPECT_EQ(putexpr(&S1), -1); }), "Type conflict, cmd ignored !\n");
    EXPECT_EQ(text_of_mirrored(&S0), "5");
    EXPECT_EQ(whole(), "38[X,X]");
}

TEST_F(PickPut, NoparInTheBufferPutsNothing)
{
    load("5");
    clearstack(&S1);
    push(&S1, NOPAR);
    EXPECT_EQ(putexpr(&S1), -2);
    EXPECT_EQ(whole(), "5");
}

TEST_F(PickPut, DeclarationPutOutsideADefMakesADefBlock)
{
    load("def F [ N ] = N in 5");
    enter();
    ASSERT_EQ(pick(&S1), 0);
    home();
    ASSERT_EQ(type("7"), 1);
    fill(&S0, "9");
    EXPECT_EQ(putexpr(&S1), 0);
    EXPECT_EQ(text_of(&E), "88[79[F,N,N],7]");
    EXPECT_EQ(text_of_mirrored(&S1), "88[79[F,N,N],7]") << "the buffer keeps the block";
    EXPECT_EQ(text_of_mirrored(&S0), "9") << "S0 is not changed";
}

TEST_F(PickPut, DeclarationPutInsideADefAddsOne)
{
    load("def F [ N ] = N in 5");
    enter();
    ASSERT_EQ(pick(&S1), 0);
    EXPECT_EQ(putexpr(&S1), 0);
    EXPECT_EQ(arity(topof(&M)), 3u);
    EXPECT_EQ(whole(), "88[79[F,N,N],79[F,N,N],5]");
}

// Where the cursor goes before the delete key: a list of steps, `>` to enter, `.` to pass.
void walk(const char *steps)
{
    for (const char *s = steps; *s; ++s)
        *s == '>' ? enter() : pass();
}

TEST_F(PickPut, DeleteRules)
{
    struct { const char *expr; const char *steps; int answer; const char *after; const char *cursor; const char *s0; } cases[] = {
        {"f [a]", ">.", 0, "99[F,_]", "_", "A"},                   // the only argument
        {"f [a, b]", ">.", 0, "99[F,B]", "B", "A"},                // the first of two arguments
        {"f [a, b]", ">..", 0, "99[F,A]", "A", "B"},               // the last: back to the previous
        {"[1, 2]", ">", 0, "3F[2]", "2", "1"},
        {"[1, 2]", ">.", 0, "3F[1]", "1", "2"},
        {"[1]", ">", -2, "3F[1]", "1", ""},                        // the only element stays
        {"[. x ]. x", ">", 0, "5A[_,X]", "_", "X"},
        {"sub [ x ] in x", ">", -2, "38[X,X]", "X", ""},
        {"def F [ N, K ] = N in 5", ">>.", 0, "88[79[F,K,N],5]", "K", "N"},
        {"def F [ N ] = N in 5", ">>.", 0, "88[79[F,_,N],5]", "_", "N"},
        {"def F [ N ] = N in 5", ">>", 0, "5", "5", "79[F,N,N]"},  // the last declaration
        {"def F [ N ] = N, G [ M ] = M in 5", ">>", 0, "88[79[G,M,M],5]", "79[G,M,M]", "79[F,N,N]"},
        {"def F [ N ] = N in 5", "", 0, "5", "5", "88[79[F,N,N],5]"},  // a def at the cursor
        {"f [a]", ">", 0, "#", "#", "99[F,A]"},                     // a call at its name
        {"g [ f [a] ]", ">.>", 0, "99[G,_]", "_", "99[F,A]"},
        {"5", "", -2, "5", "5", ""},
    };
    for (const auto &c : cases) {
        load(c.expr);
        walk(c.steps);
        EXPECT_EQ(delexp(), c.answer) << c.expr << " " << c.steps;
        EXPECT_EQ(text_of(&E), c.cursor) << c.expr << " " << c.steps;
        EXPECT_EQ(text_of_mirrored(&S0), c.s0) << c.expr << " " << c.steps;
        EXPECT_EQ(whole(), c.after) << c.expr << " " << c.steps;
    }
}

TEST_F(PickPut, DeletedLastDeclarationLeavesTheGoalTyped30)
{
    load("def F [ N ] = N in 5");
    enter();
    enter();
    ASSERT_EQ(delexp(), 0);
    EXPECT_TRUE(isempty(&M));
    EXPECT_EQ(etype(topof(&E)), ET_EXPR_OR_DEF);
    // F5 brings the declaration back as a block around the goal.
    EXPECT_EQ(putexpr(&S0), 0);
    EXPECT_EQ(whole(), "88[79[F,N,N],5]");
}

TEST_F(PickPut, DeletedOnlyArgumentIsNoparOfTypeOne)
{
    load("f [a]");
    walk(">.");
    ASSERT_EQ(delexp(), 0);
    EXPECT_EQ(topof(&E), settype(NOPAR, ET_EXPR_LIST));
}

TEST_F(PickPut, CopywholeIncludesTheCallAtItsName)
{
    load("f [a, b]");
    enter();
    clearstack(&B);
    copywhole(&B);
    EXPECT_EQ(text_of(&B), "99[F,A,B]");
    pass();
    clearstack(&B);
    copywhole(&B);
    EXPECT_EQ(text_of(&B), "A");
    EXPECT_EQ(stacksize(&B), 2) << "everything from the cursor on";
}

} // namespace
