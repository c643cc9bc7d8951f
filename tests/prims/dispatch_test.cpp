// The dispatch of primitive applications through reduce: the two tables, primitive closures
// and their completion, refused applications rebuilt exactly as they stood (also inside larger
// results and with surplus arguments), functions without a handler, and step counting with and
// without beta-only counting.
#include <gtest/gtest.h>
#include "prim_text.h"
#include "prims/prims.h"
#include "reduce/words.h"

using primtext::app;

TEST(PrimitiveTables, RowsByFunctionCode)
{
    int canonical = 0;
    for (int code = 0; code < RED_FUNC_TAB_SIZE; ++code) {
        uint32_t w = red_func_tab2[code];
        if (w == 0) {
            EXPECT_EQ(red_func_tab1[code], red_dummy) << "code " << code;
            continue;
        }
        ++canonical;
        EXPECT_EQ(rw_func_code(w), uint32_t(code));
        EXPECT_EQ(w & 0xFF00FF0Fu, 1u);  // high byte and bits 15-8 zero, tag 1
        EXPECT_GE(rw_func_arity(w), 1u);
        EXPECT_LE(rw_func_arity(w), 4u);
    }
    EXPECT_EQ(canonical, 86);
    for (int code : {0, 27, 62, 63, 68, 69, 78, 79, 93, 95, 99})
        EXPECT_EQ(red_func_tab2[code], 0u) << "code " << code;
    EXPECT_EQ(red_func_tab2[37], 0x00250021u);  // filter: a word, but no handler
    EXPECT_EQ(red_func_tab1[37], red_dummy);
    struct Row {
        int code;
        RedHandler handler;
        uint32_t word;
    } rows[] = {
        {1, red_plus, 0x00010021},  {5, red_mod, 0x00050021},   {10, red_neq, 0x000A0021},
        {15, red_max, 0x000F0021},  {16, red_min, 0x00100021},  {17, red_not, 0x00110011},
        {22, red_frac, 0x00160011}, {24, red_ip, 0x00180021},   {51, red_f_eq, 0x00330021},
        {52, red_f_ne, 0x00340021}, {53, red_neg, 0x00350011},  {92, red_to_field, 0x005C0011},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(red_func_tab1[r.code], r.handler) << "code " << r.code;
        EXPECT_EQ(red_func_tab2[r.code], r.word) << "code " << r.code;
    }
}

TEST(PrimitiveClosures, TooFewArgumentsMakeAClosureThatCompletesLater)
{
    PrimUnit unit(1);
    Answer alone = unit.reduce_text("$plus");
    EXPECT_EQ(alone.text, "$plus");
    Answer partial = unit.reduce_text(app("$plus", "2"));
    EXPECT_EQ(partial.text, app("$plus", "2"));
    EXPECT_EQ(partial.steps, 0);

    // (sub f. f 3) (plus 2): one beta step, one primitive step.
    const std::string completed = app("sub2 f " + app("f", "3"), app("$plus", "2"));
    Answer a = unit.reduce_text(completed);
    EXPECT_EQ(a.text, "5");
    EXPECT_EQ(a.steps, 2);
    EXPECT_EQ(unit.reduce_text(app("$plus", "2", "3")).steps, 1);

    // One closure completed twice, and a completion that is refused.
    Answer shared = unit.reduce_text(app("sub2 f list2 " + app("f", "1") + " " + app("f", "2.5"), app("$minus", "10")));
    EXPECT_EQ(shared.text, "list2 9 7.5");
    EXPECT_EQ(shared.steps, 3);
    Answer refused = unit.reduce_text(app("sub2 f " + app("f", "true"), app("$plus", "2")));
    EXPECT_EQ(refused.text, app("$plus", "2", "true"));
    EXPECT_EQ(refused.steps, 1);
    EXPECT_EQ(heap_check(), "");
}

