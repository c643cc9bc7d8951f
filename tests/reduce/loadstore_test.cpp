// Loading and storing expressions: expression vectors and their loading with frame variables,
// list packing orders, names and variables, strings and matrices in both directions, and heap
// exhaustion at every allocation of a store, checked with the heap checker after each.
#include "reduce/loadstore.h"
#include "unit_fixture.h"
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using T = std::vector<uint32_t>;  // the words of one text, top first

// The new descriptor starts with a count of 1 that belongs to the caller, who must release it or
// hand it on, for instance to a stack or a vector.
uint32_t make_int(int32_t v)
{
    // The first argument of make_header is the starting reference count, so no ref_inc follows.
    uint32_t d = new_desc_with(make_header(1, C_SCALAR, TY_INTEGER));
    set_scal_int(d, v);
    return d;
}

// Pushes a name's letter words so that its first character is on top of E.
void push_name(const std::string &name)
{
    // A stack gives back the last word first, so the letters go in from the end. Only the final
    // letter lacks the low continuation bit: "Foo" pushes 0x006F0004, 0x006F0005, 0x00460005. The
    // index runs from size down to 1 because an unsigned counter could not stop below 0.
    for (size_t i = name.size(); i > 0; --i)
        push_stack(red.S_e, rw_make_char(static_cast<uint8_t>(name[i - 1]), i != name.size()));
}

// The words of a number text, top first: sign, then the characters.
std::vector<uint32_t> number_text(const std::string &text)
{
    // The sign is a constructor of one component and is present for positive numbers too, so "12."
    // begins with PLUS.
    std::vector<uint32_t> words{con_make(text[0] == '-' ? MINUS : PLUS, 1)};
    std::string digits = text[0] == '-' ? text.substr(1) : text;
    // Characters end in 7 while more follow and in 6 at the end. "-45." becomes MINUS, 0x00340007,
    // 0x00350007, 0x002E0006; the decimal point is a character like the digits.
    for (size_t i = 0; i < digits.size(); ++i)
        words.push_back((static_cast<uint32_t>(digits[i]) << 16) | (i + 1 < digits.size() ? 7u : 6u));
    return words;
}

// Pushes words so that words[0] ends on top of E.
void push_e(const std::vector<uint32_t> &words)
{
    // Pushed from the end, so that drain_stack, which reads from the top, gives the same vector
    // back and the tests can compare the two directly.
    for (size_t i = words.size(); i > 0; --i)
        push_stack(red.S_e, words[i - 1]);
}

// A matrix text: constructor, element type, one LIST per row of element texts.
std::vector<uint32_t> matrix_text(uint32_t code, uint32_t et, const std::vector<std::vector<std::vector<uint32_t>>> &rows)
{
    // The element type counts as a component beside the rows, hence the + 1: two rows give
    // con_make(code, 3), a vector's single row gives 2.
    std::vector<uint32_t> words{con_make(code, static_cast<uint32_t>(rows.size()) + 1), et};
    for (const auto &row : rows) {
        // The count is of elements, not words: a row of two number texts is LIST 2 however many
        // characters they have.
        words.push_back(con_make(LIST, static_cast<uint32_t>(row.size())));
        for (const auto &element : row)
            words.insert(words.end(), element.begin(), element.end());
    }
    return words;
}

std::vector<uint32_t> string_text(const std::string &s, uint32_t edit = 0)
{
    // The constructor carries the length, so the letters need no continuation bit, unlike those of
    // push_name: "ab" is STRING 2, 0x00610004, 0x00620004.
    std::vector<uint32_t> words{con_make(STRING, static_cast<uint32_t>(s.size()), edit)};
    for (char c : s)
        words.push_back(rw_make_char(static_cast<uint8_t>(c), false));
    return words;
}

}  // namespace

