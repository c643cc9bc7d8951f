// The constant pass of preprocessing: one traversal of the expression on E that turns every
// constant into a descriptor (empty structures, numbers, strings, matrices and vectors) and
// every name into a shared NAME or FNAME descriptor. The expression is back on E afterwards,
// with each of these atoms as a single pointer word.
#include "reduce/callouts.h"
#include "reduce/engine.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

namespace {

// The static descriptor an empty-structure constant stands for, or 0.
uint32_t empty_structure(uint32_t w)
{
    if (rw_const_eq(w, NIL))
        return red.heap.nil;
    if (rw_const_eq(w, NILSTRING))
        return red.heap.nilstring;
    if (rw_const_eq(w, NILMAT))
        return red.heap.nilmat;
    if (rw_const_eq(w, NILVECT))
        return red.heap.nilvect;
    if (rw_const_eq(w, NILTVECT))
        return red.heap.niltvect;
    return 0;
}

bool letter_word(uint32_t w) { return rw_char(w) && !rw_single_char(w); }

// Walks the n elements of a string from p down E: answers the word below them when each is a
// single character, an empty string or such a string again, else nullptr.
const uint32_t *plain_string(uint32_t n, const uint32_t *p)
{
    for (uint32_t k = 0; k < n && p != nullptr; ++k) {
        if (p <= red.S_e.base)
            return nullptr;
        uint32_t w = *p--;
        if (rw_constructor(w) && con_code(w) == STRING)
            p = plain_string(con_arity(w), p);
        else if (!rw_single_char(w) && !rw_const_eq(w, NILSTRING))
            return nullptr;
    }
    return p;
}

// Converts a constructor that stands for a constant; answers false for any other.
bool convert_constant_constructor(uint32_t w)
{
    switch (con_code(w)) {
    case SCALAR:
        post_mortem("eac: INT and REAL no more allowed");
    case MATRIX:
        push_stack(red.S_e, w);
        push_stack(red.S_a, st_mvt(C_MATRIX));
        return true;
    case VECTOR:
        push_stack(red.S_e, w);
        push_stack(red.S_a, st_mvt(C_VECTOR));
        return true;
    case TVECTOR:
        push_stack(red.S_e, w);
        push_stack(red.S_a, st_mvt(C_TVECTOR));
        return true;
    case PLUS:
    case MINUS:
    case EXPONENT:
        push_stack(red.S_e, w);
        push_stack(red.S_a, red_digits.st_dec());
        return true;
    case STRING:
        // A string pattern with variables or skips stays a constructor for the pattern compiler.
        if (plain_string(con_arity(w), red.S_e.top) == nullptr)
            return false;
        push_stack(red.S_a, st_string(w));
        return true;
    default:
        return false;
    }
}

// A comment text that is still an expression after its subexpression is done becomes one word.
void close_comment_text()
{
    uint32_t text = read_stack(red.S_a);
    if (!rw_constructor(text) || con_arity(text) == 0)
        return;
    uint32_t expr = st_expr();
    if (expr == 0)
        post_mortem("eac: heap out of space");
    push_stack(red.S_a, expr);
}

// Closes finished constructors; answers true when the pass is complete.
bool close_constructors()
{
    for (;;) {
        uint32_t top = closing_top("eac: No match successful on main_e");
        if (top == 0)
            return true;
        if (con_arity(top) > 1) {
            if (con_code(top) == COMMENT && con_arity(top) == 2)
                close_comment_text();
            write_stack(red.S_m, top - ARITY_ONE);
            return false;
        }
        pop_stack(red.S_m);
        push_stack(red.S_a, pop_stack(red.S_m1));
    }
}

} // namespace

void eac()
{
    push_stack(red.S_m, RETURN_MARK);
    for (;;) {
        red_poll("eac: Interrupt received");
        uint32_t w = pop_stack(red.S_e);
        if (uint32_t d = rw_constant(w) ? empty_structure(w) : 0) {
            ref_inc(d);
            push_stack(red.S_a, d);
        } else if (rw_constructor(w)) {
            if (!convert_constant_constructor(w)) {
                if (con_arity(w) == 0) {
                    push_stack(red.S_a, w);
                } else {
                    push_stack(red.S_m, w);
                    push_stack(red.S_m1, w);
                    continue;
                }
            }
        } else if (letter_word(w)) {
            push_stack(red.S_e, w);
            push_stack(red.S_a, st_name());
        } else if (w == 0) {
            post_mortem("eac: No match successful on main_e");
        } else {
            push_stack(red.S_a, w);
        }
        if (close_constructors())
            break;
    }
    is_space(red.S_e, size_of_stack(red.S_a));
    ptrav_a_e();
}
