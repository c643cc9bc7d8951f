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

// Digits are added DIGIT_CARRY_BLOCK at a time without waiting for the carry of the digit
// before: each digit takes its own sum modulo the base and the carry the sum below it made; only
// a digit that lands on the base (the rare carry passed on through a digit of base - 1) is then
// mended in order. Subtraction alike, with borrows and a digit that lands below zero.
constexpr size_t DIGIT_CARRY_BLOCK = 64;

// dst[0 .. n) += src[0 .. m), m <= n, the carry running on through dst (which has room for it).
inline void digits_add_into(uint32_t *dst, size_t n, const uint32_t *src, size_t m, uint32_t base)
{
    uint32_t carry = 0;
    size_t i = 0;
    for (; i + DIGIT_CARRY_BLOCK <= m; i += DIGIT_CARRY_BLOCK) {
        uint32_t sum[DIGIT_CARRY_BLOCK];
        for (size_t k = 0; k < DIGIT_CARRY_BLOCK; ++k)
            sum[k] = dst[i + k] + src[i + k];
        uint32_t landed = 0;
        dst[i] = (sum[0] >= base ? sum[0] - base : sum[0]) + carry;
        landed |= dst[i] == base;
        for (size_t k = 1; k < DIGIT_CARRY_BLOCK; ++k) {
            dst[i + k] = (sum[k] >= base ? sum[k] - base : sum[k]) + (sum[k - 1] >= base);
            landed |= dst[i + k] == base;
        }
        carry = sum[DIGIT_CARRY_BLOCK - 1] >= base;
        for (size_t k = 0; landed && k < DIGIT_CARRY_BLOCK; ++k) {
            if (dst[i + k] == base) {
                dst[i + k] = 0;
                k + 1 < DIGIT_CARRY_BLOCK ? ++dst[i + k + 1] : carry = 1;
            }
        }
    }
    for (; i < m; ++i) {
        const uint32_t s = dst[i] + src[i] + carry;
        carry = s >= base;
        dst[i] = carry ? s - base : s;
    }
    for (; carry && i < n; ++i) {
        const uint32_t s = dst[i] + 1;
        carry = s >= base;
        dst[i] = carry ? 0 : s;
    }
}

// dst[0 .. n) -= src[0 .. m), m <= n, dst not below src.
inline void digits_subtract_from(uint32_t *dst, size_t n, const uint32_t *src, size_t m, uint32_t base)
{
    uint32_t borrow = 0;
    size_t i = 0;
    for (; i + DIGIT_CARRY_BLOCK <= m; i += DIGIT_CARRY_BLOCK) {
        uint32_t below[DIGIT_CARRY_BLOCK];   // 1 where the digit's difference is below zero
        for (size_t k = 0; k < DIGIT_CARRY_BLOCK; ++k) {
            below[k] = dst[i + k] < src[i + k];
            dst[i + k] = dst[i + k] - src[i + k] + (below[k] ? base : 0);
        }
        uint32_t landed = 0;
        dst[i] -= borrow;
        landed |= dst[i] == UINT32_MAX;
        for (size_t k = 1; k < DIGIT_CARRY_BLOCK; ++k) {
            dst[i + k] -= below[k - 1];
            landed |= dst[i + k] == UINT32_MAX;
        }
        borrow = below[DIGIT_CARRY_BLOCK - 1];
        for (size_t k = 0; landed && k < DIGIT_CARRY_BLOCK; ++k) {
            if (dst[i + k] == UINT32_MAX) {
                dst[i + k] = base - 1;
                k + 1 < DIGIT_CARRY_BLOCK ? --dst[i + k + 1] : borrow = 1;
            }
        }
    }
    for (; i < m; ++i) {
        const uint32_t take = src[i] + borrow;
        borrow = dst[i] < take;
        dst[i] = borrow ? dst[i] + base - take : dst[i] - take;
    }
    for (; borrow && i < n; ++i) {
        borrow = dst[i] == 0;
        dst[i] = borrow ? base - 1 : dst[i] - 1;
    }
}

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