TEST_F(SmallUnit, StoredExpressionLoadsBackInItsOrder)
{
    uint32_t value = make_int(7);
    // AP has three components: the integer, a two-element list (a letter and NIL) and the
    // function. That makes six words in all.
    const std::vector<uint32_t> expr{con_make(AP, 3), value, con_make(LIST, 2), 0x00410004, NIL, rw_make_func(3, 2)};
    push_e(expr);
    // The stores take their input from A, with the constructor on top and its components in
    // reverse, which is how trav_e_a leaves it.
    trav_e_a();
    uint32_t d = st_expr();
    ASSERT_NE(d, 0u);
    EXPECT_TRUE(stack_empty(red.S_a));
    // Word 0 of an expression vector is the number of words after it; the words themselves start
    // at index 1.
    EXPECT_EQ(heap_at(expr_vec(d))[0], 6u);
    EXPECT_EQ(ref_count(value), 1u);  // the reference moved into the vector
    // d had a single reference, so ret_expr uses it up: the words move to E, and value is the one
    // live descriptor left.
    ret_expr(d);
    EXPECT_EQ(drain_stack(red.S_e), expr);
    EXPECT_EQ(heap_live_descs(), 1);
    ref_release(value);
}

TEST_F(SmallUnit, SharedExpressionIsCopiedWithReferences)
{
    uint32_t value = make_int(1);
    push_stack(red.S_a, value);
    uint32_t d = st_expr();
    // With a second holder ret_expr must leave the vector intact. It drops one reference of d (2
    // to 1) and gives E a reference of its own to value (1 to 2).
    ref_inc(d);
    ret_expr(d);
    EXPECT_EQ(ref_count(d), 1u);
    EXPECT_EQ(ref_count(value), 2u);
    EXPECT_EQ(pop_stack(red.S_e), value);
    ref_release(value);
    // Unlike ret_expr, ret_pexpr does not use up the caller's reference: d stays at 1 while value
    // again gains one for its copy on E.
    ret_pexpr(d);
    EXPECT_EQ(ref_count(d), 1u);
    EXPECT_EQ(ref_count(value), 2u);
    ref_release(pop_stack(red.S_e));
    // The last release of d also drops the vector's reference to value, so no descriptor stays
    // live.
    ref_release(d);
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, LoadingReplacesFrameVariables)
{
    uint32_t arg = make_int(5);
    // Variables count from the top of the stack: numvar 0 is TRUE_W, numvar 1 is arg and numvar 2
    // is BOTTOM.
    push_stack(red.S_i, BOTTOM);
    push_stack(red.S_i, arg);
    push_stack(red.S_i, TRUE_W);
    push_stack(red.S_tilde, NIL);
    uint32_t d = new_desc_with(make_header(1, C_EXPRESSION, TY_EXPR));
    // Four words: the count and three variables. The address is taken with heap_at only after the
    // allocation.
    ASSERT_EQ(newheap(4, &expr_vec(d)), 1);
    uint32_t *vec = heap_at(expr_vec(d));
    vec[0] = 3;
    vec[1] = rw_make_numvar(1);
    vec[2] = rw_make_tildevar(0);
    vec[3] = rw_make_numvar(0);
    load_expr(expr_vec(d));
    EXPECT_EQ(drain_stack(red.S_e), (std::vector<uint32_t>{arg, NIL, TRUE_W}));
    // The frame keeps its reference to arg and the loaded copy adds another. Draining E does not
    // drop it, so both are still to be released at the end.
    EXPECT_EQ(ref_count(arg), 2u);
    // p_load_expr copies the variables as they stand and does not look at the frame.
    p_load_expr(expr_vec(d));
    EXPECT_EQ(drain_stack(red.S_e), (std::vector<uint32_t>{rw_make_numvar(1), rw_make_tildevar(0), rw_make_numvar(0)}));
    // Constants and return words share the variables' low bits; they, the empty pointer and
    // the other kinds of word pass through unchanged.
    const std::vector<uint32_t> plain{TRUE_W, RETURN_MARK, 0, rw_make_func(7, 2), rw_make_char('x', true), con_make(STRING, 3)};
    uint32_t p = new_desc_with(make_header(1, C_EXPRESSION, TY_EXPR));
    ASSERT_EQ(newheap(static_cast<uint32_t>(plain.size()) + 1, &expr_vec(p)), 1);
    uint32_t *plain_vec = heap_at(expr_vec(p));
    plain_vec[0] = static_cast<uint32_t>(plain.size());
    std::copy(plain.begin(), plain.end(), plain_vec + 1);
    load_expr(expr_vec(p));
    EXPECT_EQ(drain_stack(red.S_e), plain);
    ref_release(p);
    // Fetched again because the allocation for p may have moved this block, leaving the earlier
    // vec pointing at its former place.
    vec = heap_at(expr_vec(d));
    // The frame holds three words, so 2 is the last valid index and 3 is the first one out of
    // range.
    vec[1] = rw_make_numvar(3);
    EXPECT_EQ(fatal_message([&] { load_expr(expr_vec(d)); }), "stackmanager: Index out of range on Stack i");
    FormatStack();
    ref_release(arg);
    ref_release(arg);
    ref_release(d);
}

