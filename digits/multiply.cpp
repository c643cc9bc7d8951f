// Multiplication of digit vectors with an optional limit on the digits kept: Karatsuba's method
// for exact products above a threshold, columns below it and for cut products, which form only
// the partial products reaching the kept digits in 64-bit column sums carried once at the end
// (the digits carrying after each product would give; 65535 products of two 16-bit digits stay
// far below 2^64). A one-digit factor scales the other in one pass.
#include "digits/magnitude.h"
#include <algorithm>
#include "digits/radix.h"
#include "digits/trans.h"
#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace {

using Digits = std::vector<uint32_t>;

// Below this many digits in the shorter factor the columns are quicker than Karatsuba's three
// half-size products (measured in base 10000 with the digit benchmarks).
constexpr size_t KARATSUBA_THRESHOLD = 256;

// Lowest result index whose partial products are formed when limit digits are kept
// (x has nx digits, y has ny <= nx); 0 forms them all.
int64_t first_formed_index(int64_t nx, int64_t ny, int64_t limit)
{
    if (limit == 0)
        return 0;
    int64_t first;
    if (limit > ny)
        first = (nx - limit) + (ny - 1);
    else if (ny < nx)
        first = (nx - 1 - ny) + (ny - 1);
    else
        first = ny - 1;
    return std::max<int64_t>(first, 0);
}

// Bases up to NARROW_BASE have digits of 14 bits whose products, 16 at a time, sum below 2^31:
// their columns are formed from 16-bit copies of the digits, which the vector unit multiplies
// eight at a time, adding pairs of products. Other bases form them from the 32-bit digits.
constexpr uint32_t NARROW_BASE = 11586;

uint64_t dot_product(const int16_t *xs, const int16_t *ys, int64_t count)
{
    uint64_t s = 0;
    int64_t i = 0;
#ifdef __x86_64__
    // Each of the four 32-bit sums takes two products per step, sixteen per block at most.
    const __m128i zero = _mm_setzero_si128();
    __m128i wide = zero;
    while (i + 8 <= count) {
        __m128i block = zero;
        for (const int64_t end = std::min(count, i + 64); i + 8 <= end; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(xs + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(ys + i));
            block = _mm_add_epi32(block, _mm_madd_epi16(a, b));
        }
        wide = _mm_add_epi64(wide, _mm_unpacklo_epi32(block, zero));
        wide = _mm_add_epi64(wide, _mm_unpackhi_epi32(block, zero));
    }
    s = uint64_t(_mm_cvtsi128_si64(wide)) + uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(wide, wide)));
#endif
    for (; i < count; ++i)
        s += uint32_t(int32_t{xs[i]} * ys[i]);
    return s;
}

uint64_t dot_product(const uint32_t *xs, const uint32_t *ys, int64_t count)
{
    uint64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int64_t i = 0;
    for (; i + 4 <= count; i += 4) {
        s0 += uint64_t{xs[i]} * ys[i];
        s1 += uint64_t{xs[i + 1]} * ys[i + 1];
        s2 += uint64_t{xs[i + 2]} * ys[i + 2];
        s3 += uint64_t{xs[i + 3]} * ys[i + 3];
    }
    for (; i < count; ++i)
        s0 += uint64_t{xs[i]} * ys[i];
    return s0 + s1 + s2 + s3;
}

// Column k sums x[i] x y[k - i]; with y reversed both run forward, so each column is a dot
// product kept in registers.
template <class D, class Dot>
void columns_of(const D *x, int64_t nx, const D *reversed, int64_t ny, int64_t first, Dot dot, uint64_t *columns)
{
    for (int64_t k = first; k < nx + ny - 1; ++k) {
        if ((k & 1023) == 0)
            trans_step();  // a product of long numbers takes seconds: the interrupt key stops it
        const int64_t i0 = std::max<int64_t>(0, k - ny + 1), i1 = std::min<int64_t>(nx - 1, k);
        columns[k - first] = dot(x + i0, reversed + (i0 + ny - 1 - k), i1 - i0 + 1);
    }
    columns[nx + ny - 1 - first] = 0;
}

