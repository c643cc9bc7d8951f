// The one-operand arithmetic handlers abs, neg, trunc, frac, floor and ceil on integer and real
// scalars, digit numbers and structures (codes 15 to 20 of the structure-wide operations).
// A real whose integral part lies outside 32 bits has no integer to become: trunc, floor and
// ceil leave such an application unreduced.
#include <cmath>
#include <cstdint>
#include "digits/digits.h"
#include "prims/prims.h"
#include "prims/primsint.h"
#include "reduce/heap.h"

namespace {

// What one handler does with each operand kind; the scalar rules answer like a handler.
struct UnaryRule {
    Handled (*integer)(uint32_t a);
    Handled (*real)(uint32_t a);
    uint32_t (*digit)(uint32_t x);
    int structure_code;
};

Handled unary(uint32_t a, const UnaryRule &rule)
{
    switch (prim_kind(a)) {
    case Operand::integer:
        return rule.integer(a);
    case Operand::real:
        return rule.real(a);
    case Operand::digit:
        return answer_new(prim_digit(rule.digit(a)), a);
    case Operand::structure:
        return answer_structure(mvt_op(a, rule.structure_code), a);
    default:
        return HANDLED_NO;
    }
}

Handled itself(uint32_t a) { return answer_keep(0, a); }

// An integral double as a new integer, or not applicable when it has no 32-bit value.
Handled integer_result(double v, uint32_t a)
{
    if (!prim_fits_int(v))
        return HANDLED_NO;
    return answer_new(prim_new_int(static_cast<int32_t>(v)), a);
}

Handled abs_int(uint32_t a)
{
    if (scal_int(a) > 0)
        return itself(a);
    return answer_new(prim_new_int(static_cast<int32_t>(0u - static_cast<uint32_t>(scal_int(a)))), a);
}

Handled abs_real(uint32_t a)
{
    if (scal_real(a) > 0.0f)
        return itself(a);
    return answer_new(prim_new_real(-static_cast<double>(scal_real(a))), a);
}

Handled neg_int(uint32_t a)
{
    return answer_new(prim_new_int(static_cast<int32_t>(0u - static_cast<uint32_t>(scal_int(a)))), a);
}

Handled neg_real(uint32_t a) { return answer_new(prim_new_real(-static_cast<double>(scal_real(a))), a); }

Handled trunc_real(uint32_t a) { return integer_result(std::trunc(static_cast<double>(scal_real(a))), a); }

Handled frac_int(uint32_t a) { return answer_new(prim_new_int(0), a); }

Handled frac_real(uint32_t a)
{
    double v = scal_real(a);
    return answer_new(prim_new_real(v - std::trunc(v)), a);
}

Handled floor_real(uint32_t a)
{
    double v = scal_real(a);
    double t = std::trunc(v);
    return integer_result(v >= 0.0 || v == t ? t : t - 1.0, a);
}

Handled ceil_real(uint32_t a)
{
    double v = scal_real(a);
    double t = std::trunc(v);
    return integer_result(v > 0.0 && v != t ? t + 1.0 : t, a);
}

constexpr UnaryRule ABS_RULE = {abs_int, abs_real, digit_abs, 15};
constexpr UnaryRule NEG_RULE = {neg_int, neg_real, digit_neg, 20};
constexpr UnaryRule TRUNC_RULE = {itself, trunc_real, digit_trunc, 16};
constexpr UnaryRule FRAC_RULE = {frac_int, frac_real, digit_frac, 17};
constexpr UnaryRule FLOOR_RULE = {itself, floor_real, digit_floor, 18};
constexpr UnaryRule CEIL_RULE = {itself, ceil_real, digit_ceil, 19};

} // namespace

Handled red_abs(uint32_t a, uint32_t, uint32_t, uint32_t) { return unary(a, ABS_RULE); }
Handled red_neg(uint32_t a, uint32_t, uint32_t, uint32_t) { return unary(a, NEG_RULE); }
Handled red_trunc(uint32_t a, uint32_t, uint32_t, uint32_t) { return unary(a, TRUNC_RULE); }
Handled red_frac(uint32_t a, uint32_t, uint32_t, uint32_t) { return unary(a, FRAC_RULE); }
Handled red_floor(uint32_t a, uint32_t, uint32_t, uint32_t) { return unary(a, FLOOR_RULE); }
Handled red_ceil(uint32_t a, uint32_t, uint32_t, uint32_t) { return unary(a, CEIL_RULE); }
