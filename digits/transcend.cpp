// sin, cos, tan, ln and exp of digit numbers to red.req.prec10 decimals: the argument reductions (modulo
// 2 pi into [0, pi/2] with a sign; by powers of two into [0.707, 1.414] or below ln 2) around the
// series. Pi for the reduction carries as many more places as the argument has integer digits,
// so that a large argument keeps every promised place, and tan near a pole more places still.
#include <algorithm>
#include <cmath>
#include <limits>
#include "digits/digits.h"
#include "digits/trans.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"

namespace {

// Pi for reducing x: red.req.prec10 + 3 places, one more for each integer digit of x beyond the first,
// and `extra` more.
Num pi_for(const Num &x, int64_t extra)
{
    return pi_to(int64_t{red.req.prec10} + 3 + std::max<int64_t>(decimal_exponent(x), 0) + extra);
}

// y in [0, pi/2] with sin y = +-sin x (neg: minus), for x >= 0 with its sign in neg already.
Num reduce_to_quadrant(const Num &x, bool &neg, const Num &pi)
{
    const Num half_pi = exact_half(pi);
    Num y = Num(digit_mod(x.get(), exact_sum(pi, pi).get()));
    if (!(y < pi)) {
        y = y - pi;
        neg = !neg;
    }
    if (!(y < half_pi))
        y = pi - y;
    return y;
}

Num sintrans(const Num &x, bool &neg, int64_t extra)
{
    neg = is_negative(x);
    return reduce_to_quadrant(neg ? -x : x, neg, pi_for(x, extra));
}

// cos x = sin(x + pi/2).
Num costrans(const Num &x, bool &neg, int64_t extra)
{
    const Num pi = pi_for(x, extra);
    const Num y = x + exact_half(pi);
    neg = is_negative(y);
    return reduce_to_quadrant(neg ? -y : y, neg, pi);
}

Num signed_value(Num v, bool neg) { return neg ? -v : v; }

// ln x + n ln 2 for x in [0.707, 1.414], at the precision of red.req.prec10 + 2.
Num ln_reduced(const Num &x, int64_t n)
{
    set_working_precision(int64_t{red.req.prec10} + 2);
    const Num a = integer(n) * Num::shared(red.heap.digLN2);
    if (digit_eq(x.get(), red.heap.dig1))
        return a;
    return a + lnfkt(x, Num::shared(red.heap.digRG));
}

// ln x for x below 0.707: doubled until it is not.
Num lntrans1(Num x)
{
    const Num low = Num::shared(trans.low_ln);
    int64_t n = 0;
    for (; x < low; --n) {
        trans_step();
        x = x + x;
    }
    return ln_reduced(x, n);
}

// ln x for x above 1.414: halved until it is not.
Num lntrans2(Num x)
{
    const Num high = Num::shared(trans.high_ln), two = Num::shared(trans.two);
    int64_t n = 0;
    for (; high < x; ++n) {
        trans_step();
        x = x / two;
    }
    return ln_reduced(x, n);
}

// The largest n for which 2^n still has an exponent the digit format can hold.
int64_t largest_power_of_two()
{
    return int64_t(double(std::numeric_limits<int32_t>::max() - 2) * std::log2(double(red.kept.base)));
}

// e^x = 2^n e^r, n = trunc(x / ln 2), r = x - n ln 2, for x >= 0.
Num exptrans(const Num &x)
{
    const Num ln2 = Num::shared(red.heap.digLN2);
    int64_t n = 0;
    if (!to_int64(Num(digit_trunc((x / ln2).get())), &n) || n > largest_power_of_two())
        trans_out_of_space();
    const Num r = x - integer(n) * ln2;
    set_working_precision(int64_t{red.req.prec10} + 2);
    const Num e = expfkt(r);
    if (n == 0)
        return e;
    return pow2(Num::shared(red.heap.dig1), n) * e;
}

// sin x with the sign the reduction found, for the reduction to_quadrant (sintrans or costrans)
// with pi to `extra` more places.
Num signed_sine(const Num &x, Num (*to_quadrant)(const Num &, bool &, int64_t), int64_t extra = 0)
{
    bool neg = false;
    const Num y = to_quadrant(x, neg, extra);
    return signed_value(sinfkt(y), neg);
}

// The frame of sin, cos and tan: their constants, red.req.prec10 + 2 decimals.
struct TrigFrame : TransFrame {
    TrigFrame()
    {
        inittrig();
        set_working_precision(int64_t{red.req.prec10} + 2);
    }
};

Num nonzero_cosine(const Num &x, int64_t extra)
{
    Num c = signed_sine(x, costrans, extra);
    if (is_zero(c))
        post_mortem("the result of tan(x)  is undefined");
    return c;
}

} // namespace

uint32_t digit_sin(uint32_t x)
{
    TrigFrame frame;
    return signed_sine(Num::shared(x), sintrans).take();
}

uint32_t digit_cos(uint32_t x)
{
    TrigFrame frame;
    const Num arg = Num::shared(x);
    if (is_zero(arg))
        return Num::shared(red.heap.dig1).take();
    return signed_sine(arg, costrans).take();
}

// A cosine near zero holds fewer significant places than the quotient needs: it is made again,
// with pi and the working precision as many places longer as it has zeros after the point.
uint32_t digit_tan(uint32_t x)
{
    TrigFrame frame;
    const Num arg = Num::shared(x);
    Num c = nonzero_cosine(arg, 0);
    const int64_t zeros = -decimal_exponent(c) - 1;
    const int64_t extra = zeros > 0 ? zeros : 0;
    if (extra > 0) {
        set_working_precision(int64_t{red.req.prec10} + 2 + extra);
        c = nonzero_cosine(arg, extra);
    }
    return (signed_sine(arg, sintrans, extra) / c).take();
}

uint32_t digit_ln(uint32_t x)
{
    TransFrame frame;
    const Num arg = Num::shared(x);
    if (is_zero(arg) || is_negative(arg))
        post_mortem("the argument of ln(x) must be   gt  0");
    initexp();
    set_working_precision(int64_t{red.req.prec10} + 9);
    if (digit_eq(x, red.heap.dig1)) {
        ref_inc(red.heap.dig0);
        return red.heap.dig0;
    }
    if (arg < Num::shared(trans.low_ln))
        return lntrans1(arg).take();
    if (Num::shared(trans.high_ln) < arg)
        return lntrans2(arg).take();
    return lnfkt(arg, Num::shared(red.heap.digRG)).take();
}

namespace {

// e^y for the quotient 1 / e^y, y > 0. Where e^y exceeds 10^d, and 10^-d lies below every
// digit the quotient keeps, 10^d gives the same quotient, zero, without the millions of digits
// of e^y.
Num exp_divisor(const Num &y)
{
    const double d = (red.kept.prec + 2) * std::log10(double(red.kept.base)) + 10;
    if (std::pow(10.0, double(decimal_exponent(y))) >= d * std::log(10.0))
        return decimal("1", int32_t(d));
    return exptrans(y);
}

}  // namespace

uint32_t digit_exp(uint32_t x)
{
    TransFrame frame;
    initexp();
    set_working_precision(int64_t{red.req.prec10} + 9);
    const Num arg = Num::shared(x);
    if (is_zero(arg)) {
        ref_inc(red.heap.dig1);
        return red.heap.dig1;
    }
    if (is_negative(arg))
        return (Num::shared(red.heap.dig1) / exp_divisor(-arg)).take();
    return exptrans(arg).take();
}