#ifdef __x86_64__
// The same with 256-bit vectors, sixteen products per step, on processors that have them.
__attribute__((target("avx2"))) uint64_t dot_product_avx2(const int16_t *xs, const int16_t *ys, int64_t count)
{
    const __m256i zero = _mm256_setzero_si256();
    __m256i wide = zero;
    int64_t i = 0;
    while (i + 16 <= count) {
        __m256i block = zero;
        for (const int64_t end = std::min(count, i + 128); i + 16 <= end; i += 16) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(xs + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(ys + i));
            block = _mm256_add_epi32(block, _mm256_madd_epi16(a, b));
        }
        wide = _mm256_add_epi64(wide, _mm256_unpacklo_epi32(block, zero));
        wide = _mm256_add_epi64(wide, _mm256_unpackhi_epi32(block, zero));
    }
    alignas(32) uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i *>(lanes), wide);
    uint64_t s = lanes[0] + lanes[1] + lanes[2] + lanes[3];
    for (; i < count; ++i)
        s += uint32_t(int32_t{xs[i]} * ys[i]);
    return s;
}
#endif

using NarrowDot = uint64_t (*)(const int16_t *, const int16_t *, int64_t);

// The dot product of 16-bit digits the processor runs quickest, chosen once.
NarrowDot narrow_dot()
{
#ifdef __x86_64__
    static const NarrowDot chosen = __builtin_cpu_supports("avx2") ? dot_product_avx2 : NarrowDot(dot_product);
    return chosen;
#else
    return dot_product;
#endif
}

// The column sums of x times y from column `first` on (ny <= nx), into columns[k - first].
void column_sums(const uint32_t *x, int64_t nx, const uint32_t *y, int64_t ny, int64_t first, uint32_t base,
                 uint64_t *columns)
{
    if (base <= NARROW_BASE) {
        const std::vector<int16_t> narrow(x, x + nx), reversed(std::reverse_iterator(y + ny), std::reverse_iterator(y));
        columns_of(narrow.data(), nx, reversed.data(), ny, first, narrow_dot(), columns);
    } else {
        const Digits reversed(std::reverse_iterator(y + ny), std::reverse_iterator(y));
        columns_of(x, nx, reversed.data(), ny, first,
                   static_cast<uint64_t (*)(const uint32_t *, const uint32_t *, int64_t)>(dot_product), columns);
    }
}

// The column sums carried into digits: out[k] for every column.
template <class Radix> void carry_columns(const uint64_t *columns, size_t n, uint32_t *out, Radix radix)
{
    uint64_t carry = 0;
    for (size_t k = 0; k < n; ++k) {
        const uint64_t t = columns[k] + carry;
        carry = radix.quotient(t);
        out[k] = uint32_t(t - carry * radix.value);
    }
}

// out[0 .. nx] = x times the digit f. A digit product is below 2^32 and is split into its own
// carry and digit apart from the running carry, so that only an addition and a comparison wait
// for the digit before.
template <class Radix> void scale_into(const uint32_t *x, size_t nx, uint32_t f, uint32_t *out, Radix radix)
{
    const uint32_t base = radix.value;
    uint32_t carry = 0;
    for (size_t i = 0; i < nx; ++i) {
        const uint32_t p = x[i] * f;
        const uint32_t high = uint32_t(radix.quotient(p));
        const uint32_t sum = p - high * base + carry;
        const bool over = sum >= base;
        out[i] = over ? sum - base : sum;
        carry = high + over;
    }
    out[nx] = carry;
}

// The same in base 10000, two digits at a time as one digit of 10^8: half the carries to wait for.
void scale_into(const uint32_t *x, size_t nx, uint32_t f, uint32_t *out, Base10000)
{
    constexpr uint64_t b = Base10000::value, pair = b * b;
    uint64_t carry = 0;
    size_t i = 0;
    for (; i + 2 <= nx; i += 2) {
        const uint64_t t = (x[i] + x[i + 1] * b) * f + carry;
        carry = t / pair;
        const uint32_t digits = uint32_t(t - carry * pair);
        out[i] = digits % b;
        out[i + 1] = digits / b;
    }
    for (; i < nx; ++i) {
        const uint64_t t = uint64_t{x[i]} * f + carry;
        carry = t / b;
        out[i] = uint32_t(t - carry * b);
    }
    out[nx] = uint32_t(carry);
}