TEST_F(SmallUnit, ListPackingOrders)
{
    // Three different letters, so that a reversed list cannot be mistaken for one in order.
    const uint32_t a = 0x00410004, b = 0x00420004, c = 0x00430004;
    for (bool args : {false, true}) {
        push_stack(red.S_a, c);
        push_stack(red.S_a, b);
        push_stack(red.S_a, a);
        push_stack(red.S_a, con_make(LIST, 3, 0x2A));
        // A reads LIST, a, b, c from the top. store_l puts the topmost element last, giving c, b,
        // a; st_arglist puts it first, giving a, b, c.
        uint32_t d = args ? st_arglist() : store_l();
        ASSERT_NE(d, 0u);
        EXPECT_TRUE(stack_empty(red.S_a));
        EXPECT_EQ(list_dim(d), 3u);
        EXPECT_EQ(list_edit(d), 0x2Au);
        uint32_t *e = heap_at(list_data(d));
        EXPECT_EQ(e[0], args ? a : c);
        EXPECT_EQ(e[2], args ? c : a);
        ref_release(d);
    }
    push_stack(red.S_a, a);
    // The constructor decides the type of the result: the same store_l makes a TY_STRING list from
    // STRING.
    push_stack(red.S_a, con_make(STRING, 1));
    uint32_t s = store_l();
    EXPECT_EQ(desc_type(s), TY_STRING);
    ref_release(s);
}

