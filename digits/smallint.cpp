// Small integers made as machine words: the answer of an integer value to an operation on two
// numbers, the cached descriptor of its value, or written into an operand only the caller
// holds or into a new descriptor and small block taken straight from the heap's free lists
// (and then cached when in range), or else made the ordinary way.
#include "digits/smallint.h"
#include "digits/number.h"
#include "reduce/heap.h"
#include "reduce/smallcache.h"

namespace {

// Writes magnitude m (below the base squared, not zero) with its sign into x, whose block
// holds two digits.
void store_small(uint32_t x, uint32_t m, bool neg)
{
    const uint32_t base = uint32_t(red.kept.base);
    const uint32_t low = m % base, high = m / base;
    uint32_t *digit = heap_at(dig_data(x));
    const uint32_t n = high != 0 && low != 0 ? 2 : 1;
    desc_at(x).w1 = pack16(neg ? 1 : 0, n);
    set_dig_exp(x, high != 0 ? 1 : 0);
    digit[0] = low != 0 ? low : high;
    digit[1] = n == 2 ? high : 0;
}

// Whether x may take the answer in place: a number of one or two digits (whose block always
// holds two) that only the caller holds.
bool small_reusable(uint32_t x)
{
    const uint32_t n = dig_n(x);
    return ref_count(x) == 1 && (n == 1 || n == 2);
}

// The descriptor the answer goes into, with the answer's reference: an operand only the
// caller holds, or a new one from the free lists; 0 when neither is at hand.
uint32_t small_answer_place(uint32_t a, uint32_t b)
{
    if (red.kept.digit_recycling == 1) {
        for (uint32_t x : {a, b}) {
            if (small_reusable(x)) {
                ref_inc(x);
                return x;
            }
        }
    }
    return new_desc_with_small_block(make_header(1, C_DIGIT, TY_DIGIT));
}

} // namespace

uint32_t digit_quick_number(int64_t v, uint32_t a, uint32_t b)
{
    if (v == 0) {
        ref_inc(red.heap.dig0);
        return red.heap.dig0;
    }
    const bool cached = small_cache_holds(v);
    if (cached) {
        if (const uint32_t d = small_cache_entry(v); d != 0) {
            ref_inc(d);
            return d;
        }
    }
    const bool neg = v < 0;
    const uint64_t m = uint64_t(neg ? -v : v);
    const uint64_t base = uint64_t(red.kept.base);
    // Below the base squared, at most 2^32: a 32-bit division is quicker than a 64-bit one.
    if (m >= base * base)
        return 0;
    const uint32_t x = small_answer_place(a, b);
    if (x == 0)
        return 0;
    store_small(x, uint32_t(m), neg);
    if (cached)
        small_cache_keep(v, x);
    return x;
}

uint32_t digit_small_number(int64_t v, uint32_t a, uint32_t b)
{
    if (const uint32_t x = digit_quick_number(v, a, b); x != 0)
        return x;
    const uint32_t x = digit_make_integer(uint64_t(v < 0 ? -v : v), v < 0);
    if (x != 0 && small_cache_holds(v))
        small_cache_keep(v, x);
    return x;
}
