// The structure-wide arithmetic: a scalar or digit number with a structure, two structures, and
// the one-operand operations, element by element. Integer results wrap in 32 bits; any real
// operand and every division compute in double precision. An integer remainder by a zero element
// (or the smallest integer by -1), a real remainder whose quotient has no 32-bit value, and a
// real that becomes an integer outside 32 bits make the whole operation not applicable.
#include <cmath>
#include "digits/digits.h"
#include "prims/elementwise.h"
#include "prims/prims.h"
#include "prims/primsint.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"

namespace {

bool numeric(int type) { return type == TY_INTEGER || type == TY_REAL; }

// Integer results of s op e (or a op b for two structures) for codes 1, 2, 3, 4, 7, 8.
template <typename A, typename B>
void int_loop(const A &a, const B &b, int32_t *dst, uint32_t n, int code)
{
    switch (code) {
    case 1:
        map2(view(a), view(b), dst, n, [](int32_t x, int32_t y) { return wrap_add(x, y); });
        break;
    case 2:
        map2(view(a), view(b), dst, n, [](int32_t x, int32_t y) { return wrap_sub(x, y); });
        break;
    case 3:
        map2(view(a), view(b), dst, n, [](int32_t x, int32_t y) { return wrap_sub(y, x); });
        break;
    case 4:
        map2(view(a), view(b), dst, n, [](int32_t x, int32_t y) { return wrap_mul(x, y); });
        break;
    case 7:
        map2(view(a), view(b), dst, n, [](int32_t x, int32_t y) { return x % y; });
        break;
    default:
        map2(view(a), view(b), dst, n, [](int32_t x, int32_t y) { return y % x; });
        break;
    }
}

// Real results of a op b for codes 1 to 8 (3, 6 and 8 with the operands exchanged).
template <typename A, typename B>
void real_loop(const A &a, const B &b, double *dst, uint32_t n, int code)
{
    switch (code) {
    case 1:
        map2(view(a), view(b), dst, n, [](double x, double y) { return x + y; });
        break;
    case 2:
        map2(view(a), view(b), dst, n, [](double x, double y) { return x - y; });
        break;
    case 3:
        map2(view(a), view(b), dst, n, [](double x, double y) { return y - x; });
        break;
    case 4:
        map2(view(a), view(b), dst, n, [](double x, double y) { return x * y; });
        break;
    case 5:
        map2(view(a), view(b), dst, n, [](double x, double y) { return x / y; });
        break;
    case 6:
        map2(view(a), view(b), dst, n, [](double x, double y) { return y / x; });
        break;
    case 7:
        map2(view(a), view(b), dst, n, [](double x, double y) { return real_rem(x, y); });
        break;
    default:
        map2(view(a), view(b), dst, n, [](double x, double y) { return real_rem(y, x); });
        break;
    }
}

// Whether every integer remainder (codes 7, 8) of the pairs exists.
template <typename A, typename B>
bool int_remainders_exist(const A &a, const B &b, uint32_t n, int code)
{
    if (code == 7)
        return every_pair(a, b, n, [](int32_t x, int32_t y) { return int_divisor(x, y); });
    if (code == 8)
        return every_pair(a, b, n, [](int32_t x, int32_t y) { return int_divisor(y, x); });
    return true;
}

// Whether every real remainder (codes 7, 8) of the pairs has its 32-bit quotient.
template <typename A, typename B>
bool real_remainders_exist(const A &a, const B &b, uint32_t n, int code)
{
    if (code == 7)
        return every_pair(a, b, n, [](double x, double y) { return real_divisor(x, y); });
    if (code == 8)
        return every_pair(a, b, n, [](double x, double y) { return real_divisor(y, x); });
    return true;
}

// s op e for a scalar s with a structure x of numeric elements.
uint32_t scalar_with(uint32_t s, uint32_t x, int code)
{
    uint32_t n = mvt_size(x);
    bool ints = desc_type(s) == TY_INTEGER && desc_type(x) == TY_INTEGER;
    if (ints && code != 5 && code != 6) {
        Same<int32_t> a{scal_int(s)};
        if (!int_remainders_exist(a, block_of<int32_t>(x), n, code))
            return 0;
        uint32_t y = result_target(x, TY_INTEGER, x, 0);
        int_loop(a, block_of<int32_t>(x), int_elements(y), n, code);
        return y;
    }
    Same<double> a{prim_value(s)};
    if (desc_type(x) == TY_INTEGER) {
        if (!real_remainders_exist(a, block_of<int32_t>(x), n, code))
            return 0;
        uint32_t y = result_target(x, TY_REAL, 0, 0);
        real_loop(a, block_of<int32_t>(x), mvt_reals(y), n, code);
        return y;
    }
    if (!real_remainders_exist(a, block_of<double>(x), n, code))
        return 0;
    uint32_t y = result_target(x, TY_REAL, x, 0);
    real_loop(a, block_of<double>(x), mvt_reals(y), n, code);
    return y;
}

// a op b for two structures of numeric elements of one shape.
template <typename TA, typename TB>
uint32_t real_pair(uint32_t a, uint32_t b, int code)
{
    uint32_t n = mvt_size(a);
    if (!real_remainders_exist(block_of<TA>(a), block_of<TB>(b), n, code))
        return 0;
    uint32_t y = result_target(a, TY_REAL, a, b);
    real_loop(block_of<TA>(a), block_of<TB>(b), mvt_reals(y), n, code);
    return y;
}

uint32_t numeric_pair(uint32_t a, uint32_t b, int code)
{
    bool ia = desc_type(a) == TY_INTEGER;
    bool ib = desc_type(b) == TY_INTEGER;
    if (ia && ib && code != 5) {
        uint32_t n = mvt_size(a);
        if (!int_remainders_exist(block_of<int32_t>(a), block_of<int32_t>(b), n, code))
            return 0;
        uint32_t y = result_target(a, TY_INTEGER, a, b);
        int_loop(block_of<int32_t>(a), block_of<int32_t>(b), int_elements(y), n, code);
        return y;
    }
    if (ia)
        return ib ? real_pair<int32_t, int32_t>(a, b, code) : real_pair<int32_t, double>(a, b, code);
    return ib ? real_pair<double, int32_t>(a, b, code) : real_pair<double, double>(a, b, code);
}

uint32_t digit_plus(uint32_t a, uint32_t b) { return prim_digit_sum(a, b); }
uint32_t digit_minus(uint32_t a, uint32_t b) { return prim_digit_difference(a, b); }
uint32_t digit_minus_from(uint32_t a, uint32_t b) { return prim_digit_difference(b, a); }
uint32_t digit_times(uint32_t a, uint32_t b) { return prim_digit(digit_mul(a, b)); }
uint32_t digit_over(uint32_t a, uint32_t b) { return prim_digit(digit_div(a, b)); }
uint32_t digit_under(uint32_t a, uint32_t b) { return prim_digit(digit_div(b, a)); }
uint32_t digit_rem(uint32_t a, uint32_t b) { return prim_digit(digit_mod(a, b)); }
uint32_t digit_rem_of(uint32_t a, uint32_t b) { return prim_digit(digit_mod(b, a)); }

// The digit operation a op b of codes 1 to 8 (3, 6 and 8 with the operands exchanged); a null
// result (a zero divisor, no heap) jumps to the interrupt point.
using DigitOp = uint32_t (*)(uint32_t, uint32_t);
constexpr DigitOp DIGIT_OPS[] = {digit_plus, digit_minus, digit_minus_from, digit_times,
                                 digit_over, digit_under, digit_rem, digit_rem_of};

// Digit elements built one by one into a new digit structure shaped like shape; element k is
// first(k) op second(k). A failed element abandons the structure, whose release stops at the
// first element not yet made.
template <typename First, typename Second>
uint32_t digit_elements(uint32_t shape, First first, Second second, int code)
{
    DigitOp op = DIGIT_OPS[code - 1];
    uint32_t n = mvt_size(shape);
    uint32_t y = new_mvt(desc_class(shape), TY_DIGIT, mvt_rows(shape), mvt_cols(shape));
    red.kept.digit_recycling = 0;
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t e = op(first(k), second(k));
        mvt_words(y)[k] = e;
    }
    red.kept.digit_recycling = 1;
    return y;
}

