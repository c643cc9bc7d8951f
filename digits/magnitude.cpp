// Exact addition, subtraction and comparison of digit vectors aligned by position. A position
// is the power of the base a digit stands for; digit i of a view sits at low() + i.
#include "digits/magnitude.h"
#include <algorithm>

namespace {

// The one position beyond the digit limit is let through because normalising may still strip a
// zero; digit_normalise makes the final check. Testing before the resize keeps far-apart exponents
// from demanding a huge vector.
bool span_too_long(int64_t lo, int64_t hi) { return hi - lo + 1 > DIGIT_MAX_DIGITS + 1; }

// r.d = the digits of v at positions lo and up, `size` digits, zeros outside v.
void place(Scratch &r, DigitView v, int64_t lo, size_t size)
{
    r.d.reserve(size);
    r.d.assign(size_t(v.low() - lo), 0);
    r.d.insert(r.d.end(), v.d.begin(), v.d.end());
    r.d.resize(size);
}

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

// The longer operand is placed, the other added into it, its carry running on to the new top.
Scratch digit_mag_add(DigitView a, DigitView b, uint32_t base)
{
    Scratch r;
    const int64_t lo = std::min(a.low(), b.low());
    const int64_t hi = std::max<int64_t>(a.exp, b.exp);
    if (span_too_long(lo, hi)) {
        r.too_long = true;
        return r;
    }
    if (b.d.size() > a.d.size())
        std::swap(a, b);
    place(r, a, lo, size_t(hi - lo + 2));
    digits_add_into(r.d.data() + (b.low() - lo), r.d.size() - size_t(b.low() - lo), b.d.data(), b.d.size(), base);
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
    place(r, a, lo, size_t(hi - lo + 1));
    digits_subtract_from(r.d.data() + (b.low() - lo), r.d.size() - size_t(b.low() - lo), b.d.data(), b.d.size(),
                         base);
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
