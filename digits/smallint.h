// Small integers: nonzero and zero integers whose digits lie at positions 0 and 1 (below the
// base squared), read and made as machine words for the quick answers of the arithmetic and
// the comparisons. The reading is inline: it is the first thing every such answer does.
#pragma once
#include <cstdint>
#include "reduce/globals.h"
#include "reduce/words.h"

// The value of an integer whose digits lie at positions 0 and 1 (zero included; the sign of a
// zero means nothing), or false for any other number.
inline bool digit_small_value(uint32_t d, int64_t *value)
{
    const uint32_t n = dig_n(d);
    const int32_t exp = dig_exp(d);
    if (n - 1 > 1 || exp > 1 || exp + 1 < int32_t(n))
        return false;
    const uint32_t *digit = heap_at(dig_data(d));
    int64_t v = digit[0];
    if (exp == 1)
        v = n == 2 ? digit[1] * int64_t{red.kept.base} + v : v * red.kept.base;
    *value = dig_sign(d) != 0 ? -v : v;
    return true;
}

// The answer of value v to an operation on a and b, in normal form, when it comes at once:
// `red.heap.dig0` for zero, the cached number of v, an operand of one or two digits rewritten in place
// when only the caller holds it and recycling is on, or a new number from the heap's free
// lists. 0, with nothing changed, when v has more than two digits or none of these is at hand.
// Each answer carries a reference of its own; the operands keep theirs.
uint32_t digit_quick_number(int64_t v, uint32_t a, uint32_t b);
// The same for |v| below the base to the power 4, made the ordinary way when it does not come
// at once; 0 when the heap is exhausted.
uint32_t digit_small_number(int64_t v, uint32_t a, uint32_t b);
