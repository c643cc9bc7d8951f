// Expression vectors and lists between the stacks and the heap: storing an expression from A
// (mvheap, st_expr, st_cond), packing lists (store_l, st_arglist, st_list), loading vectors
// onto E and writing lists back. Heap positions are re-read after every call that can allocate,
// because an allocation may compact the heap and move every block.
#include "reduce/fatal.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/stacks.h"

namespace {

// Gives a descriptor that was never handed out back to the free list.
void discard_desc(uint32_t d)
{
    desc_at(d).header &= 0xFFFF;
    freedesc(d);
}

// Copies the n words after words onto E above top, wn first, each pointer with a reference;
// with Frames, number and tilde variables are replaced by the frame words they stand for.
// Nothing here allocates or moves E, so the words and the top stay in registers; the top goes
// back to E before a bad frame index stops the reduction.
template <bool Frames>
void copy_onto_e(const uint32_t *words, uint32_t n, uint32_t *top)
{
    for (const uint32_t *next = words + n; next > words; --next) {
        uint32_t w = *next;
        uint32_t low = w & 0xF;
        if (low == 0) {
            if (w != 0)
                ref_inc(w);
        } else if (Frames && low == 0x3 && (w & 0x50)) {
            // A number variable has bit 4; without it, bit 6 makes a tilde variable. The other
            // words with these low four bits (constants, return words) need nothing.
            const StackRecord &frame = (w & 0x10) ? red.S_i : red.S_tilde;
            if (rw_var_index(w) >= size_of_stack(frame)) {
                red.S_e.top = top;
                stack_error("stackmanager: Index out of range on Stack", frame.name);
            }
            w = *(frame.top - rw_var_index(w));
            ref_inc_word(w);
        }
        *++top = w;
    }
    red.S_e.top = top;
}

// Pushes the vector at vec onto E (see copy_onto_e), its room on E checked once.
void push_vector(uint32_t vec, bool frames)
{
    if (vec == 0)
        return;
    const uint32_t *words = heap_at(vec);
    uint32_t n = words[0];
    is_space(red.S_e, n);
    if (frames)
        copy_onto_e<true>(words, n, red.S_e.top);
    else
        copy_onto_e<false>(words, n, red.S_e.top);
}

// A list descriptor for the LIST or STRING constructor on top of A, popped, with an element
// vector of its arity still to fill; 0 with the constructor left on A when the heap is full.
uint32_t new_list_for_top()
{
    uint32_t c = pop_stack(red.S_a);
    uint32_t n = con_arity(c);
    int type = con_code(c) == STRING ? TY_STRING : TY_NIL;
    uint32_t d = new_desc_with(make_header(1, C_LIST, type));
    if (d == 0 || !newheap(n, &list_data(d))) {
        if (d != 0)
            discard_desc(d);
        push_stack(red.S_a, c);
        return 0;
    }
    desc_at(d).w1 = pack16(con_edit(c), n);
    return d;
}

// Packs a LIST or STRING of arity n from A; top_first puts the top of A at element 0.
uint32_t pack_list(bool top_first)
{
    uint32_t d = new_list_for_top();
    if (d == 0)
        return 0;
    uint32_t n = list_dim(d);
    uint32_t *elements = heap_at(list_data(d));
    for (uint32_t k = 0; k < n; ++k)
        elements[top_first ? k : n - 1 - k] = pop_stack(red.S_a);
    return d;
}

// Moves one expression from A into a new vector in *field; fatal with message on failure.
void store_branch(uint32_t d, uint32_t *field, const char *message)
{
    trav_a_hilf();
    if (!mvheap(field)) {
        ref_release(d);
        post_mortem(message);
    }
}

}  // namespace

int mvheap(uint32_t *field)
{
    uint32_t n = size_of_stack(red.S_hilf);
    if (!newheap(n + 1, field)) {
        while (!stack_empty(red.S_hilf))
            trav_hilf_a();
        return 0;
    }
    uint32_t *vec = heap_at(*field);
    vec[0] = n;
    for (uint32_t i = 1; i <= n; ++i)
        vec[i] = pop_stack(red.S_hilf);
    return 1;
}

uint32_t st_expr()
{
    uint32_t d = new_desc_with(make_header(1, C_EXPRESSION, TY_EXPR));
    if (d == 0)
        return 0;
    trav_a_hilf();
    if (!mvheap(&expr_vec(d))) {
        discard_desc(d);
        return 0;
    }
    return d;
}

uint32_t st_cond()
{
    uint32_t c = pop_stack(red.S_a);
    uint32_t d = new_desc_with(make_header(1, C_EXPRESSION, TY_COND));
    if (d == 0) {
        push_stack(red.S_a, c);
        post_mortem("st_cond: Heap out of space");
    }
    desc_at(d).w1 = pack16(con_edit(c), 0);
    store_branch(d, &cond_else(d), "st_cond: Heap out of space");
    store_branch(d, &cond_then(d), "st_cond: Heap out of space");
    return d;
}

uint32_t store_l() { return pack_list(false); }
uint32_t st_arglist() { return pack_list(true); }

uint32_t st_list()
{
    uint32_t d = new_list_for_top();
    if (d == 0)
        return 0;
    uint32_t n = list_dim(d);
    // Filled from the last element down, so a release after a failure stops at the first gap.
    for (uint32_t k = n; k > 0; --k) {
        uint32_t w = read_stack(red.S_a);
        if (rw_constructor(w) && con_arity(w) > 0) {
            w = st_expr();
            if (w == 0) {
                ref_release(d);
                return 0;
            }
        } else {
            pop_stack(red.S_a);
        }
        heap_at(list_data(d))[k - 1] = w;
    }
    return d;
}

void load_expr(uint32_t vec) { push_vector(vec, true); }
void p_load_expr(uint32_t vec) { push_vector(vec, false); }

void ret_expr(uint32_t expr)
{
    if (ref_count(expr) != 1) {
        push_vector(expr_vec(expr), false);
        ref_release(expr);
        return;
    }
    uint32_t vec = expr_vec(expr);
    if (vec != 0) {
        uint32_t n = heap_at(vec)[0];
        is_space(red.S_e, n);
        for (uint32_t i = n; i > 0; --i)
            ppush_stack(red.S_e, heap_at(vec)[i]);
        freeheap(vec);
    }
    discard_desc(expr);
}

void ret_pexpr(uint32_t d) { push_vector(desc_at(d).w3, false); }

void ret_list(uint32_t list)
{
    uint32_t n = list_dim(list);
    if (n == 0) {
        push_stack(red.S_e, desc_type(list) == TY_STRING ? NILSTRING : NIL);
        ref_release(list);
        return;
    }
    uint32_t parent = list_parent(list);
    uint32_t edit = parent != 0 ? list_edit(parent) : list_edit(list);
    uint32_t code = desc_type(list) == TY_STRING ? STRING : LIST;
    is_space(red.S_e, n + 1);
    for (uint32_t i = n; i > 0; --i) {
        uint32_t w = heap_at(list_data(list))[i - 1];
        ref_inc_word(w);
        ppush_stack(red.S_e, w);
    }
    ppush_stack(red.S_e, con_make(code, n, edit));
    ref_release(list);
}
