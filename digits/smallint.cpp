// Small integers (digits at positions 0 and 1 only) as machine words: their value, and their
// signed sum and difference. A sum is written into an operand that only the caller holds when
// its block is big enough, instead of into a new descriptor.
#include "digits/digits.h"
#include "digits/number.h"
#include "reduce/globals.h"
#include "reduce/heap.h"

bool digit_small_value(uint32_t d, int64_t *value)
{
    const uint32_t n = dig_n(d);
    const int32_t exp = dig_exp(d);
    if (n == 0 || n > 2 || exp > 1 || exp + 1 < int32_t(n))
        return false;
    const uint32_t *digit = heap_at(dig_data(d));
    const int64_t base = _base;
    int64_t v = n == 2 ? digit[1] * base + digit[0] : digit[0];
    if (exp == 1 && n == 1)
        v *= base;
    *value = dig_sign(d) != 0 ? -v : v;
    return true;
}

namespace {

// The nonzero integer r as a digit number, written into a or b when one of them is reusable
// and its block holds the digits, else new; 0 when the heap is exhausted.
uint32_t integer_into(int64_t r, uint32_t a, uint32_t b)
{
    const uint64_t base = uint64_t(_base);
    const uint64_t magnitude = r < 0 ? uint64_t(-r) : uint64_t(r);
    // magnitude < 2 * base^2: the top digit is at most position 2.
    uint32_t digit[3] = {uint32_t(magnitude), 0, 0};
    uint32_t top = 1;
    if (magnitude >= base) {
        const uint64_t high = magnitude / base;
        digit[0] = uint32_t(magnitude - high * base);
        digit[1] = uint32_t(high);
        top = 2;
        if (high >= base) {
            digit[1] = uint32_t(high - base);
            digit[2] = 1;
            top = 3;
        }
    }
    uint32_t low = 0;
    while (digit[low] == 0)
        ++low;
    const uint32_t n = top - low;
    uint32_t into;
    if (digit_reusable(a) && heap_capacity(dig_data(a)) >= n)
        into = a;
    else if (digit_reusable(b) && heap_capacity(dig_data(b)) >= n)
        into = b;
    else
        return digit_make_integer(magnitude, r < 0);
    desc_at(into).w1 = pack16(r < 0 ? 1 : 0, n);
    set_dig_exp(into, int32_t(top) - 1);
    uint32_t *data = heap_at(dig_data(into));
    for (uint32_t k = 0; k < n; ++k)
        data[k] = digit[low + k];
    cutheap(dig_data(into), n);
    ref_inc(into);
    return into;
}

} // namespace

uint32_t digit_small_sum(uint32_t a, uint32_t b, bool subtract)
{
    int64_t va, vb;
    // A zero operand goes the general way, which answers the other operand itself.
    if (!digit_small_value(a, &va) || !digit_small_value(b, &vb) || va == 0 || vb == 0)
        return 0;
    const int64_t r = subtract ? va - vb : va + vb;
    if (r == 0) {
        ref_inc(_dig0);
        return _dig0;
    }
    return integer_into(r, a, b);
}
