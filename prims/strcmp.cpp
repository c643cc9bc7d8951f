// String comparison: equality and the lexicographic order over strings whose elements are
// character constants or nested strings. Constants compare without their edit field (bits
// 15-8); a constant sorts before a nested string; on an equal common part the shorter string
// is the smaller.
#include <cstdint>
#include "prims/prims.h"
#include "reduce/heap.h"
#include "reduce/words.h"

namespace {

uint32_t element(uint32_t s, uint32_t k) { return heap_at(list_data(s))[k]; }

// -1, 0 or 1 as a is below, equal to or above b over their common length.
int common_order(uint32_t a, uint32_t b)
{
    uint32_t n = list_dim(a) < list_dim(b) ? list_dim(a) : list_dim(b);
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t x = element(a, k);
        uint32_t y = element(b, k);
        bool nx = rw_desc(x);
        bool ny = rw_desc(y);
        if (nx && ny) {
            if (str_lt(x, y))
                return -1;
            if (str_lt(y, x))
                return 1;
        } else if (nx != ny) {
            return nx ? 1 : -1;
        } else {
            int32_t cx = static_cast<int32_t>(x & CHAR_MASK);
            int32_t cy = static_cast<int32_t>(y & CHAR_MASK);
            if (cx != cy)
                return cx < cy ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

int str_eq(uint32_t a, uint32_t b)
{
    if (list_dim(a) != list_dim(b))
        return 0;
    for (uint32_t k = 0; k < list_dim(a); ++k) {
        uint32_t x = element(a, k);
        uint32_t y = element(b, k);
        if (rw_desc(x) != rw_desc(y))
            return 0;
        if (rw_desc(x) ? !str_eq(x, y) : (x & CHAR_MASK) != (y & CHAR_MASK))
            return 0;
    }
    return 1;
}

int str_lt(uint32_t a, uint32_t b)
{
    int order = common_order(a, b);
    return order < 0 || (order == 0 && list_dim(a) < list_dim(b));
}

int str_le(uint32_t a, uint32_t b)
{
    int order = common_order(a, b);
    return order < 0 || (order == 0 && list_dim(a) <= list_dim(b));
}