TEST(RefusedApplications, ComeBackExactlyAsTheyStood)
{
    struct Case {
        std::string expr;
        std::string result;
        int32_t steps;
    } cases[] = {
        {"list2 " + app("$plus", "2", "true") + " " + app("$plus", "1", "2"),
         "list2 " + app("$plus", "2", "true") + " 3", 1},
        {app("$plus", app("$div", "1", "0"), app("$mult", "2", "3")), app("$plus", app("$div", "1", "0"), "6"), 1},
        {app("$not", app("$lt", "1", "true")), app("$not", app("$lt", "1", "true")), 0},
        // Surplus arguments: the first two are applied, the result meets the third.
        {app("$plus", std::vector<std::string>{"2", "3", "9"}), app("5", "9"), 1},
        {app("$plus", std::vector<std::string>{"2", "true", "9"}), app("$plus", std::vector<std::string>{"2", "true", "9"}), 0},
        {app("$neg", std::vector<std::string>{"x", "y"}), app("$neg", std::vector<std::string>{"x", "y"}), 0},
        // Arguments collected through nested applications go back into them.
        {app(app("$plus", "1"), std::vector<std::string>{"true", "9"}), app(app("$plus", "1"), std::vector<std::string>{"true", "9"}), 0},
    };
    PrimUnit unit(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expr);
        Answer a = unit.reduce_text(c.expr);
        ASSERT_EQ(a.errorflag, 0) << a.errmes;
        EXPECT_EQ(a.text, primtext::as_sent(c.result));
        EXPECT_EQ(a.steps, c.steps);
        EXPECT_EQ(heap_check(), "");
    }
}

TEST(RefusedApplications, FunctionsWithoutAHandlerAndForeignWordsStayUnreduced)
{
    const std::string interacting_plus = "#80010021";
    const std::string code_beyond_tables = "#00640021";
    const std::string edit_marked_plus = "#00017721";
    PrimUnit unit(1);
    for (const std::string &e : {app("$rank", "2"), app("$filter", "2", "3"), app("$lgen", std::vector<std::string>{"1", "2", "3"}),
                                 app("$unify", "a", "b"), app("$cons", "1", "nil"), app(interacting_plus, "2", "3"),
                                 app(code_beyond_tables, "2", "3")}) {
        SCOPED_TRACE(e);
        Answer a = unit.reduce_text(e);
        ASSERT_EQ(a.errorflag, 0) << a.errmes;
        EXPECT_EQ(a.text, primtext::as_sent(e));
        EXPECT_EQ(a.steps, 0);
    }
    // Bits 15-8 of a function word are not part of its code.
    EXPECT_EQ(unit.reduce_text(app(edit_marked_plus, "2", "3")).text, "5");
}

TEST(StepCounting, PrimitiveStepsUnlessOnlyBetaStepsCount)
{
    const std::string sum = app("$plus", app("$plus", "1", "2"), app("$plus", "3", "4"));
    const std::string body = app("sub2 x " + app("$mult", "x", app("$minus", "x", "1")), "4");
    struct Case {
        std::string expr;
        int32_t beta_count;
        int32_t budget;
        std::string result;  // "" : not fully reduced
        int32_t steps;
    } cases[] = {
        {sum, 0, 100, "10", 3},
        {sum, 0, 3, "10", 3},
        {sum, 0, 2, "", 2},
        {sum, 1, 100, "10", 0},
        {sum, 1, 1, "10", 0},
        {body, 0, 100, "12", 3},
        {body, 1, 100, "12", 1},
        // The beta step uses the budget up; primitives too need steps left to be applied.
        {body, 1, 1, app("$mult", "4", app("$minus", "4", "1")), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expr + " beta_count " + std::to_string(c.beta_count) + " budget " + std::to_string(c.budget));
        PrimUnit unit(1);
        unit.parms.beta_count = c.beta_count;
        Answer a = unit.reduce_text(c.expr, c.budget);
        ASSERT_EQ(a.errorflag, 0) << a.errmes;
        if (c.result.empty()) {
            EXPECT_NE(a.text.find("$plus"), std::string::npos) << a.text;
        } else {
            EXPECT_EQ(a.text, primtext::as_sent(c.result));
        }
        EXPECT_EQ(a.steps, c.steps);
    }
}

TEST(RecursivePrograms, ComputeWithNumbersInBothFormats)
{
    // def fib n = if n < 2 then n else fib (n - 1) + fib (n - 2) in fib 15
    const std::string fibonacci =
        "lrec3 list1 fib list1 sub2 n ap2 ap3 2 n $lt cond n "
        "ap3 ap2 ap3 2 n $minus fib ap2 ap3 1 n $minus fib $plus ap2 15 fib";
    for (int32_t formated : {1, 0}) {
        SCOPED_TRACE("formated " + std::to_string(formated));
        PrimUnit unit(formated);
        Answer a = unit.reduce_text(fibonacci);
        ASSERT_EQ(a.errorflag, 0) << a.errmes;
        EXPECT_EQ(a.text, "610");
        EXPECT_EQ(heap_check(), "");
    }
}
