// Building and reading digit descriptors. A result is computed into a scratch number first and
// copied into the heap afterwards, so an allocation (which may compact the heap and move the
// operands' digit blocks) never happens while operand digits are being read.
#include "digits/number.h"
#include <algorithm>
#include <limits>
#include "reduce/globals.h"
#include "reduce/heap.h"

namespace {

bool holdable(const Scratch &s)
{
    return !s.too_long && s.exp >= std::numeric_limits<int32_t>::min()
        && s.exp <= std::numeric_limits<int32_t>::max();
}

// Writes s's sign, count, exponent and digits into x, whose block holds at least s.d.size().
void store(uint32_t x, const Scratch &s)
{
    const uint32_t n = uint32_t(s.d.size());
    desc_at(x).w1 = pack16(s.neg ? 1 : 0, n);
    set_dig_exp(x, int32_t(s.exp));
    std::copy(s.d.begin(), s.d.end(), heap_at(dig_data(x)));
}

} // namespace

bool digit_reusable(uint32_t x) { return red.kept.digit_recycling == 1 && ref_count(x) == 1; }

uint32_t digit_make(const Scratch &s)
{
    if (s.d.empty() && !s.too_long) {
        ref_inc(red.heap.dig0);
        return red.heap.dig0;
    }
    if (!holdable(s))
        return 0;
    const uint32_t x = new_desc_with(make_header(1, C_DIGIT, TY_DIGIT));
    if (x == 0)
        return 0;
    if (!newheap(uint32_t(s.d.size()), &dig_data(x))) {
        ref_release(x);
        return 0;
    }
    store(x, s);
    return x;
}

bool digit_small_integer(uint32_t x, uint64_t *value)
{
    const DigitView v = digit_view(x);
    const uint32_t base = uint32_t(red.kept.base);
    if (base > DIGIT_SMALL_BASE || v.exp > DIGIT_SMALL_TOP || v.low() < 0)
        return false;
    uint64_t r = 0;
    for (size_t i = v.d.size(); i > 0; --i)
        r = r * base + v.d[i - 1];
    for (int64_t p = v.low(); p > 0; --p)
        r *= base;
    *value = r;
    return true;
}

uint32_t digit_make_integer(uint64_t value, bool neg)
{
    const uint32_t base = uint32_t(red.kept.base);
    uint32_t digits[4];
    uint32_t top = 0;
    if (value <= UINT32_MAX) {
        // A 32-bit division is several times quicker than a 64-bit one.
        for (uint32_t v = uint32_t(value); v != 0; v /= base)
            digits[top++] = v % base;
    } else {
        for (; value != 0; value /= base)
            digits[top++] = uint32_t(value % base);
    }
    uint32_t low = 0;
    while (digits[low] == 0)
        ++low;
    const uint32_t n = top - low;
    const uint32_t x = new_desc_with(make_header(1, C_DIGIT, TY_DIGIT));
    if (x == 0)
        return 0;
    if (!newheap(n, &dig_data(x))) {
        ref_release(x);
        return 0;
    }
    desc_at(x).w1 = pack16(neg ? 1 : 0, n);
    set_dig_exp(x, int32_t(top) - 1);
    std::copy(digits + low, digits + top, heap_at(dig_data(x)));
    return x;
}

uint32_t digit_answer(uint32_t x, const Scratch &s)
{
    if (s.d.empty() || !holdable(s) || !digit_reusable(x) || dig_n(x) == 0
        || heap_capacity(dig_data(x)) < s.d.size())
        return digit_make(s);
    store(x, s);
    cutheap(dig_data(x), uint32_t(s.d.size()));
    ref_inc(x);
    return x;
}

Scratch digit_scratch(uint32_t x)
{
    const DigitView v = digit_view(x);
    Scratch s;
    s.d.assign(v.d.begin(), v.d.end());
    s.exp = v.exp;
    s.neg = v.neg;
    return s;
}
