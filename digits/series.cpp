// The power series of the transcendental functions in digit arithmetic: the sine (two terms per
// step), the logarithm through artanh, the exponential, doubling by powers of two and Gauss's
// arctangent formula for pi. Each series runs until its next term is below tolerance x the
// running sum and answers the sum with that term; every step may be interrupted.
#include <array>
#include <cmath>
#include <limits>
#include "digits/digits.h"
#include "digits/trans.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/words.h"

namespace {

// (k+4)(k+5)(k+6)(k+7), the step of (k+3)! to (k+7)!, as one number.
Num next_four_factors(int64_t k)
{
    const int64_t low = (k + 4) * (k + 5), high = (k + 6) * (k + 7);
    if (low > std::numeric_limits<int64_t>::max() / high)
        return integer(low) * integer(high);
    return integer(low * high);
}

} // namespace

// Whether a term t has become so small that the digits its quotient cuts away lie more than 12
// decimals below the last digit the result keeps: from then on it may be taken from the term
// before by a short division, since its last digits no longer reach the kept ones.
bool term_below_result(const Num &t)
{
    const int32_t gap = int32_t(12 / std::log10(double(red.kept.base))) + 1;
    return dig_exp(t.get()) <= -gap;
}

// sin y = y (P0 + P1 + ...), P_j = y^4j ((4j+2)(4j+3) - y^2) / (4j+3)!, two terms in each P_j.
// The first pairs divide y^4j by the factorial itself; once the terms are small enough,
// q = y^4j / (4j+3)! steps on by y^4 and a short division by the next four factors.
Num sinfkt(const Num &y)
{
    if (is_zero(y))
        return y;
    const Num tolerance = Num::shared(red.heap.digRG);
    const Num y2 = y * y;
    const Num y4 = y2 * y2;
    Num s = (Num::shared(trans.six) - y2) / Num::shared(trans.six);
    Num t = y4 * (Num::shared(trans.n42) - y2) / Num::shared(trans.n5040);
    // The next pair: a = (k+2)(k+3), p = y^k, f = (k+3)!; q = p / f once the terms are small.
    int64_t k = 8, a = 110;
    Num p = y4 * y4;
    Num f = Num::shared(trans.n11_factorial);
    Num q;
    while (!converged(t, s, tolerance)) {
        trans_step();
        if (q.get() == 0 && term_below_result(t))
            q = p / f;
        Num next = q.get() ? q * (integer(a) - y2) : p * (integer(a) - y2) / f;
        s = s + t;
        t = std::move(next);
        if (q.get()) {
            q = q * y4 / next_four_factors(k);
        } else {
            p = p * y4;
            f = f * next_four_factors(k);
        }
        a += 8 * k + 36;
        k += 4;
    }
    return cut(y * (s + t), red.kept.prec);
}

// ln x = 2z (1 + z^2/3 + z^4/5 + ...), z = (x - 1) / (x + 1).
Num lnfkt(const Num &x, const Num &tolerance)
{
    const Num one = Num::shared(red.heap.dig1), two = Num::shared(trans.two);
    const Num xx = x * x;
    const Num twice = x + x;
    const Num q = (xx + one - twice) / (xx + twice + one);
    Num s = one;
    Num t = q / Num::shared(trans.three);
    Num p = q * q;
    int64_t d = 5;
    while (!converged(t, s, tolerance)) {
        trans_step();
        Num next = p / integer(d);
        s = s + t;
        t = std::move(next);
        p = p * q;
        d += 2;
    }
    return cut((twice - two) / (x + one) * (s + t), red.kept.prec);
}

// e^r = 1 + r + r^2/2! + ..., each term the one before times r / m.
Num expfkt(const Num &r)
{
    const Num tolerance = Num::shared(red.heap.digRG);
    Num s = Num::shared(red.heap.dig1);
    Num t = r;
    for (int64_t m = 2; !converged(t, s, tolerance); ++m) {
        trans_step();
        Num next = t * r / integer(m);
        s = s + t;
        t = std::move(next);
    }
    return cut(s + t, red.kept.prec + 1);
}

Num pow2(Num p, int64_t n)
{
    const Num two = Num::shared(trans.two);
    for (; n > 0; --n) {
        trans_step();
        p = p * two;
    }
    return p;
}

namespace {

// The three arctangents of Gauss's formula: pi/4 = 12 atan(1/18) + 8 atan(1/57) - 5 atan(1/239).
struct Arctangent {
    int64_t weight;
    int64_t base;
};
constexpr std::array<Arctangent, 3> GAUSS = {{{12, 18}, {8, 57}, {-5, 239}}};

// b^n exactly.
Num exact_power(int64_t b, int n)
{
    const int32_t saved = red.kept.prec_mult;
    red.kept.prec_mult = 0;
    Num r = Num::shared(red.heap.dig1);
    for (int i = 0; i < n; ++i)
        r = r * integer(b);
    red.kept.prec_mult = saved;
    return r;
}

// The reciprocal powers 1/b^n of the three bases for the odd n of one pair (4k+1 and 4k+3):
// divided out exactly for n up to 15, then stepped by 1/b^4.
struct Powers {
    std::array<Num, 3> first, second;   // 1/b^(4k+1), 1/b^(4k+3)
    std::array<Num, 3> step;            // 1/b^4

    explicit Powers(const Num &one)
    {
        for (size_t i = 0; i < 3; ++i) {
            step[i] = one / exact_power(GAUSS[i].base, 4);
            first[i] = one / exact_power(GAUSS[i].base, 1);
            second[i] = one / exact_power(GAUSS[i].base, 3);
        }
    }

    void advance(int64_t k, const Num &one)
    {
        for (size_t i = 0; i < 3; ++i) {
            if (k < 4) {
                first[i] = one / exact_power(GAUSS[i].base, int(4 * k + 1));
                second[i] = one / exact_power(GAUSS[i].base, int(4 * k + 3));
            } else {
                first[i] = first[i] * step[i];
                second[i] = second[i] * step[i];
            }
        }
    }
};

// G = 12/18^n + 8/57^n - 5/239^n from the three reciprocal powers of n.
Num gauss_sum(const std::array<Num, 3> &reciprocals)
{
    Num g = integer(GAUSS[0].weight) * reciprocals[0];
    for (size_t i = 1; i < 3; ++i)
        g = g + integer(GAUSS[i].weight) * reciprocals[i];
    return g;
}

// ((4k+3) G(4k+1) - (4k+1) G(4k+3)) / ((4k+1)(4k+3)), the pair k of the series of pi/4.
Num pair_term(const Powers &powers, int64_t k)
{
    const int64_t n1 = 4 * k + 1, n3 = 4 * k + 3;
    return (integer(n3) * gauss_sum(powers.first) - integer(n1) * gauss_sum(powers.second))
        / integer(n1 * n3);
}

} // namespace

Num pi(int64_t decimals)
{
    const int32_t saved_prec = red.kept.prec, saved_mult = red.kept.prec_mult;
    set_working_precision(decimals + 9);
    const Num tolerance = decimal("1", -places(decimals + 3));
    const Num one = Num::shared(red.heap.dig1);
    Powers powers(one);
    Num s = pair_term(powers, 0);
    powers.advance(1, one);
    Num t = pair_term(powers, 1);
    for (int64_t k = 2; !converged(t, s, tolerance); ++k) {
        trans_step();
        s = s + t;
        powers.advance(k, one);
        t = pair_term(powers, k);
    }
    Num pi = integer(4) * (s + t);
    red.kept.prec = saved_prec;
    red.kept.prec_mult = saved_mult;
    return pi;
}
