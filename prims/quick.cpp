// Quick answers of plus, minus, mult and mod on two small integers and of the comparisons, max
// and min on two digit numbers, tried before the handler table: the same answers as the
// handlers give, without their case analysis of the operand kinds, the handler call or its
// catching of interrupts.
#include "digits/digits.h"
#include "digits/smallint.h"
#include "prims/prims.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/words.h"

namespace {

// The function codes of the handler table's rows answered here.
enum QuickCode : uint32_t {
    CODE_PLUS = 1, CODE_MINUS = 2, CODE_MULT = 3, CODE_MOD = 5, CODE_EQ = 9, CODE_NE = 10,
    CODE_LT = 11, CODE_LE = 12, CODE_GT = 13, CODE_GE = 14, CODE_MAX = 15, CODE_MIN = 16,
};

bool digit_operand(uint32_t w) { return rw_desc(w) && desc_class(w) == C_DIGIT; }

uint32_t kept(uint32_t x)
{
    ref_inc(x);
    return x;
}

uint32_t truth(bool v) { return v ? TRUE_W : FALSE_W; }

// The answer of code on the small integers a and b of values va and vb, or 0. A zero operand
// of a sum is answered as the digit package does: the other operand itself. Products and
// remainders that the heap cannot give at once go to the handler, which has its own ways.
uint32_t small_answer(uint32_t code, uint32_t a, uint32_t b, int64_t va, int64_t vb)
{
    switch (code) {
    case CODE_PLUS:
        if (va == 0 && vb != 0)
            return kept(b);
        if (vb == 0 && va != 0)
            return kept(a);
        return digit_small_number(va + vb, a, b);
    case CODE_MINUS:
        if (vb == 0 && va != 0)
            return kept(a);
        return digit_small_number(va - vb, a, b);
    case CODE_MULT:
        if (va == 0 || vb == 0)
            return kept(red.heap.dig0);
        // A product of up to two digits is never cut to the multiplication precision; any
        // other goes to the handler, as does one the heap cannot give at once.
        return digit_quick_number(va * vb, a, b);
    // The remainder has the sign of a, as the digit package's; a zero divisor is refused there.
    case CODE_MOD:
        return vb != 0 ? digit_quick_number(va % vb, a, b) : 0;
    // Equality is the digit package's, which tells zeros apart by their sign and exponent.
    case CODE_EQ:
        return va != 0 && vb != 0 ? truth(va == vb) : truth(digit_eq(a, b) != 0);
    case CODE_NE:
        return va != 0 && vb != 0 ? truth(va != vb) : truth(digit_eq(a, b) == 0);
    case CODE_LT:
        return truth(va < vb);
    case CODE_LE:
        return truth(va <= vb);
    case CODE_GT:
        return truth(va > vb);
    case CODE_GE:
        return truth(va >= vb);
    case CODE_MAX:
        return kept(va <= vb ? b : a);
    case CODE_MIN:
        return kept(va <= vb ? a : b);
    default:
        return 0;
    }
}

// The answer of a comparison or a selection (max, min: the operand itself) on two digit
// numbers of any size, or 0.
uint32_t compared(uint32_t code, uint32_t a, uint32_t b)
{
    switch (code) {
    case CODE_EQ:
        return truth(digit_eq(a, b) != 0);
    case CODE_NE:
        return truth(digit_eq(a, b) == 0);
    case CODE_LT:
        return truth(digit_lt(a, b) != 0);
    case CODE_LE:
        return truth(digit_le(a, b) != 0);
    case CODE_GT:
        return truth(digit_lt(b, a) != 0);
    case CODE_GE:
        return truth(digit_le(b, a) != 0);
    case CODE_MAX:
        return kept(digit_le(a, b) != 0 ? b : a);
    case CODE_MIN:
        return kept(digit_le(a, b) != 0 ? a : b);
    default:
        return 0;
    }
}

} // namespace

uint32_t prim_quick_result(uint32_t fword, uint32_t a, uint32_t b)
{
    if (red.kept.interrupt || rw_func_interacts(fword) || !digit_operand(a) || !digit_operand(b))
        return 0;
    const uint32_t code = rw_func_code(fword);
    int64_t va, vb;
    const uint32_t result = digit_small_value(a, &va) && digit_small_value(b, &vb)
                                ? small_answer(code, a, b, va, vb)
                                : compared(code, a, b);
    if (result != 0) {
        ref_release(a);
        ref_release(b);
    }
    return result;
}

Handled prim_quick_answer(uint32_t fword, uint32_t a, uint32_t b)
{
    const uint32_t result = prim_quick_result(fword, a, b);
    if (result == 0)
        return HANDLED_NO;
    red.kept.desc = result;
    return HANDLED_VALUE;
}
