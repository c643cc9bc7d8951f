// Descriptors built directly in the unit's heap for tests that call handlers themselves: scalars
// and structures of integer or boolean elements, each with reference count 1.
#pragma once
#include <cstdint>
#include <vector>
#include "prims/structs.h"

namespace descs {

inline uint32_t integer(int32_t v)
{
    uint32_t d = new_desc_with(make_header(1, C_SCALAR, TY_INTEGER));
    set_scal_int(d, v);
    return d;
}

inline uint32_t real(float v)
{
    uint32_t d = new_desc_with(make_header(1, C_SCALAR, TY_REAL));
    set_scal_real(d, v);
    return d;
}

// A rows x cols structure of class cls and element type: the given elements, or 0, 1, 2, ...
inline uint32_t structure(int cls, int type, uint32_t rows, uint32_t cols, const std::vector<uint32_t> &elements = {})
{
    uint32_t x = new_mvt(cls, type, rows, cols);
    for (uint32_t i = 0; i < rows * cols; ++i)
        mvt_words(x)[i] = elements.empty() ? i : elements[i];
    return x;
}

inline uint32_t ints(int cls, uint32_t rows, uint32_t cols) { return structure(cls, TY_INTEGER, rows, cols); }

} // namespace descs
