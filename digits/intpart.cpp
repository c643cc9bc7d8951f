// The one-operand digit operations (abs, neg, trunc, frac, floor, ceil), the cut to the top
// digits (sub_dig) and the conversions to and from machine integers. With recycling on, an
// operand only the caller holds is changed in place and answered with one more reference.
#include <algorithm>
#include <limits>
#include "digits/digits.h"
#include "digits/number.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"

namespace {

uint32_t keep(uint32_t x)
{
    ref_inc(x);
    return x;
}

bool is_integer(DigitView v) { return v.zero() || int64_t(v.d.size()) <= int64_t{v.exp} + 1; }

// The integer part of x (not below 1 in magnitude): its top exp + 1 digits.
Scratch integer_part(DigitView v)
{
    Scratch s;
    s.d.assign(v.d.end() - (v.exp + 1), v.d.end());
    s.exp = v.exp;
    s.neg = v.neg;
    digit_normalise(s);
    return s;
}

// |s| + 1, keeping the sign.
Scratch plus_one(const Scratch &s)
{
    static const uint32_t one = 1;
    Scratch r = digit_mag_add(s.view(), DigitView{std::span<const uint32_t>(&one, 1), 0, false},
                              uint32_t(red.kept.base));
    r.neg = s.neg;
    return r;
}

// A new number of one digit 1 with the given sign.
uint32_t unit(bool neg)
{
    if (!neg)
        return keep(red.heap.dig1);
    Scratch s;
    s.d = {1};
    s.neg = true;
    return digit_make(s);
}

// floor (up = false) and ceil (up = true): the integer part, one further from zero for the
// numbers whose sign points away from the rounding direction.
uint32_t round_to_integer(uint32_t x, bool up)
{
    const DigitView v = digit_view(x);
    if (is_integer(v))
        return keep(x);
    const bool away = v.neg != up;
    if (v.exp < 0)
        return away ? unit(v.neg) : keep(red.heap.dig0);
    const Scratch t = integer_part(v);
    return digit_answer(x, away ? plus_one(t) : t);
}

} // namespace

uint32_t digit_abs(uint32_t x)
{
    if (dig_sign(x) == 0 || digit_view(x).zero())
        return keep(x);
    Scratch s = digit_scratch(x);
    s.neg = false;
    return digit_answer(x, s);
}

uint32_t digit_neg(uint32_t x)
{
    if (digit_view(x).zero())
        return keep(x);
    Scratch s = digit_scratch(x);
    s.neg = !s.neg;
    return digit_answer(x, s);
}

uint32_t digit_trunc(uint32_t x)
{
    const DigitView v = digit_view(x);
    if (is_integer(v))
        return keep(x);
    if (v.exp < 0)
        return keep(red.heap.dig0);
    return digit_answer(x, integer_part(v));
}

uint32_t digit_frac(uint32_t x)
{
    const DigitView v = digit_view(x);
    if (is_integer(v))
        return keep(red.heap.dig0);
    if (v.exp < 0)
        return keep(x);
    Scratch s;
    s.d.assign(v.d.begin(), v.d.end() - (v.exp + 1));
    s.exp = -1;
    s.neg = v.neg;
    digit_normalise(s);
    return digit_answer(x, s);
}

uint32_t digit_floor(uint32_t x) { return round_to_integer(x, false); }
uint32_t digit_ceil(uint32_t x) { return round_to_integer(x, true); }

uint32_t conv_int_digit(uint32_t u)
{
    if (u <= 1)
        return keep(u == 0 ? red.heap.dig0 : red.heap.dig1);
    Scratch s;
    for (uint64_t rest = u; rest != 0; rest /= uint32_t(red.kept.base))
        s.d.push_back(uint32_t(rest % uint32_t(red.kept.base)));
    s.exp = int64_t(s.d.size()) - 1;
    digit_normalise(s);
    return digit_make(s);
}

// Values beyond 32 bits (possible in bases above 46340) fail like any other shape.
int conv_digit_int(uint32_t x, int32_t *v)
{
    const DigitView d = digit_view(x);
    int64_t value;
    if (d.zero())
        value = 0;
    else if (d.d.size() == 1 && d.exp == 0)
        value = d.d[0];
    else if (d.d.size() == 1 && d.exp == 1)
        value = int64_t{d.d[0]} * red.kept.base;
    else if (d.d.size() == 2 && d.exp == 1)
        value = int64_t{d.d[1]} * red.kept.base + d.d[0];
    else
        return 0;
    if (d.neg && !d.zero())
        value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    *v = int32_t(value);
    return 1;
}

uint32_t sub_dig(uint32_t x, uint32_t k)
{
    const DigitView v = digit_view(x);
    Scratch s;
    s.d.assign(v.d.end() - std::min<size_t>(k, v.d.size()), v.d.end());
    s.exp = v.exp;
    s.neg = v.neg;
    digit_normalise(s);
    const uint32_t r = digit_make(s);
    if (r == 0)
        post_mortem("sub_dig : Heap out of space");
    return r;
}
