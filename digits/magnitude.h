// Digit vectors without descriptors: the scratch number that every digit operation computes
// into before its result is copied into the heap, and the exact arithmetic on such vectors.
// Nothing here allocates in the reduction unit's heap, so operand digits read through a view
// stay valid for the whole computation (only an allocation can move a heap block).
#pragma once
#include <cstdint>
#include <span>
#include <vector>

// The most digits a number holds (its digit count is a 16-bit field).
constexpr int64_t DIGIT_MAX_DIGITS = 65535;

// A digit vector read in place: least significant digit first, exp = position of the top digit.
struct DigitView {
    std::span<const uint32_t> d;    // the digits, least significant first
    int32_t exp = 0;                // power of the base that d.back() stands for
    bool neg = false;               // sign of the number

    int64_t low() const { return int64_t{exp} - int64_t(d.size()) + 1; }   // lowest position
    bool zero() const { return d.empty() || d[0] == 0; }
};

// A number under construction: the same shape with digits of its own.
struct Scratch {
    std::vector<uint32_t> d;        // least significant first; empty means zero
    int64_t exp = 0;                // position of the top digit (wide until it is checked)
    bool neg = false;
    bool too_long = false;          // the exact result has more digits than a number can hold

    DigitView view() const { return {d, int32_t(exp), neg}; }
};

// Removes top zero digits (lowering exp) and low zero digits; a number of no digits is zero.
void digit_normalise(Scratch &s);

// Exact |a| + |b| and |a| - |b| (requires |a| >= |b|), normalised, sign cleared.
Scratch digit_mag_add(DigitView a, DigitView b, uint32_t base);
Scratch digit_mag_sub(DigitView a, DigitView b, uint32_t base);

// -1, 0 or 1 as |a| is below, equal to or above |b|.
int digit_mag_cmp(DigitView a, DigitView b);

// |x| x |y|; limit = number of top digits kept (0: exact). Only the partial products that can
// reach the kept digits are formed, so the last kept digit may miss a carry from below.
Scratch digit_mag_mul(DigitView x, DigitView y, uint32_t base, uint32_t limit);

// |a| / |b| truncated toward zero at position lowest; b must not be zero.
Scratch digit_mag_div(DigitView a, DigitView b, uint32_t base, int64_t lowest);

// The position below which digit_div cuts its quotient: the operands' exponent difference
// (after the divisor's top digit has been scaled up, which may lift a's exponent) capped at
// the units position, less prec base digits.
int64_t digit_quotient_low(DigitView a, DigitView b, uint32_t base, int32_t prec);
