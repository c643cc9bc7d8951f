// The two-operand digit operations: addition and subtraction of magnitudes (with the in-place
// addition into an operand that covers the other), multiplication cut to red.kept.prec_mult, division
// cut per red.kept.prec, the remainder, and the comparisons. Operands are never consumed.
#include <algorithm>
#include "digits/digits.h"
#include "digits/number.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"

namespace {

uint32_t base() { return uint32_t(red.kept.base); }

bool is_zero(uint32_t x) { return digit_view(x).zero(); }

uint32_t keep(uint32_t x)
{
    ref_inc(x);
    return x;
}

// x with the given sign: x itself when it has it (or is zero), else x changed in place when
// reusable, else a copy.
uint32_t with_sign(uint32_t x, bool neg)
{
    if (is_zero(x) || (dig_sign(x) != 0) == neg)
        return keep(x);
    Scratch s = digit_scratch(x);
    s.neg = neg;
    return digit_answer(x, s);
}

// x itself when it has the sign neg, else a copy with that sign.
uint32_t signed_copy(uint32_t x, bool neg)
{
    if ((dig_sign(x) != 0) == neg)
        return keep(x);
    Scratch s = digit_scratch(x);
    s.neg = neg;
    return digit_make(s);
}

// Whether `into` covers every digit position of `other`, so that other's digits can be added
// into it without a new top digit.
bool covers(uint32_t into, uint32_t other)
{
    const DigitView a = digit_view(into), b = digit_view(other);
    return a.exp > b.exp && a.low() <= b.low() && a.d.back() != base() - 1;
}

// Adds the digits of `other` into `into` in place; a carry out of into's top digit is an
// internal fault. Low zero digits the addition leaves are dropped, keeping the normal form.
uint32_t add_in_place(uint32_t into, uint32_t other, bool neg, const char *fault)
{
    const DigitView b = digit_view(other);
    const int64_t into_low = digit_view(into).low();
    const uint32_t n = dig_n(into);
    uint32_t *d = heap_at(dig_data(into));
    uint32_t carry = 0;
    size_t i = size_t(b.low() - into_low);
    for (size_t k = 0; k < b.d.size() || carry; ++k, ++i) {
        if (i >= n)
            post_mortem(fault);
        const uint32_t sum = d[i] + (k < b.d.size() ? b.d[k] : 0) + carry;
        carry = sum >= base();
        d[i] = carry ? sum - base() : sum;
    }
    const uint32_t zeros = uint32_t(std::find_if(d, d + n, [](uint32_t x) { return x != 0; }) - d);
    if (zeros > 0) {
        std::copy(d + zeros, d + n, d);
        cutheap(dig_data(into), n - zeros);
    }
    desc_at(into).w1 = pack16(neg ? 1 : 0, n - zeros);
    return keep(into);
}

} // namespace

uint32_t digit_add(uint32_t a, uint32_t b)
{
    const bool neg = dig_sign(a) != 0;
    if (is_zero(a))
        return is_zero(b) ? keep(red.heap.dig0) : with_sign(b, neg);
    if (is_zero(b))
        return keep(a);
    if (red.kept.digit_recycling == 1) {
        if (ref_count(a) == 1 && covers(a, b))
            return add_in_place(a, b, neg, "dig-add: uebertrag (1) !");
        if (ref_count(b) == 1 && covers(b, a))
            return add_in_place(b, a, neg, "dig-add: uebertrag (2) !");
    }
    uint64_t va, vb;
    if (digit_small_integer(a, &va) && digit_small_integer(b, &vb))
        return digit_make_integer(va + vb, neg);
    Scratch s = digit_mag_add(digit_view(a), digit_view(b), base());
    s.neg = neg;
    return digit_make(s);
}

uint32_t digit_sub(uint32_t a, uint32_t b)
{
    const bool a_zero = is_zero(a), b_zero = is_zero(b);
    if (a_zero && b_zero)
        return keep(red.heap.dig0);
    if (b_zero)
        return signed_copy(a, false);
    if (a_zero)
        return signed_copy(b, true);
    uint64_t small_a, small_b;
    if (digit_small_integer(a, &small_a) && digit_small_integer(b, &small_b)) {
        if (small_a == small_b)
            return keep(red.heap.dig0);
        return digit_make_integer(small_a > small_b ? small_a - small_b : small_b - small_a,
                                  small_a < small_b);
    }
    const DigitView va = digit_view(a), vb = digit_view(b);
    const int order = digit_mag_cmp(va, vb);
    if (order == 0)
        return keep(red.heap.dig0);
    Scratch s = order > 0 ? digit_mag_sub(va, vb, base()) : digit_mag_sub(vb, va, base());
    s.neg = order < 0;
    return digit_make(s);
}