TEST_F(SmallUnit, FullHeapLeavesTheStacksAsTheyWere)
{
    // mvheap, st_expr, store_l, st_arglist and st_list answer 0 and put everything back.
    const std::vector<uint32_t> expr{con_make(AP, 2), 0x00410004, rw_make_func(3, 1)};
    // These stores allocate at least twice, so failing the second allocation checks that the first
    // is undone as well.
    for (int fail = 1; fail <= 2; ++fail) {
        push_e(expr);
        trav_e_a();
        heap_test.fail_countdown = fail;
        EXPECT_EQ(st_expr(), 0u);
        // Turns the expression back into its order on E, so that it can be compared with what was
        // pushed.
        trav_a_e();
        EXPECT_EQ(drain_stack(red.S_e), expr);
        for (auto pack : {store_l, st_arglist, st_list}) {
            push_stack(red.S_a, 0x00420004);
            push_stack(red.S_a, con_make(LIST, 1));
            // Set again for every store, because the countdown has run out with the failure before
            // it.
            heap_test.fail_countdown = fail;
            EXPECT_EQ(pack(), 0u);
            EXPECT_EQ(drain_stack(red.S_a), (std::vector<uint32_t>{con_make(LIST, 1), 0x00420004}));
        }
    }
    heap_test.fail_countdown = 0;
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, StListStoresConstructorElementsAsExpressions)
{
    // This expression goes onto A first and so lies below the letter; it becomes element 0 because
    // st_list stores the topmost element last.
    push_e({con_make(AP, 2), 0x00410004, rw_make_func(3, 1)});
    trav_e_a();
    push_stack(red.S_a, 0x00420004);
    push_stack(red.S_a, con_make(LIST, 2));
    uint32_t d = st_list();
    ASSERT_NE(d, 0u);
    uint32_t first = heap_at(list_data(d))[0];
    EXPECT_EQ(heap_at(list_data(d))[1], 0x00420004u);
    ASSERT_TRUE(rw_desc(first));
    EXPECT_EQ(desc_type(first), TY_EXPR);
    // Keeps the element alive past its list: releasing d drops the list's reference, and ret_expr
    // needs one to use up.
    ref_inc(first);
    ref_release(d);
    ret_expr(first);
    EXPECT_EQ(drain_stack(red.S_e), (std::vector<uint32_t>{con_make(AP, 2), 0x00410004, rw_make_func(3, 1)}));
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, ConditionalStoresElseThenThen)
{
    push_e({con_make(COND, 2, 0x33), 0x00540004, 0x00450004});
    trav_e_a();  // A reads COND, else, then
    uint32_t d = st_cond();
    EXPECT_EQ(cond_edit(d), 0x33u);
    // Index 1, since word 0 of each branch's vector is its count.
    EXPECT_EQ(heap_at(cond_then(d))[1], 0x00540004u);
    EXPECT_EQ(heap_at(cond_else(d))[1], 0x00450004u);
    ref_release(d);
    push_e({con_make(COND, 2), 0x00540004, 0x00450004});
    trav_e_a();
    // Two allocations have succeeded by the time the third fails, so the zero count of live
    // descriptors shows that the partly built conditional is gone.
    heap_test.fail_countdown = 3;
    EXPECT_EQ(fatal_message([] { st_cond(); }), "st_cond: Heap out of space");
    FormatStack();
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, NamesAreLimitedAndShared)
{
    // 79 letters are the most a name may have; one more ends in the message.
    push_name(std::string(79, 'A'));
    uint32_t long_name = st_name();
    EXPECT_EQ(heap_at(name_vec(long_name))[0], 79u);
    push_name(std::string(80, 'A'));
    EXPECT_EQ(fatal_message([] { st_name(); }), "st_name: Letterstring too long");
    FormatStack();

    push_name("Foo");
    uint32_t foo = st_name();
    push_stack(red.S_e, 0x006F0004);
    push_stack(red.S_e, 0x006F0005);
    // The bits 0x0300 take no part in the comparison of names, so st_name finds foo and adds a
    // reference instead of making a second descriptor.
    push_stack(red.S_e, 0x00460005 | 0x0300);  // the same name with an edit mark
    EXPECT_EQ(st_name(), foo);
    EXPECT_EQ(ref_count(foo), 2u);
    EXPECT_EQ(desc_type(foo), TY_NAME);
    ref_release(foo);
    ref_release(foo);
    // A freed name on V is not handed out again.
    push_name("Foo");
    uint32_t again = st_name();
    EXPECT_EQ(ref_count(again), 1u);
    ref_release(again);

    // With preproc set, a name that starts with an at-sign becomes a TY_FNAME descriptor; other
    // names are TY_NAME.
    red.req.preproc = 1;
    push_name("@lib");
    uint32_t file = st_name();
    EXPECT_EQ(desc_type(file), TY_FNAME);
    ref_release(file);
    ref_release(long_name);
    FormatStack();
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, VariablesOwnTheirNames)
{
    push_name("X");
    // The PROTECT words lie above the name and are read before it; two of them make two bars.
    push_stack(red.S_e, con_make(PROTECT, 1));
    push_stack(red.S_e, con_make(PROTECT, 1));
    uint32_t v = st_vare();
    EXPECT_EQ(var_bars(v), 2);
    uint32_t name = var_name(v);
    EXPECT_EQ(desc_type(name), TY_NAME);
    // nst_var takes its own reference to name (1 to 2) and also leaves the new variable on A. The
    // word on A and the returned w stand for one reference, so popping it and releasing w once is
    // enough.
    uint32_t w = nst_var(name, 1);
    EXPECT_EQ(pop_stack(red.S_a), w);
    EXPECT_EQ(ref_count(name), 2u);
    ref_release(v);
    ref_release(w);
    FormatStack();
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, ListsWriteBackWithTheirEditField)
{
    push_e(string_text("abcd", 0x5A));
    // st_string takes the constructor as its argument and finds only the components on E, hence
    // the pop.
    uint32_t s = st_string(pop_stack(red.S_e));
    uint32_t sub = new_desc_with(make_header(1, C_LIST, TY_STRING));
    desc_at(sub).w1 = pack16(1, 2);
    ref_inc(s);
    list_parent(sub) = s;
    // Data pointers count bytes, so 4 skips one element: sub sees the two letters "bc" inside the
    // block of s.
    list_data(sub) = list_data(s) + 4;
    ++red.heap.idcnt;
    ret_list(sub);
    // sub was given no edit field; the 0x5A comes from its parent s.
    EXPECT_EQ(drain_stack(red.S_e), (std::vector<uint32_t>{con_make(STRING, 2, 0x5A), 0x00620004, 0x00630004}));
    ret_list(s);
    EXPECT_EQ(drain_stack(red.S_e), string_text("abcd", 0x5A));
    // ret_list uses up a reference, and this descriptor is shared by the whole heap, so one is
    // added first.
    ref_inc(red.heap.nil);
    ret_list(red.heap.nil);
    ref_inc(red.heap.nilstring);
    ret_list(red.heap.nilstring);
    EXPECT_EQ(drain_stack(red.S_e), (std::vector<uint32_t>{NILSTRING, NIL}));
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, NestedStringsRoundTrip)
{
    // Three elements in five words: a letter, the empty string and a nested string of two letters.
    std::vector<uint32_t> text{con_make(STRING, 3), 0x00610004, NILSTRING};
    auto inner = string_text("xy");
    text.insert(text.end(), inner.begin(), inner.end());
    push_e(text);
    uint32_t s = st_string(pop_stack(red.S_e));
    // The empty string is stored as the one shared descriptor, not as a new one.
    EXPECT_EQ(heap_at(list_data(s))[1], red.heap.nilstring);
    uint32_t nested = heap_at(list_data(s))[2];
    ASSERT_TRUE(rw_desc(nested));
    EXPECT_EQ(list_dim(nested), 2u);
    ref_release(s);
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, FixedFormatMatricesAreIntegerUnlessOneElementIsReal)
{
    red.kept.formated = 1;
    struct Case {
        std::vector<std::string> numbers;
        int type;
    };
    // The single 1.5 in the second case turns all four elements into reals.
    const Case cases[] = {{{"12.", "-3.", "0.", "40000."}, TY_INTEGER}, {{"12.", "1.5", "0.", "4."}, TY_REAL}};
    for (const Case &c : cases) {
        const auto &n = c.numbers;
        push_e(matrix_text(MATRIX, ELT_NUMBER, {{number_text(n[0]), number_text(n[1])}, {number_text(n[2]), number_text(n[3])}}));
        uint32_t m = st_mvt(C_MATRIX);
        EXPECT_TRUE(stack_empty(red.S_e));
        EXPECT_EQ(desc_type(m), c.type);
        EXPECT_EQ(mvt_rows(m), 2u);
        EXPECT_EQ(mvt_cols(m), 2u);
        if (c.type == TY_INTEGER) {
            // Elements lie row after row: index 1 is row 0, column 1, and index 3 is row 1, column
            // 1 (1 * 2 + 1).
            EXPECT_EQ(static_cast<int32_t>(heap_at(mvt_data(m))[1]), -3);
            EXPECT_EQ(static_cast<int32_t>(heap_at(mvt_data(m))[3]), 40000);
        } else {
            EXPECT_EQ(heap_doubles(mvt_data(m))[1], 1.5);
        }
        ret_mvt(m, C_MATRIX);
        std::vector<uint32_t> out = drain_stack(red.S_e);
        EXPECT_EQ(out[0], con_make(MATRIX, 3));
        EXPECT_EQ(out[1], ELT_NUMBER);
        EXPECT_EQ(out[2], con_make(LIST, 2));
    }
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, StructuresRoundTripThroughTheHeap)
{
    const std::vector<uint32_t> texts[] = {
        matrix_text(MATRIX, ELT_BOOL, {{T{TRUE_W}, T{FALSE_W}}, {T{FALSE_W}, T{TRUE_W}}}),
        matrix_text(VECTOR, ELT_STRING, {{string_text("ab"), T{NILSTRING}, string_text("c")}}),
        matrix_text(TVECTOR, ELT_NUMBER, {{number_text("12."), number_text("-7.")}}),
        matrix_text(MATRIX, ELT_NUMBER, {{number_text("1.5"), number_text("10000.")}}),
        matrix_text(MATRIX, ELT_MAT, {{matrix_text(MATRIX, ELT_BOOL, {{T{TRUE_W}}}), T{NILMAT}}}),
    };
    // Runs parallel to texts: entry i is the class that both st_mvt and ret_mvt need for text i.
    const int classes[] = {C_MATRIX, C_VECTOR, C_TVECTOR, C_MATRIX, C_MATRIX};
    // Once as is, once compacting at every allocation, so no stale block address survives.
    for (bool compact : {false, true}) {
        heap_test.compact_always = compact;
        for (size_t i = 0; i < std::size(texts); ++i) {
            push_stack(red.S_a, TRUE_W);
            uint32_t gap = st_expr();  // a block below the structure's, freed to make them move
            push_e(texts[i]);
            uint32_t d = st_mvt(classes[i]);
            ref_release(gap);
            EXPECT_GT(compheap(), 0) << i;
            EXPECT_TRUE(stack_empty(red.S_e)) << i;
            ret_mvt(d, classes[i]);
            // Compared only after compheap, so the words are read from blocks that have been
            // moved.
            EXPECT_EQ(drain_stack(red.S_e), texts[i]) << i << " " << compact;
            EXPECT_EQ(heap_live_descs(), 0) << i;
            EXPECT_EQ(heap_check(), "") << i;
        }
    }
    heap_test.compact_always = false;
    ref_inc(red.heap.nilvect);
    ret_mvt(red.heap.nilvect, C_VECTOR);
    EXPECT_EQ(pop_stack(red.S_e), NILVECT);
}

