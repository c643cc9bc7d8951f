// transpose and transform: a structure seen with rows and columns exchanged, and the list of a
// structure's elements. Transposing a vector, a transposed vector or a matrix of one row or one
// column keeps the element order, so the result shares the source's storage.
#include "prims/prims.h"
#include "prims/primsint.h"
#include "prims/structs.h"

namespace {

// dst(j, i) = src(i, j) for a rows x cols source of elements of type T.
template <typename T>
void transpose_block(const T *src, T *dst, uint32_t rows, uint32_t cols)
{
    for (uint32_t i = 0; i < rows; ++i)
        for (uint32_t j = 0; j < cols; ++j)
            dst[j * rows + i] = src[i * cols + j];
}

uint32_t transposed_copy(uint32_t x)
{
    uint32_t rows = mvt_rows(x);
    uint32_t cols = mvt_cols(x);
    int type = desc_type(x);
    uint32_t y = new_mvt(C_MATRIX, type, cols, rows);
    if (type == TY_REAL) {
        transpose_block(mvt_reals(x), mvt_reals(y), rows, cols);
        return y;
    }
    transpose_block(mvt_words(x), mvt_words(y), rows, cols);
    if (owns_elements(type))
        for (uint32_t k = 0; k < rows * cols; ++k)
            ref_inc(mvt_words(y)[k]);
    return y;
}

} // namespace

Handled red_transpose(uint32_t x, uint32_t, uint32_t, uint32_t)
{
    if (!is_structure(x))
        return HANDLED_NO;
    int cls = desc_class(x);
    uint32_t rows = mvt_rows(x);
    uint32_t cols = mvt_cols(x);
    uint32_t result;
    if (rows == 0 || desc_type(x) == TY_NIL) {
        result = cls == C_VECTOR ? empty_mvt(C_TVECTOR) : cls == C_TVECTOR ? empty_mvt(C_VECTOR) : keep_arg(x);
    } else if (cls != C_MATRIX) {
        result = shared_mvt(cls == C_VECTOR ? C_TVECTOR : C_VECTOR, x);
    } else if (rows == 1 || cols == 1) {
        result = shared_mvt(C_MATRIX, x);
        desc_at(result).w1 = pack16(cols, rows);
    } else {
        result = transposed_copy(x);
    }
    return answer_value(result, x);
}

Handled red_transform(uint32_t x, uint32_t, uint32_t, uint32_t)
{
    if (!is_structure(x))
        return HANDLED_NO;
    uint32_t n = mvt_size(x);
    if (n == 0 || desc_type(x) == TY_NIL)
        return answer_value(NIL, x);
    // A list's length field holds fewer elements than a large matrix has.
    if (n > MAX_DIM)
        return refuse_over_limit_of("transform", MAX_DIM);
    // Its edit field is the list constructor code, as a typed list has it.
    uint32_t list = new_list(TY_NIL, LIST, n);
    // Filled last to first: a shortage on the way releases exactly the elements made so far.
    for (uint32_t k = n; k > 0; --k) {
        uint32_t e = element_value(x, k - 1);
        list_words(list)[k - 1] = e;
    }
    return answer_value(list, x);
}