namespace {

bool negative(uint32_t x) { return dig_sign(x) != 0 && !is_zero(x); }

} // namespace

uint32_t digit_signed_add(uint32_t a, uint32_t b)
{
    const bool na = negative(a), nb = negative(b);
    if (na == nb)
        return digit_add(a, b);
    return na ? digit_sub(b, a) : digit_sub(a, b);
}

uint32_t digit_signed_sub(uint32_t a, uint32_t b)
{
    const bool na = negative(a), nb = negative(b);
    if (na != nb)
        return digit_add(a, b);
    return na ? digit_sub(b, a) : digit_sub(a, b);
}

uint32_t digit_mul(uint32_t a, uint32_t b)
{
    if (is_zero(a) || is_zero(b))
        return keep(red.heap.dig0);
    const bool neg = (dig_sign(a) != 0) != (dig_sign(b) != 0);
    const uint32_t x = dig_n(b) > dig_n(a) ? b : a;
    const uint32_t y = x == a ? b : a;
    if (dig_n(y) == 1 && digit_view(y).d[0] == 1) {
        Scratch s = digit_scratch(x);
        s.exp += dig_exp(y);
        s.neg = neg;
        return digit_answer(x, s);
    }
    const uint32_t limit = red.kept.prec_mult > 0 ? uint32_t(red.kept.prec_mult) + 1 : 0;
    Scratch s = digit_mag_mul(digit_view(x), digit_view(y), base(), limit);
    s.neg = neg;
    return digit_make(s);
}

uint32_t digit_div(uint32_t a, uint32_t b)
{
    if (is_zero(b))
        return 0;
    if (is_zero(a))
        return keep(red.heap.dig0);
    const DigitView va = digit_view(a), vb = digit_view(b);
    Scratch q = digit_mag_div(va, vb, base(), digit_quotient_low(va, vb, base(), red.kept.prec));
    q.neg = va.neg != vb.neg;
    return digit_make(q);
}

// The integer quotient and the product that comes back from it are formed exactly, whatever
// the precision settings, so that the remainder is exact. Only an integer divided by one has
// the remainder zero without computing: a fraction keeps its fractional part (12.5 mod 1 = 0.5).
uint32_t digit_mod(uint32_t a, uint32_t b)
{
    if (is_zero(b))
        return 0;
    const DigitView va = digit_view(a), vb = digit_view(b);
    const bool integer = int64_t(va.d.size()) <= int64_t{va.exp} + 1;
    if (va.zero() || (integer && vb.d.size() == 1 && vb.d[0] == 1 && vb.exp == 0))
        return keep(red.heap.dig0);
    if (digit_mag_cmp(va, vb) < 0)
        return keep(a);
    const Scratch q = digit_mag_div(va, vb, base(), 0);
    if (q.too_long)
        return 0;
    const Scratch back = digit_mag_mul(q.view(), vb, base(), 0);
    Scratch r = digit_mag_sub(va, back.view(), base());
    r.neg = va.neg;
    return digit_make(r);
}

int digit_eq(uint32_t a, uint32_t b)
{
    if (a == b)
        return 1;
    const DigitView va = digit_view(a), vb = digit_view(b);
    return va.d.size() == vb.d.size() && va.exp == vb.exp && va.neg == vb.neg
        && std::equal(va.d.begin(), va.d.end(), vb.d.begin());
}

int digit_lt(uint32_t a, uint32_t b)
{
    if (dig_n(a) == 1 && dig_n(b) == 1 && dig_exp(a) == dig_exp(b)) {
        // One digit each at the same position, the common case of small integers.
        const int64_t da = heap_at(dig_data(a))[0], db = heap_at(dig_data(b))[0];
        return (dig_sign(a) != 0 ? -da : da) < (dig_sign(b) != 0 ? -db : db);
    }
    uint64_t small_a, small_b;
    if (digit_small_integer(a, &small_a) && digit_small_integer(b, &small_b)) {
        const int64_t sa = int64_t(small_a), sb = int64_t(small_b);
        return (dig_sign(a) != 0 ? -sa : sa) < (dig_sign(b) != 0 ? -sb : sb);
    }
    const DigitView va = digit_view(a), vb = digit_view(b);
    if (va.zero() || vb.zero())
        return va.zero() ? (!vb.zero() && !vb.neg) : va.neg;
    if (va.neg != vb.neg)
        return va.neg;
    const int order = digit_mag_cmp(va, vb);
    return va.neg ? order > 0 : order < 0;
}

int digit_le(uint32_t a, uint32_t b) { return !digit_lt(b, a); }