TEST_F(SmallUnit, MalformedMatricesStopWithAMessage)
{
    struct Case {
        std::vector<uint32_t> text;
        const char *message;
    };
    // In turn: a word that is no element type, rows of two and of one element, and a boolean after
    // a string in a string vector, where the string met first must not stay allocated.
    const Case cases[] = {
        {matrix_text(MATRIX, NIL, {{T{TRUE_W}}}), "st_mvt: Unknown componenttype"},
        {matrix_text(MATRIX, ELT_BOOL, {{T{TRUE_W}, T{TRUE_W}}, {T{TRUE_W}}}), "st_mvt: rows of different length"},
        {matrix_text(VECTOR, ELT_STRING, {{string_text("a"), T{TRUE_W}}}), "st_mvt: Unknown componenttype"},
    };
    for (const Case &c : cases) {
        push_e(c.text);
        EXPECT_EQ(fatal_message([] { st_mvt(C_MATRIX); }), c.message);
        // The stop leaves unread words on the stacks; they must go before the next case pushes its
        // text.
        FormatStack();
        EXPECT_EQ(heap_check(), "");
        EXPECT_EQ(heap_live_descs(), 0);
    }
}

TEST_F(SmallUnit, EveryAllocationOfAStoreMayFail)
{
    // Fail the first, second, ... allocation until the store completes: each failure ends in
    // the store's message with a sound heap and nothing left allocated.
    const auto text = matrix_text(MATRIX, ELT_STRING, {{string_text("ab"), string_text("cde")}, {T{NILSTRING}, string_text("f")}});
    int failures = 0;
    // The bound only keeps the loop finite; the expected end is the break after the first store
    // that completes.
    for (int n = 1; n < 50; ++n) {
        push_e(text);
        heap_test.fail_countdown = n;
        uint32_t d = 0;
        std::string message = fatal_message([&] { d = st_mvt(C_MATRIX); });
        // Switched off before the checks, so that a countdown not yet used up cannot fail a later
        // allocation.
        heap_test.fail_countdown = 0;
        FormatStack();
        ASSERT_EQ(heap_check(), "") << n;
        if (message == "<no error>") {
            ref_release(d);
            break;
        }
        ++failures;
        EXPECT_TRUE(message == "st_mvt: heap out of space" || message == "st_string: heap out of space") << message;
        EXPECT_EQ(heap_live_descs(), 0) << n;
    }
    // The empty string needs no allocation, so 2 + 3 * 2 = 8 attempts fail and the ninth
    // completes.
    EXPECT_EQ(failures, 8);  // matrix descriptor and block, then three strings of two each
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, NamesWriteBackInExternalForm)
{
    push_name("A!B");
    uint32_t name = st_name();
    // ret_name and ret_lname each use up one reference, so the name needs two.
    ref_inc(name);
    ret_name(name);
    EXPECT_EQ(drain_stack(red.S_e), (std::vector<uint32_t>{0x00410005, 0x005F0005, 0x00420004}));
    ret_lname(name);
    // Spells @A_B.PRE: the long form adds the at-sign and the ending, and as in the short form the
    // exclamation mark comes out as an underscore.
    const std::vector<uint32_t> lname{0x00400005, 0x00410005, 0x005F0005, 0x00420005,
                                      0x002E0005, 0x00500005, 0x00520005, 0x00450004};
    EXPECT_EQ(drain_stack(red.S_e), lname);
    FormatStack();
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, ScalarsWriteBackAsNumberTexts)
{
    uint32_t i = make_int(-45);
    ret_scal(i);
    // An integer is written with a closing decimal point, so -45 reads "-45.".
    EXPECT_EQ(drain_stack(red.S_e), number_text("-45."));
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, EveryFatalStoreLeavesASoundHeap)
{
    struct Case {
        const char *what;
        std::function<void()> setup;
        std::function<uint32_t()> store;
        // Several messages are allowed where a store calls another one; which of them appears
        // depends on the allocation that fails.
        std::vector<std::string> messages;
    };
    auto cond_on_a = [] {
        push_e({con_make(COND, 2), 0x00540004, 0x00450004});
        trav_e_a();
    };
    const Case cases[] = {
        {"st_cond", cond_on_a, st_cond, {"st_cond: Heap out of space"}},
        {"st_name", [] { push_name("Foo"); }, st_name, {"st_name: heap out of space"}},
        {"st_fname", [] { red.req.preproc = 1; push_name("@lib"); }, st_name, {"st_fname: heap out of space"}},
        {"st_vare", [] { push_name("X"); push_stack(red.S_e, con_make(PROTECT, 1)); }, st_vare,
         {"st_name: heap out of space", "st_var: Heap out of space"}},
        {"st_string", [] { push_e(string_text("abc")); pop_stack(red.S_e); },
         [] { return st_string(con_make(STRING, 3)); }, {"st_string: heap out of space"}},
        {"st_mvt digits", [] { push_e(matrix_text(VECTOR, ELT_NUMBER, {{number_text("1.5"), number_text("-20000.")}})); },
         [] { return st_mvt(C_VECTOR); }, {"st_mvt: heap out of space", "st_dec: Heap out of space"}},
        {"nst_var", [] {}, [] {
             // The name is made inside the store, so its allocations are failed in turn as well.
             push_name("N");
             uint32_t name = st_name();
             uint32_t v = 0;
             try {
                 v = nst_var(name, 0);
             } catch (const RedFatal &) {
                 // When nst_var fails the name still belongs to this function. It is released and
                 // the error passed on, so that fatal_message sees the text.
                 ref_release(name);
                 throw;
             }
             // The variable holds its own reference to the name by now, so this one can go.
             ref_release(name);
             pop_stack(red.S_a);
             return v;
         },
         {"st_name: heap out of space", "nst_var: Heap out of space"}},
    };
    for (const Case &c : cases) {
        int failures = 0;
        for (int n = 1; n < 40; ++n) {
            // Repeated for every attempt, since the previous one may have taken words off the
            // stacks.
            c.setup();
            heap_test.fail_countdown = n;
            uint32_t d = 0;
            std::string message = fatal_message([&] { d = c.store(); });
            heap_test.fail_countdown = 0;
            // The st_fname setup switches this on; left set, it would carry over into the cases
            // after it.
            red.req.preproc = 0;
            FormatStack();
            ASSERT_EQ(heap_check(), "") << c.what << " " << n;
            if (message == "<no error>") {
                ref_release(d);
                break;
            }
            ++failures;
            EXPECT_NE(std::find(c.messages.begin(), c.messages.end(), message), c.messages.end())
                << c.what << ": " << message;
            EXPECT_EQ(heap_live_descs(), 0) << c.what << " " << n;
        }
        // Shows that the countdown reached an allocation of the store; otherwise the case would
        // pass without testing a failure.
        EXPECT_GT(failures, 0) << c.what;
        EXPECT_EQ(heap_live_descs(), 0) << c.what;
    }
}
