// The nine reduction stacks: sizes and their messages, overflow and underflow, the mirroring
// traversals, the iterative trav with its character-atom fix-up, and save_state/restore_state.
#include "tests/support/stack_ceiling.h"
#include "unit_fixture.h"
#include <vector>

namespace {

// In these character words bit 0 says whether another character follows, so O_MORE and O_LAST
// differ only in that bit: 0x004F0005 against 0x004F0004.
constexpr uint32_t F_MORE = 0x00460005;  // F, more characters follow
constexpr uint32_t O_MORE = 0x004F0005;  // O, more characters follow
constexpr uint32_t O_LAST = 0x004F0004;  // O, last character

}  // namespace

TEST(StackInit, SizesBelowTwoAreRefused)
{
    struct Case {
        int32_t q, m, i;
        const char *message;
    };
    // Each refused row makes just one size too small, so the message shows which check fired. The
    // last row pins the boundary: 2 is accepted for all three sizes at once.
    const Case cases[] = {
        {1, 10, 10, "Stackmanager: requested Q_stacksize too small"},
        {10, 1, 10, "Stackmanager: requested M_stacksize too small"},
        {10, 10, 0, "Stackmanager: requested I_stacksize too small"},
        {2, 2, 2, "<no error>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fatal_message([&] { InitStackmanagement(c.q, c.m, c.i); }), c.message);
}

// With a Q size of 2, E holds one word and A none, so A's very first push overflows. An M size of
// 3 gives M1 two words.
TEST(StackInit, SmallestStacksOverflowWithTheStackName)
{
    // The overflows expected below come only while the stacks cannot grow past the requested
    // sizes.
    StackCeiling fixed;
    InitStackmanagement(2, 3, 2);
    push_stack(red.S_e, 1 << 16 | 0x03);
    EXPECT_EQ(fatal_message([] { push_stack(red.S_e, 0x03); }), "stackmanager: Stackoverflow on Stack e");
    EXPECT_EQ(fatal_message([] { push_stack(red.S_a, 0x03); }), "stackmanager: Stackoverflow on Stack a");
    push_stack(red.S_m1, 0x03);
    push_stack(red.S_m1, 0x03);
    EXPECT_EQ(fatal_message([] { push_stack(red.S_m1, 0x03); }), "stackmanager: Stackoverflow on Stack m1");
    // Tilde could still take one single push here, but the bulk check wants a word to spare and
    // refuses.
    EXPECT_EQ(fatal_message([] { is_space(red.S_tilde, 1); }), "IS_SPACE: Stackoverflow on Stack tilde");
    // The failed pushes leave E and M1 full. FormatStack has to empty them without another
    // InitStackmanagement.
    FormatStack();
    EXPECT_TRUE(stack_empty(red.S_e));
    EXPECT_TRUE(stack_empty(red.S_m1));
}

// A stack holds one word less than its size, because the base word is never filled. A holds two
// less: a Q size of 10 gives 9 words on E and Hilf but 8 on A.
TEST(StackInit, CapacitiesFollowTheSizes)
{
    StackCeiling fixed;
    InitStackmanagement(10, 7, 5);
    const struct {
        StackRecord *s;
        const char *name;
        uint32_t capacity;
    } table[] = {
        {&red.S_e, "e", 9}, {&red.S_a, "a", 8}, {&red.S_hilf, "hilf", 9}, {&red.S_m, "m", 6}, {&red.S_m1, "m1", 6},
        {&red.S_i, "i", 4}, {&red.S_v, "v", 4}, {&red.S_tilde, "tilde", 4}, {&red.S_pm, "pm", 4},
    };
    for (const auto &row : table) {
        EXPECT_STREQ(row.s->name, row.name);
        uint32_t pushed = 0;
        // The endless loop ends only through the fatal error. The counter is captured by
        // reference, so it still holds the number of successful pushes afterwards.
        std::string message = fatal_message([&] {
            for (;;) {
                push_stack(*row.s, 0x03);
                ++pushed;
            }
        });
        EXPECT_EQ(pushed, row.capacity) << row.name;
        EXPECT_EQ(message, std::string("stackmanager: Stackoverflow on Stack ") + row.name);
    }
    FormatStack();
    // A bulk check fails one word earlier than single pushes would.
    EXPECT_EQ(fatal_message([] { is_space(red.S_e, 9); }), "IS_SPACE: Stackoverflow on Stack e");
    EXPECT_EQ(fatal_message([] { is_space(red.S_e, 8); }), "<no error>");
}

// Popping an empty stack and indexing past its last word are fatal, while read_stack on an empty
// stack quietly answers 0. mid_stack counts from the top, so index 0 is the one word pushed and
// index 1 is already out of range.
TEST(StackInit, ReadingBelowAStackIsFatal)
{
    InitStackmanagement(10, 10, 10);
    EXPECT_EQ(fatal_message([] { pop_stack(red.S_hilf); }), "stackmanager: Stackunderflow on Stack hilf");
    push_stack(red.S_i, 0x03);
    EXPECT_EQ(mid_stack(red.S_i, 0), 0x03u);
    EXPECT_EQ(fatal_message([] { mid_stack(red.S_i, 1); }), "stackmanager: Index out of range on Stack i");
    EXPECT_EQ(read_stack(red.S_e), 0u);
}

TEST(StackTraversal, MirrorsTheOrderOfSubexpressions)
{
    InitStackmanagement(50, 50, 50);
    // AP(x, LIST(y, z), nilmat-constructor-of-arity-0) read from the top of A.
    const uint32_t ap = con_make(AP, 3), list = con_make(LIST, 2), atom = con_make(LIST, 0);
    // The constructor stays on top of its subexpressions while their order is reversed at every
    // level: x, LIST(y, z), atom becomes atom, LIST(z, y), x. The word 0x1234 lies below the
    // expression and must stay on A, which shows that exactly one expression is moved.
    push_top_first(red.S_a, {ap, 0x00580004, list, 0x00590004, 0x005A0004, atom, 0x1234});
    trav_a_e();
    EXPECT_EQ(drain_stack(red.S_e), (std::vector<uint32_t>{ap, atom, list, 0x005A0004, 0x00590004, 0x00580004}));
    EXPECT_EQ(drain_stack(red.S_a), std::vector<uint32_t>{0x1234});
    // Moving twice restores the original order.
    push_top_first(red.S_a, {ap, 0x00580004, list, 0x00590004, 0x005A0004, atom});
    trav_a_hilf();
    trav_hilf_a();
    EXPECT_EQ(drain_stack(red.S_a), (std::vector<uint32_t>{ap, 0x00580004, list, 0x00590004, 0x005A0004, atom}));
    push_top_first(red.S_a, {0x00580004});
    h_trav_a_hilf();
    // This variant also leaves HILF_END beneath the moved expression, as an end mark.
    EXPECT_EQ(drain_stack(red.S_hilf), (std::vector<uint32_t>{0x00580004, HILF_END}));
}

TEST(StackTraversal, OverflowInTheMiddleIsReported)
{
    StackCeiling fixed;
    // A Q size of 4 lets E hold three words but A only two, so the three-word expression fits the
    // source and overflows the destination.
    InitStackmanagement(4, 10, 10);
    push_top_first(red.S_e, {con_make(LIST, 2), 0x03, 0x03});
    EXPECT_EQ(fatal_message([] { trav_e_a(); }), "stackmanager: Stackoverflow on Stack a");
    // Clears what the aborted traversal left on the stacks, so that the next case starts from
    // empty ones.
    FormatStack();
    // The constructor promises two subexpressions but only one follows, so the traversal runs off
    // the bottom of E.
    push_top_first(red.S_e, {con_make(LIST, 2), 0x03});
    EXPECT_EQ(fatal_message([] { trav_e_a(); }), "stackmanager: Stackunderflow on Stack e");
}

TEST(StackTraversal, TravKeepsCharacterAtomsReadable)
{
    InitStackmanagement(50, 50, 50);
    // The three character words form one atom and count as a single subexpression of the LIST,
    // with 0x00580004 as the second. The word 0x77 is not part of the expression.
    push_top_first(red.S_pm, {con_make(LIST, 2), F_MORE, O_MORE, O_LAST, 0x00580004, 0x77});
    trav(red.S_pm, red.S_a);
    // The atom reads reversed from the destination's top, its top word marked as continuing.
    EXPECT_EQ(drain_stack(red.S_a), (std::vector<uint32_t>{con_make(LIST, 2), 0x00580004, O_LAST | 1, O_MORE, F_MORE & ~1u}));
    EXPECT_EQ(drain_stack(red.S_pm), std::vector<uint32_t>{0x77});
    // No word of the traversal may stay behind on M or M1.
    EXPECT_TRUE(stack_empty(red.S_m));
    EXPECT_TRUE(stack_empty(red.S_m1));
    // A lone atom.
    push_top_first(red.S_e, {F_MORE, O_LAST});
    trav(red.S_e, red.S_a);
    EXPECT_EQ(drain_stack(red.S_a), (std::vector<uint32_t>{O_LAST | 1, F_MORE & ~1u}));
}

// save_state hides the outer words instead of removing them: the nested reduction finds Hilf
// empty, and popping past its own words underflows rather than reaching 0x11.
TEST(StackState, NestedReductionSeesAnEmptyHilfStackAndGlobalsComeBack)
{
    InitStackmanagement(50, 50, 50);
    push_top_first(red.S_hilf, {0x11, 0x22});
    red.kept.redcnt = 17;
    red.kept.base = 10000;
    red.kept.desc = 0x40;
    StateRecord *outer = save_state();
    EXPECT_TRUE(stack_empty(red.S_hilf));
    push_stack(red.S_hilf, 0x33);
    // Overwrites all three saved globals, so the checks after restore_state cannot pass on values
    // that were merely left alone.
    red.kept.redcnt = 3;
    red.kept.base = 10;
    red.kept.desc = 0;
    EXPECT_EQ(pop_stack(red.S_hilf), 0x33u);
    EXPECT_EQ(fatal_message([] { pop_stack(red.S_hilf); }), "stackmanager: Stackunderflow on Stack hilf");
    restore_state(outer);
    EXPECT_EQ(red.kept.redcnt, 17);
    EXPECT_EQ(red.kept.base, 10000);
    EXPECT_EQ(red.kept.desc, 0x40u);
    EXPECT_EQ(drain_stack(red.S_hilf), (std::vector<uint32_t>{0x11, 0x22}));
    EXPECT_EQ(fatal_message([] { restore_state(nullptr); }), "restore_state: unable to restore a state");
    // The globals in red outlive this test, so the made-up descriptor value is not left for later
    // ones.
    red.kept.desc = 0;
}

// The 120 characters are cut to 79, and the stack's name no longer appears in the message.
TEST(StackState, LongMessagesAreCutToTheErrmesField)
{
    std::string text(120, 'x');
    EXPECT_EQ(fatal_message([&] { stack_error(text.c_str(), "e"); }), std::string(79, 'x'));
}

// A full stack doubles, keeping its words and the words just popped above its top, up to the
// ceiling; there it overflows with the message of a stack that cannot grow.
TEST(StackGrowth, AFullStackGrowsUpToTheCeiling)
{
    StackCeiling ceiling(64);
    InitStackmanagement(4, 4, 4);
    uint32_t pushed = 0;
    std::string message = fatal_message([&] {
        for (;;) {
            // Numbering the words makes each one distinct, so the pops below detect a word lost or
            // moved by a growth step. The last one pushed, 62 << 16 | 0x03, comes back first.
            push_stack(red.S_e, pushed << 16 | 0x03);
            ++pushed;
        }
    });
    EXPECT_EQ(message, "stackmanager: Stackoverflow on Stack e");
    EXPECT_EQ(pushed, 63u) << "the ceiling's words but the never-filled base";
    for (uint32_t k = pushed; k > 0; --k)
        ASSERT_EQ(pop_stack(red.S_e), (k - 1) << 16 | 0x03);
    // A holds two words less than the ceiling, 62, and the bulk check refuses one word earlier, so
    // 61 is the largest request that passes.
    EXPECT_EQ(fatal_message([] { is_space(red.S_a, 62); }), "IS_SPACE: Stackoverflow on Stack a");
    is_space(red.S_a, 61);
    push_stack(red.S_m1, 7);
    pop_stack(red.S_m1);
    // Room for 40 words forces the stack of size 4 to grow while the popped 7 lies just above its
    // top.
    is_space(red.S_m1, 40);
    EXPECT_EQ(*(red.S_m1.top + 1), 7u) << "a popped word stays readable above the top";
}

// A stack that grows during a nested reduction keeps the nested base, and restore_state finds
// the outer one in the moved memory.
TEST(StackGrowth, TheHilfBaseOfANestedReductionSurvivesGrowth)
{
    StackCeiling ceiling(1000);
    InitStackmanagement(4, 4, 4);
    push_stack(red.S_hilf, 11);
    StateRecord *state = save_state();
    EXPECT_TRUE(stack_empty(red.S_hilf));
    for (uint32_t k = 0; k < 100; ++k)
        push_stack(red.S_hilf, k);
    // The size counts from the nested base, so the outer word 11 is not included.
    EXPECT_EQ(size_of_stack(red.S_hilf), 100u);
    drop_stack(red.S_hilf, 100);
    restore_state(state);
    EXPECT_EQ(size_of_stack(red.S_hilf), 1u);
    EXPECT_EQ(pop_stack(red.S_hilf), 11u);
}
