// Small integers (digits at positions 0 and 1 only) as machine words: their value, and their
// signed sum and difference. A sum of one digit is written into a one-digit operand that only
// the caller holds (the block already fits it); any other sum is a new number.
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
    const uint64_t m = uint64_t(r < 0 ? -r : r);
    // Tested inline: a call per operand cost more than the reuse saved.
    if (m < uint64_t(_base) && _digit_recycling == 1) {
        for (uint32_t x : {a, b}) {
            if (ref_count(x) == 1 && dig_n(x) == 1) {
                desc_at(x).w1 = pack16(r < 0 ? 1 : 0, 1);
                set_dig_exp(x, 0);
                heap_at(dig_data(x))[0] = uint32_t(m);
                ref_inc(x);
                return x;
            }
        }
    }
    return digit_make_integer(m, r < 0);
}
