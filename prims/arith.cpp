// The two-operand arithmetic handlers plus, minus, mult, div and mod. Scalars (fixed format)
// combine with scalars, digit numbers (variable format) with digit numbers, and either with a
// structure through the structure-wide operations; a scalar and a digit number never combine.
// Integer arithmetic wraps in 32 bits; real arithmetic runs in double precision.
#include <cmath>
#include <cstdint>
#include "digits/digits.h"
#include "prims/prims.h"
#include "prims/primsint.h"
#include "reduce/heap.h"

namespace {

// What differs between the handlers when a structure takes part: the operation codes for
// scalar-or-digit first, structure first, and two structures; and the digit operands for which
// the structure itself is the result.
struct StructureRule {
    int s_first;                       // code when the scalar or digit is the first operand
    int x_first;                       // code when the structure is the first operand
    int both;                          // code for two structures
    bool (*digit_first_keeps)(uint32_t);   // digit a for which a op x is x
    bool (*digit_second_keeps)(uint32_t);  // digit b for which x op b is x
};

bool never(uint32_t) { return false; }

constexpr StructureRule PLUS_RULE = {1, 1, 1, prim_digit_zero, prim_digit_zero};
constexpr StructureRule MINUS_RULE = {2, 3, 2, never, prim_digit_zero};
constexpr StructureRule MULT_RULE = {4, 4, 4, prim_digit_one, prim_digit_one};
constexpr StructureRule DIV_RULE = {5, 6, 5, never, prim_digit_one};
constexpr StructureRule MOD_RULE = {7, 8, 7, never, never};

// Every case with a structure operand; 0 for operand kinds that fit none.
Handled with_structure(uint32_t a, uint32_t b, Operand ka, Operand kb, const StructureRule &rule)
{
    bool xa = ka == Operand::structure;
    bool xb = kb == Operand::structure;
    if (xa && xb)
        return answer_structure(mvt_mvt_op(a, b, rule.both), a, b);
    if (xb && prim_scalar(ka))
        return answer_structure(scal_mvt_op(a, b, rule.s_first), a, b);
    if (xb && ka == Operand::digit) {
        if (rule.digit_first_keeps(a))
            return answer_keep(1, a, b);
        return answer_structure(digit_mvt_op(a, b, rule.s_first), a, b);
    }
    if (xa && prim_scalar(kb))
        return answer_structure(scal_mvt_op(b, a, rule.x_first), a, b);
    if (xa && kb == Operand::digit) {
        if (rule.digit_second_keeps(b))
            return answer_keep(0, a, b);
        return answer_structure(digit_mvt_op(b, a, rule.x_first), a, b);
    }
    return HANDLED_NO;
}

bool both_integers(uint32_t a, uint32_t b)
{
    return desc_type(a) == TY_INTEGER && desc_type(b) == TY_INTEGER;
}

int32_t wrap(uint32_t v) { return static_cast<int32_t>(v); }
uint32_t bits(uint32_t d) { return static_cast<uint32_t>(scal_int(d)); }

Handled plus_scalars(uint32_t a, uint32_t b)
{
    if (prim_scalar_is(a, 0))
        return answer_keep(1, a, b);
    if (prim_scalar_is(b, 0))
        return answer_keep(0, a, b);
    if (both_integers(a, b))
        return answer_new(prim_new_int(wrap(bits(a) + bits(b))), a, b);
    return answer_new(prim_new_real(prim_value(a) + prim_value(b)), a, b);
}

Handled minus_scalars(uint32_t a, uint32_t b)
{
    if (prim_scalar_is(b, 0))
        return answer_keep(0, a, b);
    if (both_integers(a, b))
        return answer_new(prim_new_int(wrap(bits(a) - bits(b))), a, b);
    return answer_new(prim_new_real(prim_value(a) - prim_value(b)), a, b);
}

Handled mult_scalars(uint32_t a, uint32_t b)
{
    if (prim_scalar_is(a, 0))
        return answer_keep(0, a, b);
    if (prim_scalar_is(a, 1))
        return answer_keep(1, a, b);
    if (prim_scalar_is(b, 0))
        return answer_keep(1, a, b);
    if (prim_scalar_is(b, 1))
        return answer_keep(0, a, b);
    if (both_integers(a, b))
        return answer_new(prim_new_int(wrap(bits(a) * bits(b))), a, b);
    return answer_new(prim_new_real(prim_value(a) * prim_value(b)), a, b);
}

Handled div_scalars(uint32_t a, uint32_t b)
{
    if (prim_scalar_is(b, 0))
        return HANDLED_NO;
    if (prim_scalar_is(b, 1))
        return answer_keep(0, a, b);
    if (desc_type(a) != TY_INTEGER && desc_type(b) == TY_INTEGER)
        return answer_new(prim_new_real(scal_real(a) / static_cast<float>(scal_int(b))), a, b);
    return answer_new(prim_new_real(prim_value(a) / prim_value(b)), a, b);
}

// A real divisor 0.0 is refused as in div: its quotient is not finite.
Handled mod_scalars(uint32_t a, uint32_t b)
{
    if (prim_scalar_is(b, 0))
        return HANDLED_NO;
    if (both_integers(a, b)) {
        int32_t y = scal_int(b);
        // The remainder by -1 is 0; computing it would trap on the smallest integer.
        int32_t r = y == -1 ? 0 : scal_int(a) % y;
        return answer_new(prim_new_int(r), a, b);
    }
    double x = prim_value(a);
    double y = prim_value(b);
    double r = x - std::trunc(x / y) * y;
    if (r == std::trunc(r) && prim_fits_int(r))
        return answer_new(prim_new_int(static_cast<int32_t>(r)), a, b);
    return answer_new(prim_new_real(r), a, b);
}

Handled plus_digits(uint32_t a, uint32_t b) { return answer_new(prim_digit_sum(a, b), a, b); }

Handled minus_digits(uint32_t a, uint32_t b) { return answer_new(prim_digit_difference(a, b), a, b); }

Handled mult_digits(uint32_t a, uint32_t b) { return answer_new(prim_digit(digit_mul(a, b)), a, b); }

Handled div_digits(uint32_t a, uint32_t b)
{
    if (prim_digit_zero(b))
        return HANDLED_NO;
    return answer_new(prim_digit(digit_div(a, b)), a, b);
}

Handled mod_digits(uint32_t a, uint32_t b)
{
    if (prim_digit_zero(b))
        return HANDLED_NO;
    return answer_new(prim_digit(digit_mod(a, b)), a, b);
}

// The case analysis every two-operand arithmetic handler shares.
Handled arith(uint32_t a, uint32_t b, Handled (*scalars)(uint32_t, uint32_t), Handled (*digits)(uint32_t, uint32_t),
          const StructureRule &rule)
{
    if (!rw_desc(a) || !rw_desc(b))
        return HANDLED_NO;
    Operand ka = prim_kind(a);
    Operand kb = prim_kind(b);
    if (prim_scalar(ka) && prim_scalar(kb))
        return scalars(a, b);
    if (ka == Operand::digit && kb == Operand::digit)
        return digits(a, b);
    return with_structure(a, b, ka, kb, rule);
}

} // namespace

Handled red_plus(uint32_t a, uint32_t b, uint32_t, uint32_t)
{
    return arith(a, b, plus_scalars, plus_digits, PLUS_RULE);
}

Handled red_minus(uint32_t a, uint32_t b, uint32_t, uint32_t)
{
    return arith(a, b, minus_scalars, minus_digits, MINUS_RULE);
}

Handled red_mult(uint32_t a, uint32_t b, uint32_t, uint32_t)
{
    return arith(a, b, mult_scalars, mult_digits, MULT_RULE);
}

Handled red_div(uint32_t a, uint32_t b, uint32_t, uint32_t)
{
    return arith(a, b, div_scalars, div_digits, DIV_RULE);
}

Handled red_mod(uint32_t a, uint32_t b, uint32_t, uint32_t)
{
    return arith(a, b, mod_scalars, mod_digits, MOD_RULE);
}
