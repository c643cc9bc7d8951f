// Names and variables between the stacks and the heap: st_name (with sharing of equal names
// through the V stack), st_vare and nst_var, the writers ret_name, ret_fname, ret_lname, and
// same_name, the comparison of names that the passes share.
// A name is stored as [n, character words] with the first character at [1], exactly as popped
// from E, so writing it back last-first restores the atom's continuation bits.
#include "reduce/engine.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/stacks.h"

namespace {

constexpr uint32_t AT_SIGN = 0x00400004;  // '@' as a letter word (continuation bit clear)

// The letter atom written by ret_lname after the name: ".PRE", its last word closing the atom.
constexpr uint32_t lname[5] = {
    0x00400005,  // @
    0x002E0005,  // .
    0x00500005,  // P
    0x00520005,  // R
    0x00450004,  // E (last character)
};

constexpr uint32_t same_char(uint32_t w) { return w & CHAR_MASK & ~1u; }

// The external form of a character word: the internal separator becomes the external one.
constexpr uint32_t external(uint32_t w)
{
    return same_char(w) == same_char(SEP_INT) ? (w & ~0x00FF0000u) | (SEP_EXT & 0x00FF0000u) : w;
}

// A live NAME or FNAME on the V stack with the given characters, or 0.
uint32_t shared_name(const uint32_t *chars, uint32_t n)
{
    for (uint32_t *slot = red.S_v.base + 1; slot <= red.S_v.top; ++slot) {
        uint32_t d = *slot;
        if (!rw_desc(d) || ref_count(d) == 0 || desc_class(d) != C_EXPRESSION)
            continue;
        if (desc_type(d) != TY_NAME && desc_type(d) != TY_FNAME)
            continue;
        uint32_t vec = name_vec(d);
        if (vec == 0 || heap_at(vec)[0] != n)
            continue;
        bool equal = true;
        for (uint32_t i = 0; i < n && equal; ++i)
            equal = same_char(heap_at(vec)[i + 1]) == same_char(chars[i]);
        if (equal)
            return d;
    }
    return 0;
}

uint32_t new_name(const uint32_t *chars, uint32_t n)
{
    bool fname = same_char(chars[0]) == AT_SIGN;
    const char *message = fname ? "st_fname: heap out of space" : "st_name: heap out of space";
    uint32_t d = new_desc_with(make_header(1, C_EXPRESSION, fname ? TY_FNAME : TY_NAME));
    if (d == 0)
        post_mortem(message);
    if (!newheap(n + 1, &name_vec(d))) {
        ref_release(d);
        post_mortem(message);
    }
    uint32_t *vec = heap_at(name_vec(d));
    vec[0] = n;
    for (uint32_t i = 0; i < n; ++i)
        vec[i + 1] = chars[i];
    push_stack(red.S_v, d);
    if (fname && !red.req.preproc)
        gen_PRE_LIST(d);
    return d;
}

// Pushes the characters of a name, the last first, in their external form.
void push_name(uint32_t name)
{
    uint32_t vec = name_vec(name);
    uint32_t n = vec != 0 ? heap_at(vec)[0] : 0;
    is_space(red.S_e, n);
    for (uint32_t i = n; i > 0; --i)
        ppush_stack(red.S_e, external(heap_at(vec)[i]));
    ref_release(name);
}

}  // namespace

bool is_name(uint32_t w) { return rw_desc(w) && desc_class(w) == C_EXPRESSION && desc_type(w) == TY_NAME; }

// Two names are the same when they are one word or two NAMEs with the same characters (edit
// fields aside).
bool same_name(uint32_t a, uint32_t b)
{
    return a == b || (is_name(a) && is_name(b) && same_characters(a, b));
}

bool same_characters(uint32_t a, uint32_t b)
{
    if (a == b)
        return true;
    const uint32_t *x = heap_at(name_vec(a));
    const uint32_t *y = heap_at(name_vec(b));
    if (x[0] != y[0])
        return false;
    for (uint32_t i = 1; i <= x[0]; ++i)
        if ((x[i] & CHAR_MASK) != (y[i] & CHAR_MASK))
            return false;
    return true;
}

uint32_t st_name()
{
    uint32_t chars[NAME_LIMIT + 1];
    uint32_t n = 0;
    for (;;) {
        uint32_t w = pop_stack(red.S_e);
        if (n == NAME_LIMIT)
            post_mortem("st_name: Letterstring too long");
        chars[n++] = w;
        if (!rw_char_more(w))
            break;
    }
    uint32_t d = shared_name(chars, n);
    if (d != 0) {
        ref_inc(d);
        return d;
    }
    return new_name(chars, n);
}

uint32_t st_vare()
{
    int32_t bars = 0;
    while (rw_constructor(read_stack(red.S_e)) && con_code(read_stack(red.S_e)) == PROTECT) {
        pop_stack(red.S_e);
        ++bars;
    }
    uint32_t name = rw_desc(read_stack(red.S_e)) ? pop_stack(red.S_e) : st_name();
    uint32_t d = new_desc_with(make_header(1, C_VARIABLE, TY_VAR));
    if (d == 0) {
        ref_release(name);
        post_mortem("st_var: Heap out of space");
    }
    desc_at(d).w2 = static_cast<uint32_t>(bars);
    var_name(d) = name;
    return d;
}

uint32_t nst_var(uint32_t name, int32_t bars)
{
    uint32_t d = new_desc_with(make_header(1, C_VARIABLE, TY_VAR));
    if (d == 0)
        post_mortem("nst_var: Heap out of space");
    ref_inc(name);
    desc_at(d).w2 = static_cast<uint32_t>(bars);
    var_name(d) = name;
    push_stack(red.S_a, d);
    return d;
}

void ret_name(uint32_t name) { push_name(name); }
void ret_fname(uint32_t fname) { push_name(fname); }

void ret_lname(uint32_t name)
{
    uint32_t vec = name_vec(name);
    uint32_t n = vec != 0 ? heap_at(vec)[0] : 0;
    is_space(red.S_e, n + 5);
    for (uint32_t i = 5; i > 1; --i)
        ppush_stack(red.S_e, lname[i - 1]);
    for (uint32_t i = n; i > 0; --i)
        ppush_stack(red.S_e, external(heap_at(vec)[i] & CHAR_MASK) | 1u);
    ppush_stack(red.S_e, lname[0]);
    ref_release(name);
}
