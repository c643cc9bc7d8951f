// Element-wise equality of two structures of the same class and shape (f_eq, and f_ne which
// inverts each element): a new boolean structure whose element k is 1 where the operands'
// elements k are equal. Integers and reals compare as doubles.
#include <cstdint>
#include "digits/digits.h"
#include "prims/prims.h"
#include "prims/primsint.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"

namespace {

// Every 32-bit integer converts to a double exactly, so the mixed comparison loses nothing:
// integer 3 equals real 3.0 but not 3.5.
double number_at(uint32_t x, uint32_t k)
{
    if (desc_type(x) == TY_REAL)
        return heap_doubles(mvt_data(x))[k];
    return static_cast<int32_t>(heap_at(mvt_data(x))[k]);
}

bool numeric(int t) { return t == TY_INTEGER || t == TY_REAL; }

// Dispatching on ta alone is enough once reals are dealt with, because field_equality lets through
// only equal types or two numeric ones.
bool same_element(uint32_t a, uint32_t b, int ta, int tb, uint32_t k)
{
    if (ta == TY_REAL || tb == TY_REAL)
        return number_at(a, k) == number_at(b, k);
    uint32_t x = heap_at(mvt_data(a))[k];
    uint32_t y = heap_at(mvt_data(b))[k];
    // Any nonzero word counts as true, so the words 1 and 2 are equal here.
    if (ta == TY_BOOL)
        return (x == 0) == (y == 0);
    if (ta == TY_STRING)
        return str_eq(x, y) != 0;
    if (ta == TY_DIGIT)
        return digit_eq(x, y) != 0;
    return x == y;
}

Handled field_equality(uint32_t a, uint32_t b, bool inverted, const char *unknown_type)
{
    if (prim_kind(a) != Operand::structure || prim_kind(b) != Operand::structure)
        return HANDLED_NO;
    // Where red_eq answers unequal for differing shapes, a mismatch here is a refusal, and the
    // application stays unreduced.
    if (desc_class(a) != desc_class(b) || mvt_rows(a) != mvt_rows(b) || mvt_cols(a) != mvt_cols(b))
        return HANDLED_NO;
    int ta = desc_type(a);
    int tb = desc_type(b);
    if (ta == TY_NIL)
        return answer_keep(0, a, b);
    if (ta == TY_MATRIX || tb == TY_MATRIX)
        return HANDLED_NO;
    if (ta != tb && !(numeric(ta) && numeric(tb)))
        return HANDLED_NO;
    if (ta == tb && !numeric(ta) && ta != TY_BOOL && ta != TY_STRING && ta != TY_DIGIT)
        post_mortem(unknown_type);
    uint32_t n = mvt_rows(a) * mvt_cols(a);
    uint32_t d = new_desc_with(make_header(1, desc_class(a), TY_BOOL));
    if (d == 0)
        throw RedInterrupt{};
    // Recorded before the element block is requested: if newheap fails, call_handler catches the
    // interrupt, releases the descriptor through this field and answers HANDLED_NO. Otherwise the
    // descriptor would leak.
    red.kept.desc = d;
    // w1 packs rows and columns, so one copy gives the result the operands' shape.
    desc_at(d).w1 = desc_at(a).w1;
    if (!newheap(n, &mvt_data(d)))
        throw RedInterrupt{};
    // With inverted set, an equal pair gives true != true, hence 0, and an unequal pair gives 1.
    for (uint32_t k = 0; k < n; ++k)
        heap_at(mvt_data(d))[k] = same_element(a, b, ta, tb, k) != inverted ? 1 : 0;
    return answer_new(d, a, b);
}

} // namespace

Handled red_f_eq(uint32_t a, uint32_t b, uint32_t, uint32_t)
{
    return field_equality(a, b, false, "red_f_eq: unknown mvt - type");
}

Handled red_f_ne(uint32_t a, uint32_t b, uint32_t, uint32_t)
{
    return field_equality(a, b, true, "red_f_ne: unknown mvt - type");
}
