// Quick answers of plus and minus on two small integers and of the comparisons on two digit
// numbers, tried before the handler table: the same answers as the handlers give, without
// their case analysis of the operand kinds.
#include "digits/digits.h"
#include "prims/prims.h"
#include "reduce/globals.h"
#include "reduce/words.h"

namespace {

// The function codes of the handler table's rows answered here.
enum QuickCode : uint32_t {
    CODE_PLUS = 1, CODE_MINUS = 2, CODE_EQ = 9, CODE_NE = 10,
    CODE_LT = 11, CODE_LE = 12, CODE_GT = 13, CODE_GE = 14,
};

bool digit_operand(uint32_t w) { return rw_desc(w) && desc_class(w) == C_DIGIT; }

Handled answer(uint32_t result, uint32_t a, uint32_t b)
{
    _desc = result;
    ref_release(a);
    ref_release(b);
    return HANDLED_VALUE;
}

Handled sum(uint32_t a, uint32_t b, bool subtract)
{
    const uint32_t result = digit_small_sum(a, b, subtract);
    return result == 0 ? HANDLED_NO : answer(result, a, b);
}

Handled truth(bool v, uint32_t a, uint32_t b) { return answer(v ? TRUE_W : FALSE_W, a, b); }

// a < b (strict) or a <= b, as machine words when both are small integers.
bool before(uint32_t a, uint32_t b, bool strict)
{
    int64_t va, vb;
    if (digit_small_value(a, &va) && digit_small_value(b, &vb))
        return strict ? va < vb : va <= vb;
    return (strict ? digit_lt(a, b) : digit_le(a, b)) != 0;
}

} // namespace

Handled prim_quick_answer(uint32_t fword, uint32_t a, uint32_t b)
{
    if (_interrupt || rw_func_interacts(fword) || !digit_operand(a) || !digit_operand(b))
        return HANDLED_NO;
    switch (rw_func_code(fword)) {
    case CODE_PLUS:
        return sum(a, b, false);
    case CODE_MINUS:
        return sum(a, b, true);
    case CODE_EQ:
        return truth(digit_eq(a, b) != 0, a, b);
    case CODE_NE:
        return truth(digit_eq(a, b) == 0, a, b);
    case CODE_LT:
        return truth(before(a, b, true), a, b);
    case CODE_LE:
        return truth(before(a, b, false), a, b);
    case CODE_GT:
        return truth(before(b, a, true), a, b);
    case CODE_GE:
        return truth(before(b, a, false), a, b);
    default:
        return HANDLED_NO;
    }
}
