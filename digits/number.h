// Digit descriptors seen from inside the digit package: reading one as a view of its heap
// digits, building one from a scratch number, and reusing an operand in place. A view's
// digits move when the heap is compacted, so views are taken after the last allocation.
#pragma once
#include <cstdint>
#include "digits/magnitude.h"

// The digits of descriptor x, valid until the next heap allocation.
DigitView digit_view(uint32_t x);

// Whether operand x may be changed in place: recycling is on and only the caller holds it.
bool digit_reusable(uint32_t x);

// A new digit number of s (with s.neg), `_dig0` (reference taken) for zero, 0 when the heap is
// exhausted or s cannot be held (too many digits, exponent beyond 32 bits).
uint32_t digit_make(const Scratch &s);

// Like digit_make, but overwrites x and answers it with one more reference when x is reusable
// and its block holds the result's digits.
uint32_t digit_answer(uint32_t x, const Scratch &s);

// A scratch copy of x's digits (sign and exponent included).
Scratch digit_scratch(uint32_t x);
