// The handlers of sin, cos, tan, ln and exp: an integer or real scalar goes through the C
// library in double precision (no domain test: an infinity or a NaN is kept as it comes), a
// digit number through the series of the digit package to div_precision decimals.
#include <cmath>
#include "digits/digits.h"
#include "prims/prims.h"
#include "prims/primsint.h"

namespace {

Handled transcendental(uint32_t x, double (*scalar)(double), uint32_t (*digit)(uint32_t))
{
    switch (prim_kind(x)) {
    case Operand::integer:
    case Operand::real:
        return answer_new(prim_new_real(scalar(prim_value(x))), x);
    case Operand::digit:
        return answer_new(digit(x), x);
    default:
        return HANDLED_NO;
    }
}

double c_sin(double v) { return std::sin(v); }
double c_cos(double v) { return std::cos(v); }
double c_tan(double v) { return std::tan(v); }
double c_log(double v) { return std::log(v); }
double c_exp(double v) { return std::exp(v); }

} // namespace

Handled red_sin(uint32_t x, uint32_t, uint32_t, uint32_t) { return transcendental(x, c_sin, digit_sin); }
Handled red_cos(uint32_t x, uint32_t, uint32_t, uint32_t) { return transcendental(x, c_cos, digit_cos); }
Handled red_tan(uint32_t x, uint32_t, uint32_t, uint32_t) { return transcendental(x, c_tan, digit_tan); }
Handled red_ln(uint32_t x, uint32_t, uint32_t, uint32_t) { return transcendental(x, c_log, digit_ln); }
Handled red_exp(uint32_t x, uint32_t, uint32_t, uint32_t) { return transcendental(x, c_exp, digit_exp); }
