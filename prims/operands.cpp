// Operand recognition, scalar results and the answering of the handlers of prims/. The answer
// functions are the handlers' commit point: the signal flag is looked at and the operands'
// references given up only there, after the last allocation of the result succeeded.
#include <cmath>
#include <limits>
#include "digits/digits.h"
#include "prims/primsint.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"

double prim_value(uint32_t d)
{
    if (desc_type(d) == TY_INTEGER)
        return scal_int(d);
    return scal_real(d);
}

bool prim_scalar_is(uint32_t d, int32_t v)
{
    if (desc_type(d) == TY_INTEGER)
        return scal_int(d) == v;
    return scal_real(d) == static_cast<float>(v);
}

bool prim_digit_zero(uint32_t d) { return heap_at(dig_data(d))[0] == 0; }

bool prim_digit_one(uint32_t d)
{
    return dig_n(d) == 1 && dig_exp(d) == 0 && dig_sign(d) == 0 && heap_at(dig_data(d))[0] == 1;
}

// The sign of a zero means nothing.
bool prim_digit_negative(uint32_t d) { return dig_sign(d) != 0 && !prim_digit_zero(d); }

uint32_t prim_new_int(int32_t v)
{
    uint32_t d = new_desc_with(make_header(1, C_SCALAR, TY_INTEGER));
    if (d == 0)
        throw RedInterrupt{};
    set_scal_int(d, v);
    return d;
}

uint32_t prim_new_real(double v)
{
    uint32_t d = new_desc_with(make_header(1, C_SCALAR, TY_REAL));
    if (d == 0)
        throw RedInterrupt{};
    // Beyond the single-precision range a real overflows to an infinity of its sign.
    constexpr float inf = std::numeric_limits<float>::infinity();
    bool beyond = std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max();
    set_scal_real(d, beyond ? (v > 0 ? inf : -inf) : static_cast<float>(v));
    return d;
}

uint32_t prim_digit(uint32_t d)
{
    if (d == 0)
        throw RedInterrupt{};
    return d;
}

uint32_t prim_digit_sum(uint32_t a, uint32_t b) { return prim_digit(digit_signed_add(a, b)); }

uint32_t prim_digit_difference(uint32_t a, uint32_t b) { return prim_digit(digit_signed_sub(a, b)); }

bool prim_fits_int(double v)
{
    // Both bounds are exact doubles; NaN fails both tests.
    return v > -2147483649.0 && v < 2147483648.0;
}

void prim_check_signal()
{
    if (red.kept.interrupt)
        throw RedInterrupt{};
}

Handled answer_new(uint32_t result, uint32_t a, uint32_t b)
{
    red.kept.desc = result;
    // An operand changed in place can no longer be put back: the application is complete.
    if (result != a && result != b)
        prim_check_signal();
    ref_release_word(a);
    ref_release_word(b);
    return HANDLED_VALUE;
}

Handled answer_word(uint32_t word, uint32_t a, uint32_t b)
{
    prim_check_signal();
    red.kept.desc = word;
    ref_release_word(a);
    ref_release_word(b);
    return HANDLED_VALUE;
}

Handled answer_keep(int keep, uint32_t a, uint32_t b)
{
    prim_check_signal();
    red.kept.desc = keep == 0 ? a : b;
    ref_release_word(keep == 0 ? b : a);
    return HANDLED_VALUE;
}

Handled answer_structure(uint32_t result, uint32_t a, uint32_t b)
{
    if (result == 0)
        return HANDLED_NO;
    return answer_new(result, a, b);
}
