// The digit temporaries of the transcendental functions and their signed arithmetic, the working
// precision, the frame every computation saves and restores, and the stopping rule of the series.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include "digits/digits.h"
#include "digits/number.h"
#include "digits/trans.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"

// Num owns one counted reference to a heap digit number, and the series do their arithmetic
// through it. The operators hand descriptors to the digit routines and wrap the answer, so a 0 for
// want of heap ends the request in the constructor. The exact operations work on a DigitView and a
// Scratch, outside the working precision. A TransFrame has to exist before set_working_precision
// is called, because its destructor brings the caller's settings back.
void trans_out_of_space() { post_mortem("rbibfunc : Heap out of space"); }

Num::Num(uint32_t d) : d_(d)
{
    if (d == 0)
        trans_out_of_space();
}

Num Num::shared(uint32_t d)
{
    ref_inc(d);
    return Num(d);
}

Num::Num(const Num &other) : d_(other.d_)
{
    if (d_ != 0)
        ref_inc(d_);
}

Num::Num(Num &&other) noexcept : d_(std::exchange(other.d_, 0)) {}

// The operand comes by value, so it holds its own reference before the swap; the old number is
// released when other goes, which also covers self-assignment.
Num &Num::operator=(Num other) noexcept
{
    std::swap(d_, other.d_);
    return *this;
}

Num::~Num()
{
    if (d_ != 0)
        ref_release(d_);
}

uint32_t Num::take() { return std::exchange(d_, 0); }

bool is_zero(const Num &a) { return digit_view(a.get()).zero(); }
// A zero can carry a sign, so the sign counts for nonzero numbers only.
bool is_negative(const Num &a) { return !is_zero(a) && dig_sign(a.get()) != 0; }

Num operator+(const Num &a, const Num &b) { return Num(digit_signed_add(a.get(), b.get())); }
Num operator-(const Num &a, const Num &b) { return Num(digit_signed_sub(a.get(), b.get())); }
Num operator-(const Num &a) { return Num(digit_neg(a.get())); }
Num operator*(const Num &a, const Num &b) { return Num(digit_mul(a.get(), b.get())); }

// Every divisor here is a constant or a value known not to be zero; a null quotient is a
// heap shortage.
Num operator/(const Num &a, const Num &b) { return Num(digit_div(a.get(), b.get())); }

bool operator<(const Num &a, const Num &b) { return digit_lt(a.get(), b.get()) != 0; }

Num integer(int64_t v)
{
    Scratch s;
    s.neg = v < 0;
    const uint64_t base = uint64_t(red.kept.base);
    // Digits are stored lowest first: 123456789 in base 10000 gives 6789, 2345, 1 and exponent 2.
    // Negating as unsigned also covers the smallest int64_t, which has no positive counterpart.
    for (uint64_t rest = v < 0 ? 0 - uint64_t(v) : uint64_t(v); rest != 0; rest /= base)
        s.d.push_back(uint32_t(rest % base));
    s.exp = int64_t(s.d.size()) - 1;
    digit_normalise(s);
    return Num(digit_make(s));
}

Num decimal(const char *text, int32_t e10)
{
    const uint32_t d = sts_dec(text, e10);
    ref_dec(d);
    --red.heap.stdesccnt;
    return Num(d);
}

Num exact_sum(const Num &a, const Num &b)
{
    return Num(digit_make(digit_mag_add(digit_view(a.get()), digit_view(b.get()), uint32_t(red.kept.base))));
}

Num exact_half(const Num &a)
{
    static const uint32_t two = 2;
    const DigitView v = digit_view(a.get());
    // The quotient runs one position below a's last digit, enough for a half in an even base: 3 in
    // base 10000 becomes 1 and 5000.
    Scratch s = digit_mag_div(v, DigitView{std::span<const uint32_t>(&two, 1), 0, false},
                              uint32_t(red.kept.base), v.low() - 1);
    s.neg = v.neg;
    return Num(digit_make(s));
}

Num cut(const Num &a, int32_t digits)
{
    const DigitView v = digit_view(a.get());
    Scratch s;
    // The top digits stand at the end of the vector, so the exponent, which belongs to the top
    // digit, stays as it was.
    s.d.assign(v.d.end() - std::clamp<int64_t>(digits, 1, int64_t(v.d.size())), v.d.end());
    s.exp = v.exp;
    s.neg = v.neg;
    digit_normalise(s);
    return Num(digit_make(s));
}

bool to_int64(const Num &a, int64_t *v)
{
    const DigitView d = digit_view(a.get());
    if (d.zero()) {
        *v = 0;
        return true;
    }
    if (d.low() < 0)
        return false;
    constexpr int64_t limit = int64_t{1} << 62;
    int64_t value = 0;
    for (int64_t p = d.exp; p >= 0; --p) {
        const int64_t i = p - d.low();
        const int64_t digit = i >= 0 ? int64_t{d.d[size_t(i)]} : 0;
        // Tested before multiplying, so value never passes 2^62 and a huge exponent leaves the
        // loop early; *v is then left unset.
        if (value > (limit - digit) / red.kept.base)
            return false;
        value = value * red.kept.base + digit;
    }
    *v = d.neg ? -value : value;
    return true;
}

int64_t decimal_exponent(const Num &a)
{
    const DigitView d = digit_view(a.get());
    if (d.zero())
        return 0;
    // In base 10000, top digit 25 at exponent 1 gives floor(4 + 1.39) = 5, as 250000 needs.
    return int64_t(std::floor(double(d.exp) * std::log10(double(red.kept.base)) + std::log10(double(d.d.back()))));
}

// A product cut to red.kept.prec_mult + 1 digits forms no partial product below them, so its last
// digit misses their carries; one more base digit keeps every digit of red.kept.prec right.
int32_t places(int64_t decimals) { return int32_t(std::clamp(decimals, -MAX_PLACES, MAX_PLACES)); }

void set_working_precision(int64_t decimals)
{
    red.kept.prec = digit_precision(std::max(places(decimals), 1), red.kept.base);
    red.kept.prec_mult = red.kept.prec + 1;
}

TransFrame::TransFrame() : prec(red.kept.prec), prec_mult(red.kept.prec_mult), recycling(red.kept.digit_recycling)
{
    // With recycling on, an operand with a single reference may be overwritten by the answer,
    // though a Num still names it and uses it again.
    red.kept.digit_recycling = 0;
}

TransFrame::~TransFrame()
{
    red.kept.prec = prec;
    red.kept.prec_mult = prec_mult;
    red.kept.digit_recycling = recycling;
}

bool converged(const Num &t, const Num &s, const Num &tolerance)
{
    const DigitView vt = digit_view(t.get());
    // A zero term stops the series whatever the tolerance.
    if (vt.zero())
        return true;
    const Scratch bound = digit_mag_mul(digit_view(s.get()), digit_view(tolerance.get()),
                                        uint32_t(red.kept.base), 0);
    return digit_mag_cmp(vt, bound.view()) < 0;
}

void trans_step() { red_poll_interrupt_key(); }
