// Schoolbook multiplication of digit vectors with an optional limit on the digits kept. The
// partial products go into 64-bit column sums and are carried once at the end, which gives
// exactly the digits that carrying after each product would give.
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
    std::vector<uint64_t> columns(size_t(nx + ny - first), 0);
    for (int64_t i = 0; i < nx; ++i) {
        const uint64_t xi = x.d[size_t(i)];
        const int64_t j0 = std::max<int64_t>(0, first - i);
        uint64_t *col = columns.data() + (i + j0 - first);
        const uint32_t *yj = y.d.data() + j0;
        for (int64_t j = 0; j < ny - j0; ++j)
            col[j] += xi * yj[j];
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
