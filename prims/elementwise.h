// The element loops of the structure-wide operations: each operation chooses one loop from the
// operand types and its code, then runs it over whole element blocks without looking at the
// code again. The target of a loop is a new structure, or the operand itself when only the
// application holds it, it owns its block and the result has its element type.
#pragma once
#include <cstdint>
#include "prims/primsint.h"
#include "prims/structs.h"

// Element blocks as typed arrays (fetch again after anything that allocates).
inline int32_t *int_elements(uint32_t x) { return reinterpret_cast<int32_t *>(mvt_words(x)); }

// True when x can take its own result of the given element type in place.
inline bool reusable(uint32_t x, int type)
{
    return desc_type(x) == type && ref_count(x) == 1 && mvt_parent(x) == 0;
}

// The target for a result of type shaped like x: x itself with its count raised (reusable), or
// a new structure of x's class and shape.
inline uint32_t target_like(uint32_t x, int type, bool reuse)
{
    if (reuse && reusable(x, type)) {
        ref_inc(x);
        return x;
    }
    return new_mvt(desc_class(x), type, mvt_rows(x), mvt_cols(x));
}

// The target of a result of type shaped like shape: the first of the operands reuse_a and
// reuse_b (0: none) that can take it in place, else a new structure.
inline uint32_t result_target(uint32_t shape, int type, uint32_t reuse_a, uint32_t reuse_b)
{
    if (reuse_a != 0 && reusable(reuse_a, type))
        return target_like(reuse_a, type, true);
    if (reuse_b != 0 && reusable(reuse_b, type))
        return target_like(reuse_b, type, true);
    return target_like(shape, type, false);
}

// Operands of the loops: the element block of a structure, or one value at every place. A
// loop takes the view of each operand when it starts, after its target has been allocated
// (allocation can move blocks).
template <typename T>
struct Block {
    uint32_t x;  // the structure
};
template <typename T>
struct Same {
    T v;  // the value
};
template <typename T>
struct Repeat {
    T v;
    const T &operator[](uint32_t) const { return v; }
};
template <typename T>
const T *view(Block<T> b)
{
    return reinterpret_cast<const T *>(mvt_words(b.x));
}
template <typename T>
Repeat<T> view(Same<T> s)
{
    return {s.v};
}
// The element block of structure x as loop operand of element type T.
template <typename T>
Block<T> block_of(uint32_t x)
{
    return {x};
}

// dst[k] = f(src[k]) for k < n.
template <typename In, typename Out, typename F>
void map1(const In *src, Out *dst, uint32_t n, F f)
{
    for (uint32_t k = 0; k < n; ++k)
        dst[k] = f(src[k]);
}

// dst[k] = f(a[k], b[k]) for k < n; a and b are element blocks or repeated values.
template <typename A, typename B, typename Out, typename F>
void map2(A a, B b, Out *dst, uint32_t n, F f)
{
    for (uint32_t k = 0; k < n; ++k)
        dst[k] = f(a[k], b[k]);
}

// True when pred holds for every src[k].
template <typename In, typename P>
bool all_of(const In *src, uint32_t n, P pred)
{
    for (uint32_t k = 0; k < n; ++k)
        if (!pred(src[k]))
            return false;
    return true;
}

// True when pred holds for every pair of elements.
template <typename A, typename B, typename P>
bool every_pair(const A &a, const B &b, uint32_t n, P pred)
{
    auto va = view(a);
    auto vb = view(b);
    for (uint32_t k = 0; k < n; ++k)
        if (!pred(va[k], vb[k]))
            return false;
    return true;
}

// Wrapping 32-bit integer arithmetic.
inline int32_t wrap_add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t wrap_sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t wrap_mul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
// A divisor an integer remainder can take: not zero, and not -1 under the smallest integer.
inline bool int_divisor(int32_t x, int32_t y) { return y != 0 && !(y == -1 && x == INT32_MIN); }
// The real remainder x - q y with q = x / y truncated to a 32-bit integer; `real_divisor` tells
// whether that quotient exists.
inline bool real_divisor(double x, double y) { return prim_fits_int(x / y); }
inline double real_rem(double x, double y) { return x - static_cast<double>(static_cast<int32_t>(x / y)) * y; }