bool same_shape(uint32_t a, uint32_t b)
{
    return desc_class(a) == desc_class(b) && mvt_rows(a) == mvt_rows(b) && mvt_cols(a) == mvt_cols(b);
}

// True when every real element of x becomes a 32-bit integer under f.
template <typename F>
bool ints_from_reals(uint32_t x, F f)
{
    return all_of(mvt_reals(x), mvt_size(x), [f](double e) { return prim_fits_int(f(e)); });
}

double floor_of(double e) { return std::floor(e); }
double ceil_of(double e) { return std::ceil(e); }
double trunc_of(double e) { return std::trunc(e); }

// Real elements rounded by f into a new integer structure, or 0 when one has no 32-bit value.
uint32_t rounded(uint32_t x, double (*f)(double))
{
    if (!ints_from_reals(x, f))
        return 0;
    uint32_t y = new_mvt(desc_class(x), TY_INTEGER, mvt_rows(x), mvt_cols(x));
    map1(mvt_reals(x), int_elements(y), mvt_size(x), [f](double e) { return static_cast<int32_t>(f(e)); });
    return y;
}

uint32_t integer_op(uint32_t x, int code)
{
    uint32_t n = mvt_size(x);
    // trunc, floor and ceil leave integers as they are.
    if (code == 16 || code == 18 || code == 19)
        return keep_arg(x);
    uint32_t y = target_like(x, TY_INTEGER, true);
    const int32_t *src = int_elements(x);
    int32_t *dst = int_elements(y);
    if (code == 15)
        map1(src, dst, n, [](int32_t e) { return e < 0 ? wrap_sub(0, e) : e; });
    else if (code == 17)
        map1(src, dst, n, [](int32_t) { return 0; });
    else
        map1(src, dst, n, [](int32_t e) { return wrap_sub(0, e); });
    return y;
}

