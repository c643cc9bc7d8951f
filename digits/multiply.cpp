// Schoolbook multiplication of digit vectors with an optional limit on the digits kept. The
// partial products go into 64-bit column sums and are carried once at the end, which gives
// exactly the digits that carrying after each product would give (a column of 65535 products
// of two 16-bit digits stays far below 2^64).
#include "digits/magnitude.h"
#include <algorithm>

namespace {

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

} // namespace

Scratch digit_mag_mul(DigitView x, DigitView y, uint32_t base, uint32_t limit)
{
    if (y.d.size() > x.d.size())
        std::swap(x, y);
    const int64_t nx = int64_t(x.d.size()), ny = int64_t(y.d.size());
    const int64_t first = first_formed_index(nx, ny, limit);
    // Column k sums x[i] x y[k - i]; with y reversed both run forward, so each column is a
    // dot product kept in registers.
    const std::vector<uint32_t> reversed(y.d.rbegin(), y.d.rend());
    std::vector<uint64_t> columns(size_t(nx + ny - first), 0);
    for (int64_t k = first; k < nx + ny - 1; ++k) {
        const int64_t i0 = std::max<int64_t>(0, k - ny + 1), i1 = std::min<int64_t>(nx - 1, k);
        const uint32_t *xs = x.d.data() + i0;
        const uint32_t *ys = reversed.data() + (i0 + ny - 1 - k);
        const int64_t count = i1 - i0 + 1;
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
        columns[size_t(k - first)] = s0 + s1 + s2 + s3;
    }
    Scratch r;
    r.d.resize(columns.size());
    uint64_t carry = 0;
    for (size_t k = 0; k < columns.size(); ++k) {
        const uint64_t t = columns[k] + carry;
        r.d[k] = uint32_t(t % base);
        carry = t / base;
    }
    r.exp = int64_t{x.exp} + int64_t{y.exp} + 1;
    digit_normalise(r);
    if (limit != 0 && r.d.size() > limit) {
        r.d.erase(r.d.begin(), r.d.end() - limit);
        digit_normalise(r);
    }
    return r;
}