// out[0 .. nx + ny) = x times y, every digit, nx >= ny >= 1.
template <class Radix> void multiply_exact(const uint32_t *x, size_t nx, const uint32_t *y, size_t ny, uint32_t *out, Radix radix)
{
    if (ny == 1) {
        scale_into(x, nx, y[0], out, radix);
        return;
    }
    if (ny < KARATSUBA_THRESHOLD) {
        std::vector<uint64_t> columns(nx + ny);
        column_sums(x, int64_t(nx), y, int64_t(ny), 0, radix.value, columns.data());
        carry_columns(columns.data(), columns.size(), out, radix);
        return;
    }
    const size_t half = (nx + 1) / 2;
    if (ny <= half) {
        // A short y: x is taken in pieces of ny digits, each product added into place.
        std::fill(out, out + nx + ny, 0);
        Digits piece(2 * ny);
        for (size_t at = 0; at < nx; at += ny) {
            const size_t n = std::min(ny, nx - at);
            n >= ny ? multiply_exact(x + at, n, y, ny, piece.data(), radix)
                    : multiply_exact(y, ny, x + at, n, piece.data(), radix);
            digits_add_into(out + at, nx + ny - at, piece.data(), n + ny, radix.value);
        }
        return;
    }
    // x = x1 B^half + x0, y = y1 B^half + y0:
    // x y = x1 y1 B^2half + ((x0 + x1)(y0 + y1) - x0 y0 - x1 y1) B^half + x0 y0.
    const size_t hx = nx - half, hy = ny - half;
    std::fill(out, out + nx + ny, 0);
    multiply_exact(x, half, y, half, out, radix);
    multiply_exact(x + half, hx, y + half, hy, out + 2 * half, radix);
    Digits sx(x, x + half + 1), sy(y, y + half + 1);
    sx[half] = sy[half] = 0;
    digits_add_into(sx.data(), half + 1, x + half, hx, radix.value);
    digits_add_into(sy.data(), half + 1, y + half, hy, radix.value);
    Digits middle(2 * half + 2);
    multiply_exact(sx.data(), half + 1, sy.data(), half + 1, middle.data(), radix);
    digits_subtract_from(middle.data(), middle.size(), out, 2 * half, radix.value);
    digits_subtract_from(middle.data(), middle.size(), out + 2 * half, hx + hy, radix.value);
    digits_add_into(out + half, nx + ny - half, middle.data(), std::min(middle.size(), nx + ny - half), radix.value);
}

} // namespace

Scratch digit_mag_mul(DigitView x, DigitView y, uint32_t base, uint32_t limit)
{
    if (y.d.size() > x.d.size())
        std::swap(x, y);
    const int64_t nx = int64_t(x.d.size()), ny = int64_t(y.d.size());
    const int64_t first = first_formed_index(nx, ny, limit);
    Scratch r;
    r.d.resize(size_t(nx + ny - first));
    with_base(base, [&](auto radix) {
        if (first == 0) {
            multiply_exact(x.d.data(), size_t(nx), y.d.data(), size_t(ny), r.d.data(), radix);
            return 0;
        }
        std::vector<uint64_t> columns(r.d.size());
        column_sums(x.d.data(), nx, y.d.data(), ny, first, base, columns.data());
        carry_columns(columns.data(), columns.size(), r.d.data(), radix);
        return 0;
    });
    r.exp = int64_t{x.exp} + int64_t{y.exp} + 1;
    digit_normalise(r);
    if (limit != 0 && r.d.size() > limit) {
        r.d.erase(r.d.begin(), r.d.end() - limit);
        digit_normalise(r);
    }
    return r;
}
