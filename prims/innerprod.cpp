// The inner product ip of two structures: element (i, j) is the sum over k of a(i, k) x b(k, j),
// accumulated from k = 0 upward. A vector is one row, a transposed vector one column; the
// classes of the operands decide the class of the result, which may be a single scalar.
// Integers wrap in 32 bits, reals run in double precision, digit numbers are exact.
#include <cstdint>
#include <vector>
#include "digits/digits.h"
#include "prims/prims.h"
#include "prims/primsint.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"

namespace {

constexpr int SCALAR_RESULT = 0;  // result class: one scalar (or digit number)

// The class of a x b from the operand classes (SCALAR_RESULT for a scalar), -1 when none.
int result_class(uint32_t a, uint32_t b)
{
    int ca = desc_class(a);
    int cb = desc_class(b);
    if (ca == C_VECTOR)
        return cb == C_MATRIX ? (mvt_cols(b) == 1 ? SCALAR_RESULT : C_VECTOR) : SCALAR_RESULT;
    if (ca == C_TVECTOR)
        return cb == C_TVECTOR ? SCALAR_RESULT : C_MATRIX;
    if (cb == C_TVECTOR)
        return mvt_rows(a) == 1 ? SCALAR_RESULT : C_TVECTOR;
    return C_MATRIX;
}

struct Shape {
    uint32_t rows;  // rows of the result
    uint32_t cols;  // columns of the result
    uint32_t inner; // the common dimension
    uint32_t bcols; // columns of b: the stride of its rows
};

int32_t int_at(uint32_t x, uint32_t k) { return static_cast<int32_t>(heap_at(mvt_data(x))[k]); }

double real_at(uint32_t x, uint32_t k)
{
    if (desc_type(x) == TY_REAL)
        return heap_doubles(mvt_data(x))[k];
    return int_at(x, k);
}

// A new structure of the given class, element type and shape, with an unfilled element block
// of per_element words per element.
uint32_t new_structure(int cls, int type, const Shape &s, uint32_t per_element)
{
    uint32_t d = new_desc_with(make_header(1, cls, type));
    if (d == 0)
        throw RedInterrupt{};
    red.kept.desc = d;
    desc_at(d).w1 = pack16(s.rows, s.cols);
    if (!newheap(s.rows * s.cols * per_element, &mvt_data(d)))
        throw RedInterrupt{};
    return d;
}

uint32_t int_product(uint32_t a, uint32_t b, int cls, const Shape &s)
{
    std::vector<uint32_t> sums(s.rows * s.cols, 0);
    for (uint32_t i = 0; i < s.rows; ++i)
        for (uint32_t j = 0; j < s.cols; ++j)
            for (uint32_t k = 0; k < s.inner; ++k)
                sums[i * s.cols + j] += static_cast<uint32_t>(int_at(a, i * s.inner + k)) *
                                        static_cast<uint32_t>(int_at(b, k * s.bcols + j));
    if (cls == SCALAR_RESULT)
        return prim_new_int(static_cast<int32_t>(sums[0]));
    uint32_t d = new_structure(cls, TY_INTEGER, s, 1);
    for (size_t e = 0; e < sums.size(); ++e)
        heap_at(mvt_data(d))[e] = sums[e];
    return d;
}

uint32_t real_product(uint32_t a, uint32_t b, int cls, const Shape &s)
{
    std::vector<double> sums(s.rows * s.cols, 0.0);
    for (uint32_t i = 0; i < s.rows; ++i)
        for (uint32_t j = 0; j < s.cols; ++j)
            for (uint32_t k = 0; k < s.inner; ++k)
                sums[i * s.cols + j] += real_at(a, i * s.inner + k) * real_at(b, k * s.bcols + j);
    if (cls == SCALAR_RESULT)
        return prim_new_real(sums[0]);
    uint32_t d = new_structure(cls, TY_REAL, s, 2);
    for (size_t e = 0; e < sums.size(); ++e)
        heap_doubles(mvt_data(d))[e] = sums[e];
    return d;
}

// The digit sums, each with one reference; on exhaustion every one made so far is released.
std::vector<uint32_t> digit_sums(uint32_t a, uint32_t b, const Shape &s)
{
    std::vector<uint32_t> sums;
    sums.reserve(s.rows * s.cols);
    try {
        for (uint32_t i = 0; i < s.rows; ++i)
            for (uint32_t j = 0; j < s.cols; ++j) {
                ref_inc(red.heap.dig0);
                sums.push_back(red.heap.dig0);
                for (uint32_t k = 0; k < s.inner; ++k) {
                    uint32_t p = prim_digit(digit_mul(heap_at(mvt_data(a))[i * s.inner + k],
                                                      heap_at(mvt_data(b))[k * s.bcols + j]));
                    uint32_t sum = 0;
                    try {
                        sum = prim_digit_sum(sums.back(), p);
                    } catch (const RedInterrupt &) {
                        ref_release(p);
                        throw;
                    }
                    ref_release(p);
                    ref_release(sums.back());
                    sums.back() = sum;
                }
            }
    } catch (const RedInterrupt &) {
        for (uint32_t d : sums)
            ref_release(d);
        throw;
    }
    return sums;
}

uint32_t digit_product(uint32_t a, uint32_t b, int cls, const Shape &s)
{
    red.kept.digit_recycling = 0;
    std::vector<uint32_t> sums = digit_sums(a, b, s);
    red.kept.digit_recycling = 1;
    if (cls == SCALAR_RESULT)
        return sums[0];
    uint32_t d = 0;
    try {
        d = new_structure(cls, TY_DIGIT, s, 1);
    } catch (const RedInterrupt &) {
        for (uint32_t e : sums)
            ref_release(e);
        throw;
    }
    for (size_t e = 0; e < sums.size(); ++e)
        heap_at(mvt_data(d))[e] = sums[e];
    return d;
}

bool numeric(int t) { return t == TY_INTEGER || t == TY_REAL; }

} // namespace

Handled red_ip(uint32_t a, uint32_t b, uint32_t, uint32_t)
{
    if (prim_kind(a) != Operand::structure || prim_kind(b) != Operand::structure)
        return HANDLED_NO;
    if (mvt_cols(a) != mvt_rows(b))
        return HANDLED_NO;
    int cls = result_class(a, b);
    // A scalar result is element (0, 0) alone.
    Shape s = {mvt_rows(a), mvt_cols(b), mvt_cols(a), mvt_cols(b)};
    if (cls == SCALAR_RESULT)
        s.rows = s.cols = 1;
    int ta = desc_type(a);
    int tb = desc_type(b);
    uint32_t result;
    if (ta == TY_INTEGER && tb == TY_INTEGER)
        result = int_product(a, b, cls, s);
    else if (numeric(ta) && numeric(tb))
        result = real_product(a, b, cls, s);
    else if (ta == TY_DIGIT && tb == TY_DIGIT)
        result = digit_product(a, b, cls, s);
    else
        return HANDLED_NO;
    return answer_new(result, a, b);
}
