// Reference discipline of the handlers: nothing but the kept result stays in the heap after any
// answer; a handler that runs out of heap, or meets the floating-point signal, leaves its
// application unreduced with every operand intact; operand kinds that reduce never produces
// together (a scalar with a digit number), and the equality handlers' internal errors.
#include <gtest/gtest.h>
#include "../reduce/unit_fixture.h"
#include "digits/digits.h"
#include "prim_text.h"
#include "descs.h"
#include "prims/prims.h"

using primtext::app;

namespace {

// One request: formated picks the unit's number format, 1 for scalars and 0 for digit numbers, and
// expr is text in which reduce_text turns each known $name into its function word before the unit
// sees it.
struct Program {
    int32_t formated;
    std::string expr;
};

// V and T both have three elements, so $ip can pair them in either order; V mixes a fraction with
// whole numbers, so the handlers meet both kinds inside one structure.
const std::string V = "#0002008c #04030003 list3 1.5 2 3";
const std::string T = "#0002009c #04030003 list3 4 5 6";
const std::string B = "#0002008c #01030003 list2 true false";

const Program PROGRAMS[] = {
    {1, app("$plus", "2", "3")},
    {1, app("$plus", "0", "2.5")},
    {1, app("$div", "7.5", "2")},
    {1, app("$mod", "7.5", "2")},
    {1, app("$floor", "~2.5")},
    {1, app("$max", "2", "2.0")},
    {1, app("$plus", "2", "true")},
    {1, app("$eq", "str2 #00410014 #00420014", "str2 #00410014 #00420014")},
    {1, app("$lt", "str1 #00410014", "str1 #00420014")},
    {1, app("$eq", "1", "list1 a")},
    {1, app("$ip", V, T)},
    {1, app("$ip", T, V)},
    {1, app("$f_eq", V, V)},
    {1, app("$eq", V, V)},
    {1, app("$or", "false", B)},
    {1, app("sub2 f list2 " + app("f", "1") + " " + app("f", "true"), app("$minus", "10"))},
    {1, app("$lunite", "list2 a b", "list1 c")},
    {1, app("$lcut", "1", "str2 #00410014 #00420014")},
    {1, app("$lselect", "2", app("$lcut", "1", "str3 #00410014 #00420014 #00430014"))},
    {1, app("$ltransform", "1", "2", "list2 1 2.5")},
    {0, app("$ldim", "list1 a")},
    {1, app("$plus", "2", V)},
    {1, app("$plus", V, V)},
    {1, app("$gt", "2", V)},
    {1, app("$not", app("$not", B))},
    {1, app("$trunc", V)},
    {0, app("$div", "1", V)},
    {0, app("$div", "1", "#0002008c #04030003 list3 1 0 2")},
    {0, app("$max", "2", V)},
    {1, app("$transpose", V)},
    {1, app("$transpose", "#00030078 #05030003 list2 str1 #00410014 nilstring list2 nilstring nilstring")},
    {1, app("$munite", "2", V, V)},
    {1, app("$transform", V)},
    {1, app("$vreplace", "1", "str1 #00410014", "#0002008c #05030003 list2 nilstring nilstring")},
    {1, app("$select", "0", "1", "#00030078 #04030003 list1 1 list1 2")},
    {0, app("$plus", "1.5", "~2.25")},
    {0, app("$minus", "~1.5", "~2.25")},
    {0, app("$mult", "123456789.5", "~3")},
    {0, app("$div", "1", "3")},
    {0, app("$mod", "~7.5", "2")},
    {0, app("$frac", "~12.75")},
    {0, app("$trunc", "12")},
    {0, app("$min", "1.5", "2")},
    {0, app("$plus", "0", V)},
    {0, app("$ip", V, T)},
    {0, app("$ip", T, V)},
    {1, app("$to_list", "#00030078 #04030003 list2 1 2.5 list2 3 4")},
    {1, app("$to_field", "list2 list2 1 2.5 list2 3 4")},
    {1, app("$to_field", "list2 str1 #00410014 nilstring")},
    {1, app("$to_vect", "#00020078 #04030003 list3 1 2 3")},
    {1, app("$to_scal", V)},
    {1, app("$mkstring", "str2 #00410014 #00420014")},
    {1, app("$c_plus", "2", "#00030078 #04030003 list2 1 2.5 list2 3 4")},
    {1, app("$vc_max", "#0002008c #05030003 list2 str1 #00410014 str1 #00420014")},
    {0, app("$c_mult", "1", "#00030078 #04030003 list2 1 2.5 list2 3 4")},
    {0, app("$vc_div", V)},
    {0, app("$vc_minus", T)},
};

// Releases the result the unit keeps for continuation; nothing else may be left.
void expect_empty_heap(uint32_t initial_bytes)
{
    // The unit still owns one reference to its last result. The field is cleared after the release
    // so that nothing can release the same descriptor a second time.
    if (red.req.old_expr_p != 0) {
        ref_release(red.req.old_expr_p);
        red.req.old_expr_p = 0;
    }
    EXPECT_EQ(heap_live_descs(), 0);
    // Descriptors and heap bytes are counted separately, so a block left behind by a freed
    // descriptor shows up here even when no descriptor is live. The caller must have taken
    // initial_bytes before the reduction.
    EXPECT_EQ(heap_used_bytes(), initial_bytes);
    EXPECT_EQ(heap_check(), "");
}

} // namespace

