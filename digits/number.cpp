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

DigitView digit_view(uint32_t x)
{
    const uint32_t n = dig_n(x);
    const uint32_t *d = n ? heap_at(dig_data(x)) : nullptr;
    return {std::span<const uint32_t>(d, n), dig_exp(x), dig_sign(x) != 0};
}

bool digit_reusable(uint32_t x) { return _digit_recycling == 1 && ref_count(x) == 1; }

uint32_t digit_make(const Scratch &s)
{
    if (s.d.empty() && !s.too_long) {
        ref_inc(_dig0);
        return _dig0;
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
