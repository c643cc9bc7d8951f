// Digit descriptors seen from inside the digit package: reading one as a view of its heap
// digits, building one from a scratch number, and reusing an operand in place. A view's
// digits move when the heap is compacted, so views are taken after the last allocation.
#pragma once
#include <cstdint>
#include "digits/magnitude.h"
#include "reduce/words.h"

// The digits of descriptor x, valid until the next heap allocation.
inline DigitView digit_view(uint32_t x)
{
    const uint32_t n = dig_n(x);
    const uint32_t *d = n ? heap_at(dig_data(x)) : nullptr;
    return {std::span<const uint32_t>(d, n), dig_exp(x), dig_sign(x) != 0};
}

// Integers whose digits lie at positions 0 to DIGIT_SMALL_TOP, in a base up to DIGIT_SMALL_BASE
// (the common case), are added and subtracted as machine words, without a scratch number.
constexpr uint32_t DIGIT_SMALL_BASE = 65536;
constexpr int32_t DIGIT_SMALL_TOP = 2;   // the highest position a small integer's digits reach
// Whether x is such an integer (zero included); its value in *value.
bool digit_small_integer(uint32_t x, uint64_t *value);
// A new number of the nonzero integer value (below the base to the power 4), normalised as
// digit_make builds it; 0 when the heap is exhausted.
uint32_t digit_make_integer(uint64_t value, bool neg);

// Whether operand x may be changed in place: recycling is on and only the caller holds it.
bool digit_reusable(uint32_t x);

// A new digit number of s (with s.neg), `red.heap.dig0` (reference taken) for zero, 0 when the heap is
// exhausted or s cannot be held (too many digits, exponent beyond 32 bits).
uint32_t digit_make(const Scratch &s);

// Like digit_make, but overwrites x and answers it with one more reference when x is reusable
// and its block holds the result's digits.
uint32_t digit_answer(uint32_t x, const Scratch &s);

// A scratch copy of x's digits (sign and exponent included).
Scratch digit_scratch(uint32_t x);