TEST(HandlerReferences, NothingButTheKeptResultStaysInTheHeap)
{
    for (const Program &p : PROGRAMS) {
        SCOPED_TRACE(p.expr);
        PrimUnit unit(p.formated);
        // Taken after the unit is built and before it reduces anything, so what the set-up itself
        // occupies does not count as a leak.
        uint32_t initial = heap_used_bytes();
        ASSERT_EQ(unit.reduce_text(p.expr).errorflag, 0);
        expect_empty_heap(initial);
    }
}

// Blocks moved at every allocation: a handler that kept an element pointer across one would
// read stale words.
TEST(HandlerReferences, CompactionAtEveryAllocationChangesNoResult)
{
    for (const Program &p : PROGRAMS) {
        SCOPED_TRACE(p.expr);
        PrimUnit unit(p.formated);
        // The reference answer comes from a run in which blocks move only when the heap needs it.
        const std::string expected = unit.reduce_text(p.expr).text;
        PrimUnit moving(p.formated);
        // The flag is global, so it is switched on only around this one reduction and cleared
        // before any check; left on, it would also affect the undisturbed run of the next program.
        heap_test.compact_always = true;
        Answer a = moving.reduce_text(p.expr);
        heap_test.compact_always = false;
        EXPECT_EQ(a.text, expected);
        EXPECT_EQ(heap_check(), "");
    }
}

// Fails the Nth allocation for N = 1, 2, ... until a request completes: a failure inside a
// handler leaves the application unreduced, one elsewhere ends the request with a message.
TEST(HandlerReferences, EveryAllocationFailureLeavesTheApplicationOrEndsCleanly)
{
    for (const Program &p : PROGRAMS) {
        SCOPED_TRACE(p.expr);
        PrimUnit unit(p.formated);
        const std::string expected = unit.reduce_text(p.expr).text;
        uint32_t initial = 0;
        // The loop has no condition of its own: it ends at the first n that is larger than the
        // number of allocations the program makes. With three allocations, n = 1, 2 and 3 each hit
        // one, and n = 4 runs through untouched and breaks out.
        for (int32_t n = 1;; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n));
            PrimUnit faulty(p.formated);
            // Measured anew for each n, because every round builds its own unit.
            initial = heap_used_bytes();
            heap_test.fail_countdown = n;
            Answer a = faulty.reduce_text(p.expr);
            // A countdown that reached zero means the chosen allocation was really refused. It has
            // to be read before the next line resets it, since afterwards both outcomes look
            // alike.
            bool failed = heap_test.fail_countdown == 0;
            heap_test.fail_countdown = 0;
            // Either an error or a differing text is accepted only if an allocation failed in this
            // round. A failure that still yields the expected text passes as well.
            if (a.errorflag != 0) {
                EXPECT_TRUE(failed);
                EXPECT_FALSE(a.errmes.empty());
            } else if (a.text != expected) {
                // A refused application shows its function.
                EXPECT_TRUE(failed);
                // reduce_text writes function words back as $name, so an application that was not
                // carried out leaves a '$' in the answer.
                EXPECT_NE(a.text.find('$'), std::string::npos) << a.text;
            }
            // Only a request that ended without an error is held to the leak check; one that ended
            // with a message is not measured.
            if (a.errorflag == 0)
                expect_empty_heap(initial);
            if (!failed)
                break;
            // Bounds the search if the countdown is used up every time. A failing ASSERT leaves
            // the whole test, so the remaining programs are then not tried.
            ASSERT_LT(n, 500);
        }
    }
}

using HandlerCalls = SmallUnit;
using descs::integer;
using descs::real;

