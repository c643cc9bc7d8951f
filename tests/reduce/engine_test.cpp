// Evaluation through `reduce`: beta steps, closures, free variables, protection bars, recursive
// definitions, conditionals, step budgets and exhausted mode, with the result read back in the
// editor's stack form. Every case also checks the heap's invariants afterwards.
#include <gtest/gtest.h>
#include "prims/prims.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "request.h"

namespace {

struct Case {
    const char *what;
    const char *expression;
    int32_t budget;
    const char *result;
    int32_t steps;
};

// (\x. (\f. f) (\y. x)): an inner function that captures x, not merged with the outer one.
#define CAPTURE_X "sub2 x ap2 sub2 y x sub2 f f"
// def ev b = if b then od false else yes; od b = if b then no else ev false
#define EVEN_ODD "lrec3 list2 ev od list2 sub2 b ap2 b cond ap2 false od yes sub2 b ap2 b cond no ap2 false ev"

const Case cases[] = {
    {"identity", "ap2 a sub2 x x", 100, "a", 1},
    {"first of two parameters", "ap3 b a sub3 x y x", 100, "a", 1},
    {"second of two parameters", "ap3 b a sub3 x y y", 100, "b", 1},
    {"nested abstractions are merged", "ap3 b a sub2 x sub2 y x", 100, "a", 1},
    {"partial application gives a closure", "ap2 a sub3 x y x", 100, "ap2 a sub3 x y x", 1},
    {"closure completed by a later application", "ap2 b ap2 a sub3 x y y", 100, "b", 2},
    {"closure bound by a let and applied", "ap2 ap2 a sub3 x y x sub2 g ap2 c g", 100, "a", 3},
    {"surplus argument applies the result", "ap3 c sub2 y y sub2 x x", 100, "c", 2},
    {"surplus argument left when irreducible", "ap3 c b sub2 x x", 100, "ap2 c b", 1},
    {"inner function captures an outer variable", "ap3 b a " CAPTURE_X, 100, "a", 3},
    {"closure result shows the captured value", "ap2 a " CAPTURE_X, 100, "sub2 y a", 2},
    {"capture through two levels of inner functions",
     "ap4 c b a sub2 x ap2 sub2 y ap2 sub2 z x sub2 g g sub2 f f", 100, "a", 5},
    {"application of a free variable stays", "ap2 a f", 100, "ap2 a f", 0},
    {"string comes back as a string", "str2 #00410014 #00420014", 100, "str2 A B", 0},
    {"protected name refers to the outer binding", "ap3 b a sub2 x sub2 x prot x", 100, "a", 1},
    {"unprotected name refers to the inner binding", "ap3 b a sub2 x sub2 x x", 100, "b", 1},
    {"free protected name stays as it is", "prot x", 100, "prot x", 0},
    {"captured name gets a bar under an equal binding", "ap2 x sub2 y ap2 sub2 x y sub2 f f", 100,
     "sub2 x prot x", 2},
    {"function result comes back as an abstraction", "sub3 x y ap2 y x", 100, "sub3 x y ap2 y x", 0},
    {"conditional takes the then branch", "ap2 true cond a b", 100, "a", 1},
    {"conditional takes the else branch", "ap2 false cond a b", 100, "b", 1},
    {"conditional on a non-boolean stays", "ap2 c cond a b", 100, "ap2 c cond a b", 0},
    {"conditional in a function body", "ap3 c true sub3 b x ap2 b cond x no", 100, "c", 2},
    {"recursive function", "lrec3 list1 f list1 sub2 b ap2 b cond ap2 false f c ap2 true f", 100, "c", 4},
    {"mutual recursion", EVEN_ODD " ap2 true ev", 100, "yes", 6},
    {"budget of one step leaves the rest unreduced", "ap2 a sub2 x ap2 x sub2 y y", 1, "ap2 a sub2 y y", 1},
    {"exhausted budget closes free variables", "ap2 a sub2 x ap2 b sub2 y x", 1, "ap2 b sub2 y a", 1},
    {"exhausted budget closes conditionals", "ap2 a sub2 x ap2 c cond x d", 1, "ap2 c cond a d", 1},
    {"zero budget changes nothing", "ap2 a sub2 x x", 0, "ap2 a sub2 x x", 0},
    {"system application counts no step", "sap2 a sub2 x x", 100, "a", 0},
    {"list of values", "list2 a b", 100, "list2 a b", 0},
    {"list element reduced", "list2 ap2 a sub2 x x b", 100, "list2 a b", 1},
    {"vector comes back as written", "#0002008c #04030003 list2 1 2", 100, "#0002008c #04030003 list2 1 2", 0},
    {"empty list is a shared constant", "ap2 nil sub2 x list2 x nil", 100, "list2 nil nil", 1},
    {"at-sign name without its file stays", "ap2 @foo sub2 x x", 100, "@foo", 1},
    {"comment is dropped", "comment str1 #00410014 ap2 a sub2 x x", 100, "a", 1},
    // Constructors outside the application family (a bracket list 0x3F, a pattern's not 0x0D)
    // are carried as data: one value wherever they stand.
    {"bracket list as a list element", "list2 a #0002003f b c", 100, "list2 a #0002003f b c", 0},
    {"bracket list element reduced", "list1 #0001003f ap2 a sub2 x x", 100, "list1 #0001003f a", 1},
    {"bracket list as an argument", "ap2 #0002003f b c sub2 x list2 x x", 100,
     "list2 #0002003f b c #0002003f b c", 1},
    {"pattern constructor as an argument", "ap2 #0001000d a sub2 x x", 100, "#0001000d a", 1},
    {"bracket list in a list when the budget runs out", "list2 #0001003f ap2 a sub2 x x ap2 b sub2 y y", 1,
     "list2 #0001003f a ap2 b sub2 y y", 1},
};

TEST(Engine, ReducesEachCase)
{
    Unit unit;
    ASSERT_EQ(unit.init_errorflag, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Answer a = unit.run(c.expression, c.budget);
        EXPECT_EQ(a.errorflag, 0) << a.errmes;
        EXPECT_EQ(a.text, c.result);
        EXPECT_EQ(a.steps, c.steps);
        EXPECT_EQ(heap_check(), "");
    }
}

TEST(Engine, FewStepsOfMutualRecursionRebuildTheDefinition)
{
    Unit unit;
    Answer a = unit.run(EVEN_ODD " ap2 true ev", 2);
    ASSERT_EQ(a.errorflag, 0) << a.errmes;
    EXPECT_EQ(a.steps, 2);
    // The reference to od outside its definition comes back with the whole definition around it.
    EXPECT_EQ(a.text, "ap2 false " EVEN_ODD " od");
    // The rebuilt text is itself a valid expression that completes.
    Answer again = unit.run(a.text, 100);
    EXPECT_EQ(again.text, "yes");
}

TEST(Engine, CountingOnlyBetaStepsLeavesConditionalsFree)
{
    Unit unit;
    unit.parms.beta_count = 1;
    EXPECT_EQ(unit.run("ap2 true cond a b", 100).steps, 0);
    Answer a = unit.run("ap3 c true sub3 b x ap2 b cond x no", 100);
    EXPECT_EQ(a.text, "c");
    EXPECT_EQ(a.steps, 1);
}

TEST(Engine, NothingButTheKeptResultStaysInTheHeap)
{
    Unit unit;
    uint32_t initial_bytes = heap_used_bytes();
    const char *expressions[] = {"ap3 b a " CAPTURE_X, "ap2 a sub3 x y x", "ap2 a sub2 x ap2 c cond x d",
                                 "list2 ap2 a sub2 x x b", "ap2 b ap2 a sub3 x y y", "sub3 x y ap2 y x",
                                 "ap2 #0002003f b c sub2 x list2 x x"};
    for (const char *e : expressions)
        for (int32_t budget : {1, 100}) {
            SCOPED_TRACE(std::string(e) + " budget " + std::to_string(budget));
            EXPECT_EQ(unit.run(e, budget).errorflag, 0);
            ASSERT_NE(red.req.old_expr_p, 0u);
            ref_release(red.req.old_expr_p);
            red.req.old_expr_p = 0;
            EXPECT_EQ(heap_live_descs(), 0);
            EXPECT_EQ(heap_used_bytes(), initial_bytes);
        }
}

// Whatever the budget, the partly reduced result written back is an expression of its own that
// reduces to the same final result: free variables closed, definitions rebuilt, names barred.
TEST(Engine, PartlyReducedResultsReduceToTheSameValue)
{
    const char *programs[] = {
        EVEN_ODD " ap2 true ev",
        "ap4 c b a sub2 x ap2 sub2 y ap2 sub2 z x sub2 g g sub2 f f",
        "ap2 ap2 a sub3 x y x sub2 g ap2 c g",
        "ap3 b a sub2 x ap2 sub2 x prot x sub2 f f",
        "ap2 q sub2 z lrec3 list1 f list1 sub2 b ap2 b cond ap2 false f z ap2 true f",
        "ap2 #0001003f ap2 a sub2 x x sub2 y list2 y #0001003f y",
    };
    Unit unit;
    for (const char *p : programs) {
        Answer full = unit.run(p);
        ASSERT_EQ(full.errorflag, 0) << full.errmes;
        for (int32_t budget = 0; budget < full.steps; ++budget) {
            SCOPED_TRACE(std::string(p) + " budget " + std::to_string(budget));
            Answer part = unit.run(p, budget);
            ASSERT_EQ(part.errorflag, 0) << part.errmes;
            EXPECT_EQ(part.steps, budget);
            Answer rest = unit.run(part.text);
            EXPECT_EQ(rest.errorflag, 0) << rest.errmes;
            EXPECT_EQ(rest.text, full.text) << "partial result: " << part.text;
        }
    }
}

TEST(Engine, ContinuesThePreviousResult)
{
    Unit unit;
    Answer first = unit.run("ap2 a sub2 x ap2 x sub2 y y", 1);
    EXPECT_EQ(first.text, "ap2 a sub2 y y");
    Answer next = unit.run("bottom", 10);
    EXPECT_EQ(next.errorflag, 0) << next.errmes;
    EXPECT_EQ(next.text, "a");
    EXPECT_EQ(next.steps, 1);
}

TEST(Engine, TailRecursionRunsInConstantStackSpace)
{
    // def loop b = if b then loop b else c in loop true, for a million steps on tiny I and M.
    Unit unit(200, 16, 16);
    Answer a = unit.run("lrec3 list1 loop list1 sub2 b ap2 b cond ap2 b loop c ap2 true loop", 1000000);
    EXPECT_EQ(a.errorflag, 0) << a.errmes;
    EXPECT_EQ(a.steps, 1000000);
    EXPECT_EQ(heap_check(), "");
    // The same loop inside a function, using its parameter: every call goes through a SNAP.
    // (M is larger here only because writing the rebuilt definition back nests deeper.)
    Unit wider(200, 40, 16);
    Answer inner = wider.run("ap2 q sub2 z lrec3 list1 loop list1 sub2 b ap2 b cond ap2 b loop z ap2 true loop",
                            1000000);
    EXPECT_EQ(inner.errorflag, 0) << inner.errmes;
    EXPECT_EQ(inner.steps, 1000000);
    EXPECT_EQ(heap_check(), "");
}

TEST(Engine, PrimitiveApplicationWithoutHandlerStaysUnreduced)
{
    if (red_func_tab1[27] != red_dummy)
        GTEST_SKIP() << "rank has a handler";
    Unit unit;
    Answer a = unit.run("ap2 a $rank", 100);
    EXPECT_EQ(a.errorflag, 0) << a.errmes;
    EXPECT_EQ(a.text, "ap2 a $rank");
    EXPECT_EQ(a.steps, 0);
    Answer partial = unit.run("ap2 a $filter", 100);
    EXPECT_EQ(partial.text, "ap2 a $filter");
    Answer surplus = unit.run("ap4 c b a $filter", 100);
    EXPECT_EQ(surplus.text, "ap4 c b a $filter");
}

TEST(Engine, PrimitiveApplications)
{
    struct Prim {
        const char *what;
        const char *expression;
        const char *result;
        int32_t steps;
    } prims[] = {
        {"full application", "ap3 2 1 $plus", "3", 1},
        {"partial application completed later", "ap2 2 ap2 1 $plus", "3", 1},
        {"partial application comes back as an application", "ap2 1 $plus", "ap2 1 $plus", 0},
        {"surplus argument applies the result", "ap4 c 2 1 $plus", "ap2 c 3", 1},
        {"refused operands stay unreduced", "ap3 b a $plus", "ap3 b a $plus", 0},
        {"refused with surplus keeps the whole application", "ap4 c b a $plus", "ap4 c b a $plus", 0},
        {"argument evaluated first", "ap3 2 ap2 1 sub2 x x $plus", "3", 2},
        {"comparison drives a conditional", "ap2 ap3 2 1 $lt cond yes no", "yes", 2},
    };
    Unit unit;
    for (const Prim &p : prims) {
        SCOPED_TRACE(p.what);
        Answer a = unit.run(p.expression, 100);
        EXPECT_EQ(a.errorflag, 0) << a.errmes;
        EXPECT_EQ(a.text, p.result);
        EXPECT_EQ(a.steps, p.steps);
        EXPECT_EQ(heap_check(), "");
    }
    unit.parms.beta_count = 1;
    EXPECT_EQ(unit.run("ap3 2 1 $plus", 100).steps, 0);
}

// def fib n = if n < 2 then n else fib (n - 1) + fib (n - 2)
#define FIBONACCI "lrec3 list1 fib list1 sub2 n ap2 ap3 2 n $lt cond n " \
                  "ap3 ap2 ap3 2 n $minus fib ap2 ap3 1 n $minus fib $plus"

TEST(Engine, RecursionWithArithmetic)
{
    Unit unit;
    EXPECT_EQ(unit.run(FIBONACCI " ap2 15 fib").text, "610");
    // A counting loop of a million rounds in tail position needs no more than tiny I and M stacks.
    Unit tiny(200, 16, 16);
    Answer loop = tiny.run("lrec3 list1 loop list1 sub2 n ap2 ap3 1 n $lt cond n ap2 ap3 1 n $minus loop "
                           "ap2 1000000 loop",
                           100000000);
    EXPECT_EQ(loop.errorflag, 0) << loop.errmes;
    EXPECT_EQ(loop.text, "0");
    EXPECT_EQ(heap_check(), "");
}

TEST(Engine, ResultFillsMorePagesThanOne)
{
    Unit unit(2000, 2000, 2000, 250000, 400, 3);
    Answer a = unit.run("list5 a b c d e");
    EXPECT_EQ(a.text, "list5 a b c d e");
}

} // namespace

// LREC(1) over a name stands for a preloaded definition and is written back as one atom.
TEST(Engine, ANamedDefinitionIsWrittenBackAsItsPreloadName)
{
    Unit unit;
    EXPECT_EQ(unit.run("lrec1 fact", 0).text, "@fact.PRE");
}
