// Dividing machine words by the base (or by another divisor fixed for a whole loop) without a
// 64-bit division instruction: the default base is a constant, which the compiler turns into a
// multiplication; any other divisor is multiplied by its reciprocal, then corrected.
#pragma once
#include <cstdint>

struct Base10000 {
    static constexpr uint32_t value = 10000;
    static uint64_t quotient(uint64_t t) { return t / value; }
};

struct AnyDivisor {
    uint32_t value;
    uint64_t inverse;   // floor((2^64 - 1) / value)

    explicit AnyDivisor(uint32_t v) : value(v), inverse(UINT64_MAX / v) {}
    // floor(t / value): the estimate from the reciprocal is at most two below it.
    uint64_t quotient(uint64_t t) const
    {
        uint64_t q = uint64_t((unsigned __int128){t} * inverse >> 64);
        while (t - q * value >= value)
            ++q;
        return q;
    }
};

// f(radix) with the radix type of base: the constant one for 10000.
template <class F> auto with_base(uint32_t base, F f)
{
    return base == Base10000::value ? f(Base10000{}) : f(AnyDivisor(base));
}