// Handlers answer 1 when they reduced and 0 when they refused. A refusal must keep both operand
// references, while a success takes them over, which is why this test never releases a and b
// itself.
TEST_F(HandlerCalls, TheFloatingPointSignalDuringAHandlerLeavesTheOperandsAsTheyWere)
{
    uint32_t a = real(2.5f);
    uint32_t b = integer(3);
    uint32_t args[4] = {a, b, 0, 0};
    int32_t live = heap_live_descs();
    // The words are plus, div, lt, max and eq, so arithmetic, ordering, selection and equality
    // each meet the signal.
    for (uint32_t fword : {0x00010021u, 0x00040021u, 0x000B0021u, 0x000F0021u, 0x00090021u}) {
        SCOPED_TRACE(fword);
        // Set again in every round because the call is expected to clear it, as checked two lines
        // further down.
        red.kept.interrupt = 1;
        EXPECT_EQ(red_call_handler(fword, args), 0);
        EXPECT_EQ(red.kept.interrupt, 0);
        EXPECT_EQ(red.kept.desc, 0u);
        EXPECT_EQ(ref_count(a), 1u);
        EXPECT_EQ(ref_count(b), 1u);
        EXPECT_EQ(heap_live_descs(), live);
    }
    // Shows that no refused call had already written an answer into the operand.
    EXPECT_FLOAT_EQ(scal_real(a), 2.5f);
    EXPECT_EQ(red_call_handler(0x00010021u, args), 1);  // without the signal: 5.5
    EXPECT_FLOAT_EQ(scal_real(red.kept.desc), 5.5f);
    ref_release(red.kept.desc);
}

// Both operands stand for 2, so a refusal can only come from their differing classes, and each
// handler is tried with the scalar on either side.
TEST_F(HandlerCalls, ScalarsAndDigitNumbersNeverCombine)
{
    uint32_t s = integer(2);
    uint32_t d = conv_int_digit(2);
    for (RedHandler h : {red_plus, red_minus, red_mult, red_div, red_mod, red_lt, red_le, red_gt,
                         red_ge, red_max, red_min}) {
        EXPECT_EQ(h(s, d, 0, 0), 0);
        EXPECT_EQ(h(d, s, 0, 0), 0);
    }
    // Checked once after all the calls: a handler that consumed an operand while refusing would
    // have lowered a count by now.
    EXPECT_EQ(ref_count(s), 1u);
    EXPECT_EQ(ref_count(d), 1u);
    // Different classes are unequal: the answer consumes both operands.
    ref_inc(s);
    // The extra references are the ones red_eq uses up; without them the descriptors would be gone
    // before red_neq gets them.
    ref_inc(d);
    EXPECT_EQ(red_eq(s, d, 0, 0), 1);
    EXPECT_EQ(red.kept.desc, FALSE_W);
    ref_inc(s);
    ref_inc(d);
    EXPECT_EQ(red_neq(d, s, 0, 0), 1);
    EXPECT_EQ(red.kept.desc, TRUE_W);
    EXPECT_EQ(ref_count(s), 1u);
    ref_release(s);
    ref_release(d);
}

// Builds descriptors that normal reduction does not produce, by writing headers directly, to reach
// the final branches of the equality handlers.
TEST_F(HandlerCalls, UnknownClassesAndElementTypesAreInternalErrors)
{
    uint32_t odd = new_desc_with(make_header(1, 5, 0));
    uint32_t x = new_desc_with(make_header(1, C_VECTOR, 4));
    // x and y get the same class, type and shape word, so nothing but the unknown element type 4
    // is left to object to. Neither is given an element block.
    desc_at(x).w1 = pack16(1, 1);
    uint32_t y = new_desc_with(make_header(1, C_VECTOR, 4));
    desc_at(y).w1 = pack16(1, 1);
    struct Case {
        RedHandler handler;
        uint32_t a, b;
        const char *message;
    } cases[] = {
        {red_eq, odd, odd, "red_eq: unexpected descriptor class"},
        {red_neq, odd, odd, "red_neq: unexpected descriptor class"},
        {red_eq, x, y, "red_eq: unknown mvt - type"},
        {red_neq, x, y, "red_neq: unknown mvt - type"},
        {red_f_eq, x, y, "red_f_eq: unknown mvt - type"},
        {red_f_ne, x, y, "red_f_ne: unknown mvt - type"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fatal_message([&] { c.handler(c.a, c.b, 0, 0); }), c.message);
    // odd is taken apart by hand: its header is rewritten with a count of zero and the descriptor
    // goes straight to freedesc, so no release by class is asked of the unknown class 5.
    desc_at(odd).header = make_header(0, 5, 0);
    freedesc(odd);
    ref_release(x);
    ref_release(y);
}