uint32_t real_op(uint32_t x, int code)
{
    switch (code) {
    case 16:
        return rounded(x, trunc_of);
    case 18:
        return rounded(x, floor_of);
    case 19:
        return rounded(x, ceil_of);
    default:
        break;
    }
    uint32_t y = target_like(x, TY_REAL, true);
    const double *src = mvt_reals(x);
    double *dst = mvt_reals(y);
    uint32_t n = mvt_size(x);
    if (code == 15)
        map1(src, dst, n, [](double e) { return e > 0.0 ? e : -e; });
    else if (code == 17)
        map1(src, dst, n, [](double e) { return e - std::trunc(e); });
    else
        map1(src, dst, n, [](double e) { return -e; });
    return y;
}

} // namespace

uint32_t scal_mvt_op(uint32_t s, uint32_t x, int code)
{
    if (code < 1 || code > 8)
        post_mortem("scal_mvt_op: Unknown operation");
    if (!numeric(desc_type(x)))
        return 0;
    return scalar_with(s, x, code);
}

uint32_t digit_mvt_op(uint32_t s, uint32_t x, int code)
{
    if (code < 1 || code > 8)
        post_mortem("digit_mvt_op: Unknown operation");
    if (desc_type(x) != TY_DIGIT)
        return 0;
    // A zero divisor s: not applicable before anything is built.
    if ((code == 6 || code == 8) && prim_digit_zero(s))
        return 0;
    return digit_elements(x, [s](uint32_t) { return s; }, [x](uint32_t k) { return mvt_words(x)[k]; }, code);
}

uint32_t mvt_mvt_op(uint32_t a, uint32_t b, int code)
{
    if (code < 1 || code > 8 || code == 3 || code == 6 || code == 8)
        post_mortem("mvt_mvt_op: Unknown operation");
    if (!same_shape(a, b))
        return 0;
    if (mvt_rows(a) == 0 && mvt_cols(a) == 0)
        return keep_arg(a);
    int ta = desc_type(a);
    int tb = desc_type(b);
    if (numeric(ta) && numeric(tb))
        return numeric_pair(a, b, code);
    if (ta == TY_DIGIT && tb == TY_DIGIT)
        return digit_elements(a, [a](uint32_t k) { return mvt_words(a)[k]; }, [b](uint32_t k) { return mvt_words(b)[k]; },
                              code);
    return 0;
}

uint32_t mvt_op(uint32_t x, int code)
{
    if (code < 15 || code > 20)
        post_mortem("mvt_op: Unknown operation");
    if (desc_type(x) == TY_INTEGER)
        return integer_op(x, code);
    if (desc_type(x) == TY_REAL)
        return real_op(x, code);
    return 0;
}
