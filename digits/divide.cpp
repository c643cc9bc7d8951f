// Division of digit vectors: the quotient is computed as the integer quotient of the two
// digit vectors, the dividend shifted so that its units digit is the lowest position kept.
// Long division normalises the divisor (top digit at least half the base) and estimates each
// quotient digit from two divisor digits, correcting it so that every digit is exact.
#include "digits/magnitude.h"
#include <algorithm>
#include "digits/radix.h"

namespace {

using Digits = std::vector<uint32_t>;

// q = u / v for a one-digit v, least significant first.
template <class Base> Digits divide_short(const Digits &u, uint32_t v, Base b)
{
    const uint64_t base = b.value;
    Digits q(u.size());
    uint64_t rem = 0;
    for (size_t k = u.size(); k-- > 0;) {
        const uint64_t cur = rem * base + u[k];
        q[k] = uint32_t(cur / v);
        rem = cur % v;
    }
    return q;
}

// u x f into a vector one digit longer.
template <class Base> Digits scale(std::span<const uint32_t> u, uint32_t f, Base b)
{
    const uint64_t base = b.value;
    Digits r(u.size() + 1);
    uint64_t carry = 0;
    for (size_t i = 0; i < u.size(); ++i) {
        const uint64_t t = uint64_t{u[i]} * f + carry;
        carry = b.quotient(t);
        r[i] = uint32_t(t - carry * base);
    }
    r.back() = uint32_t(carry);
    return r;
}

// Subtracts q x v from u at offset j (n + 1 digits of u); answers false when it went negative,
// in which case v has been added back once.
template <class Base> bool multiply_subtract(Digits &u, const Digits &v, size_t j, uint64_t q, Base b)
{
    const uint64_t base = b.value;
    const size_t n = v.size();
    uint64_t carry = 0;
    int64_t borrow = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t p = q * v[i] + carry;
        carry = b.quotient(p);
        int64_t t = int64_t{u[i + j]} - int64_t(p - carry * base) - borrow;
        borrow = t < 0;
        u[i + j] = uint32_t(t < 0 ? t + int64_t(base) : t);
    }
    const int64_t top = int64_t{u[j + n]} - int64_t(carry) - borrow;
    if (top >= 0) {
        u[j + n] = uint32_t(top);
        return true;
    }
    uint32_t add = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t s = u[i + j] + v[i] + add;
        add = s >= base;
        u[i + j] = add ? uint32_t(s - base) : s;
    }
    u[j + n] = uint32_t(top + add);
    return false;
}

// q = u / v for v of two or more digits (top digit not 0).
template <class Base> Digits divide_long(const Digits &dividend, std::span<const uint32_t> divisor, Base b)
{
    const uint64_t base = b.value;
    const size_t n = divisor.size();
    if (dividend.size() < n)
        return {};
    const uint32_t f = uint32_t(base / (divisor.back() + 1));
    Digits u = scale(dividend, f, b);
    Digits v = scale(divisor, f, b);
    v.pop_back();
    const size_t m = dividend.size() - n;
    Digits q(m + 1);
    const uint64_t vtop = v[n - 1], vnext = v[n - 2];
    for (size_t j = m + 1; j-- > 0;) {
        const uint64_t top2 = uint64_t{u[j + n]} * base + u[j + n - 1];
        uint64_t qhat = top2 / vtop, rhat = top2 % vtop;
        while (qhat >= base || qhat * vnext > rhat * base + u[j + n - 2]) {
            --qhat;
            rhat += vtop;
            if (rhat >= base)
                break;
        }
        if (!multiply_subtract(u, v, j, qhat, b))
            --qhat;
        q[j] = uint32_t(qhat);
    }
    return q;
}

template <class Base> Digits divide(const Digits &u, std::span<const uint32_t> v, Base b)
{
    return v.size() == 1 ? divide_short(u, v[0], b) : divide_long(u, v, b);
}

// Whether |a| x f needs a digit above a's top digit.
bool scaling_carries(DigitView a, uint32_t f, uint32_t base)
{
    uint64_t carry = 0;
    for (uint32_t digit : a.d)
        carry = (uint64_t{digit} * f + carry) / base;
    return carry != 0;
}

} // namespace

int64_t digit_quotient_low(DigitView a, DigitView b, uint32_t base, int32_t prec)
{
    int64_t top_a = a.exp;
    if (b.d.size() > 1) {
        const uint32_t f = base / (b.d.back() + 1);
        if (f > 1 && scaling_carries(a, f, base))
            ++top_a;
    }
    return std::min<int64_t>(0, top_a - b.exp) - prec;
}

Scratch digit_mag_div(DigitView a, DigitView b, uint32_t base, int64_t lowest)
{
    Scratch r;
    const int64_t most = int64_t{a.exp} - b.exp - lowest + 1;   // quotient digits at most
    if (a.zero() || most <= 0)
        return r;
    if (most > DIGIT_MAX_DIGITS + 1) {
        r.too_long = true;
        return r;
    }
    const int64_t shift = a.low() - b.low() - lowest;
    Digits u;
    if (shift >= 0) {
        u.assign(size_t(shift), 0);
        u.insert(u.end(), a.d.begin(), a.d.end());
    } else if (-shift < int64_t(a.d.size())) {
        u.assign(a.d.begin() + (-shift), a.d.end());
    }
    r.d = with_base(base, [&](auto radix) { return divide(u, b.d, radix); });
    r.exp = lowest + int64_t(r.d.size()) - 1;
    digit_normalise(r);
    return r;
}
