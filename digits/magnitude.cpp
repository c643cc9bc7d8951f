// Exact addition, subtraction and comparison of digit vectors aligned by position. A position
// is the power of the base a digit stands for; digit i of a view sits at low() + i.
#include "digits/magnitude.h"
#include <algorithm>

namespace {

// Digit of v at position p, 0 outside its digits.
uint32_t digit_at(DigitView v, int64_t p)
{
    const int64_t i = p - v.low();
    return (i < 0 || i >= int64_t(v.d.size())) ? 0 : v.d[size_t(i)];
}

// The one position beyond the digit limit is let through because normalising may still strip a
// zero; digit_normalise makes the final check. Testing before the resize keeps far-apart exponents
// from demanding a huge vector.
bool span_too_long(int64_t lo, int64_t hi) { return hi - lo + 1 > DIGIT_MAX_DIGITS + 1; }

} // namespace

void digit_normalise(Scratch &s)
{
    while (!s.d.empty() && s.d.back() == 0) {
        s.d.pop_back();
        --s.exp;
    }
    // Dropping low zeros leaves exp alone, since it belongs to the top digit: in base 10000, { 0,
    // 1 } with exp 1 becomes { 1 } with exp 1.
    const auto first = std::find_if(s.d.begin(), s.d.end(), [](uint32_t x) { return x != 0; });
    s.d.erase(s.d.begin(), first);
    if (s.d.empty())
        s.exp = 0;
    s.too_long = s.too_long || int64_t(s.d.size()) > DIGIT_MAX_DIGITS;
}

Scratch digit_mag_add(DigitView a, DigitView b, uint32_t base)
{
    Scratch r;
    const int64_t lo = std::min(a.low(), b.low());
    const int64_t hi = std::max<int64_t>(a.exp, b.exp);
    if (span_too_long(lo, hi)) {
        r.too_long = true;
        return r;
    }
    r.d.resize(size_t(hi - lo + 2));
    uint32_t carry = 0;
    for (int64_t p = lo; p <= hi; ++p) {
        const uint32_t sum = digit_at(a, p) + digit_at(b, p) + carry;
        carry = sum >= base;
        r.d[size_t(p - lo)] = carry ? sum - base : sum;
    }
    // The carry gets its own position, hi + 1; when it is 0, digit_normalise strips it and exp
    // returns to hi.
    r.d.back() = carry;
    r.exp = hi + 1;
    digit_normalise(r);
    return r;
}

Scratch digit_mag_sub(DigitView a, DigitView b, uint32_t base)
{
    Scratch r;
    const int64_t lo = std::min(a.low(), b.low());
    const int64_t hi = a.exp;
    if (span_too_long(lo, hi)) {
        r.too_long = true;
        return r;
    }
    r.d.resize(size_t(hi - lo + 1));
    uint32_t borrow = 0;
    // With |a| >= |b| no borrow is left at the end. In base 10000, 1 - 0.0001 gives 9999 at
    // position -1 and 0 at position 0, normalised to { 9999 } with exp -1.
    for (int64_t p = lo; p <= hi; ++p) {
        const uint32_t take = digit_at(b, p) + borrow;
        const uint32_t have = digit_at(a, p);
        borrow = have < take;
        r.d[size_t(p - lo)] = borrow ? have + base - take : have - take;
    }
    r.exp = hi;
    digit_normalise(r);
    return r;
}

int digit_mag_cmp(DigitView a, DigitView b)
{
    // Zeros are settled first because their exp means nothing.
    if (a.zero() || b.zero())
        return int(!a.zero()) - int(!b.zero());
    if (a.exp != b.exp)
        return a.exp < b.exp ? -1 : 1;
    size_t i = a.d.size(), j = b.d.size();
    while (i > 0 && j > 0) {
        --i;
        --j;
        if (a.d[i] != b.d[j])
            return a.d[i] < b.d[j] ? -1 : 1;
    }
    // The common top digits are equal, so the operand with digits left is larger, its lowest digit
    // being nonzero: 12.5 { 5000, 12 } against 12 { 12 } answers 1.
    return i > 0 ? 1 : (j > 0 ? -1 : 0);
}
