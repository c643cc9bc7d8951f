// Strings, matrices, vectors, transposed vectors and scalars between the stacks and the heap:
// st_string and st_mvt read them from E, ret_mvt and ret_scal write them back. A matrix text is
// its constructor, the element-type constant and one LIST per row (a tvector: one LIST that
// holds its single column); the descriptor keeps rows x cols elements row by row.
#include "reduce/callouts.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/stacks.h"
#include <cmath>
#include <vector>

namespace {

constexpr const char *MVT_HEAP = "st_mvt: heap out of space";
constexpr const char *MVT_TYPE = "st_mvt: Unknown componenttype";

uint32_t mvt_constructor(int cls) { return cls == C_MATRIX ? MATRIX : cls == C_VECTOR ? VECTOR : TVECTOR; }

uint32_t static_empty(int cls)
{
    uint32_t d = cls == C_MATRIX ? red.heap.nilmat : cls == C_VECTOR ? red.heap.nilvect : red.heap.niltvect;
    ref_inc(d);
    return d;
}

// Releases a structure under construction and stops with message.
[[noreturn]] void abandon(uint32_t d, const char *message)
{
    if (d != 0)
        ref_release(d);
    post_mortem(message);
}

// Pops the LIST constructor of a row; its arity must be cols (0 = not known yet).
uint32_t pop_row(uint32_t cols)
{
    uint32_t w = pop_stack(red.S_e);
    if (!rw_constructor(w) || con_code(w) != LIST || (cols != 0 && con_arity(w) != cols) || con_arity(w) == 0)
        post_mortem("st_mvt: rows of different length");
    return con_arity(w);
}

// Shape of a structure: for a matrix the rows follow as LISTs; a vector is one row, a tvector
// one column. The first row's constructor is popped here; its arity is answered in cols/rows.
struct Shape {
    uint32_t rows;
    uint32_t cols;
};

Shape read_shape(int cls, uint32_t constructor)
{
    uint32_t first = pop_row(0);
    if (cls == C_MATRIX)
        return {con_arity(constructor) - 1, first};
    if (cls == C_VECTOR)
        return {1, first};
    return {first, 1};
}

uint32_t new_structure(int cls, int type, Shape shape, uint32_t words)
{
    uint32_t d = new_desc_with(make_header(1, cls, type));
    if (d == 0)
        post_mortem(MVT_HEAP);
    desc_at(d).w1 = pack16(shape.rows, shape.cols);
    if (!newheap(words, &mvt_data(d)))
        abandon(d, MVT_HEAP);
    return d;
}

// Numbers in fixed format: read every element as a real, keep integers when all are integral.
uint32_t fixed_numbers(int cls, Shape shape)
{
    uint32_t n = shape.rows * shape.cols;
    uint32_t per_row = cls == C_TVECTOR ? n : shape.cols;
    std::vector<double> values;
    bool all_integral = true;
    for (uint32_t i = 0; i < n; ++i) {
        if (i > 0 && i % per_row == 0)
            pop_row(shape.cols);
        int isreal = 0;
        values.push_back(red_digits.valr(&isreal));
        all_integral = all_integral && !isreal;
    }
    int type = all_integral ? TY_INTEGER : TY_REAL;
    uint32_t d = new_structure(cls, type, shape, all_integral ? n : 2 * n);
    for (uint32_t i = 0; i < n; ++i) {
        if (all_integral)
            heap_at(mvt_data(d))[i] = static_cast<uint32_t>(static_cast<int32_t>(values[i]));
        else
            heap_doubles(mvt_data(d))[i] = values[i];
    }
    return d;
}

// One element of an owned-pointer structure read from E.
uint32_t read_owned(int type)
{
    uint32_t w = read_stack(red.S_e);
    if (type == TY_DIGIT)
        return red_digits.st_dec();
    if (type == TY_STRING) {
        pop_stack(red.S_e);
        if (rw_const_eq(w, NILSTRING)) {
            ref_inc(red.heap.nilstring);
            return red.heap.nilstring;
        }
        if (rw_constructor(w) && con_code(w) == STRING)
            return st_string(w);
        post_mortem(MVT_TYPE);
    }
    if (rw_const_eq(w, NILMAT)) {
        pop_stack(red.S_e);
        ref_inc(red.heap.nilmat);
        return red.heap.nilmat;
    }
    if (rw_constructor(w) && con_code(w) == MATRIX)
        return st_mvt(C_MATRIX);
    post_mortem(MVT_TYPE);
}

// Reads the elements of a structure whose first row constructor has been popped; they are
// filled first to last, so a release after a failure stops at the first one not read.
void read_elements(uint32_t d, int cls, int type, Shape shape)
{
    uint32_t n = shape.rows * shape.cols;
    uint32_t per_row = cls == C_TVECTOR ? n : shape.cols;
    for (uint32_t i = 0; i < n; ++i) {
        if (i > 0 && i % per_row == 0)
            pop_row(shape.cols);
        uint32_t w = type == TY_BOOL ? (rw_const_eq(pop_stack(red.S_e), TRUE_W) ? 1 : 0) : read_owned(type);
        heap_at(mvt_data(d))[i] = w;
    }
}

// Pushes one element of a structure in its stack form.
void push_element(uint32_t d, int type, uint32_t i, const char *unknown)
{
    uint32_t data = mvt_data(d);
    switch (type) {
    case TY_INTEGER:
        red_digits.convi(static_cast<int32_t>(heap_at(data)[i]));
        break;
    case TY_REAL:
        red_digits.convr(heap_doubles(data)[i]);
        break;
    case TY_BOOL:
        push_stack(red.S_e, heap_at(data)[i] != 0 ? TRUE_W : FALSE_W);
        break;
    case TY_DIGIT:
        ref_inc(heap_at(data)[i]);
        red_digits.ret_dec(heap_at(data)[i]);
        break;
    case TY_STRING:
        ref_inc(heap_at(data)[i]);
        ret_list(heap_at(data)[i]);
        break;
    case TY_MATRIX:
        ref_inc(heap_at(data)[i]);
        ret_mvt(heap_at(data)[i], C_MATRIX);
        break;
    default:
        post_mortem(unknown);
    }
}

uint32_t element_type_constant(int type)
{
    switch (type) {
    case TY_BOOL:
        return ELT_BOOL;
    case TY_STRING:
        return ELT_STRING;
    case TY_MATRIX:
        return ELT_MAT;
    default:
        return ELT_NUMBER;
    }
}

}  // namespace

uint32_t st_string(uint32_t constructor)
{
    uint32_t n = con_arity(constructor);
    uint32_t d = new_desc_with(make_header(1, C_LIST, TY_STRING));
    if (d == 0)
        post_mortem("st_string: heap out of space");
    desc_at(d).w1 = pack16(con_edit(constructor), n);
    if (!newheap(n, &list_data(d)))
        abandon(d, "st_string: heap out of space");
    // Elements are read first to last; a failure releases those filled so far itself, since the
    // list release stops at the first empty element counting from the end.
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t w = pop_stack(red.S_e);
        if (rw_constructor(w) && con_code(w) == STRING) {
            try {
                w = st_string(w);
            } catch (const RedFatal &) {
                for (uint32_t k = i; k > 0; --k)
                    ref_release_word(heap_at(list_data(d))[k - 1]);
                freeheap(list_data(d));
                list_data(d) = 0;
                ref_release(d);
                throw;
            }
        } else if (rw_const_eq(w, NILSTRING)) {
            ref_inc(red.heap.nilstring);
            w = red.heap.nilstring;
        }
        heap_at(list_data(d))[i] = w;
    }
    return d;
}

uint32_t st_mvt(int cls)
{
    uint32_t constructor = pop_stack(red.S_e);
    uint32_t et = pop_stack(red.S_e);
    if (con_arity(constructor) < 2)
        return static_empty(cls);
    Shape shape = read_shape(cls, constructor);
    if (rw_const_eq(et, ELT_NUMBER) && red.kept.formated == 1)
        return fixed_numbers(cls, shape);
    int type;
    if (rw_const_eq(et, ELT_NUMBER))
        type = TY_DIGIT;
    else if (rw_const_eq(et, ELT_BOOL))
        type = TY_BOOL;
    else if (rw_const_eq(et, ELT_STRING))
        type = TY_STRING;
    else if (rw_const_eq(et, ELT_MAT))
        type = TY_MATRIX;
    else
        post_mortem(MVT_TYPE);
    uint32_t d = new_structure(cls, type, shape, shape.rows * shape.cols);
    try {
        read_elements(d, cls, type, shape);
    } catch (const RedFatal &) {
        ref_release(d);
        throw;
    }
    return d;
}

void ret_mvt(uint32_t d, int cls)
{
    int type = desc_type(d);
    uint32_t rows = mvt_rows(d);
    uint32_t cols = mvt_cols(d);
    if (type == TY_NIL || rows == 0 || cols == 0) {
        push_stack(red.S_e, cls == C_MATRIX ? NILMAT : cls == C_VECTOR ? NILVECT : NILTVECT);
        ref_release(d);
        return;
    }
    const char *unknown = cls == C_MATRIX   ? "ret_mvt: unknown matrix - type"
                          : cls == C_VECTOR ? "ret_mvt: unknown vector - type"
                                            : "ret_mvt: unknown tvector - type";
    if (type != TY_INTEGER && type != TY_REAL && type != TY_BOOL && type != TY_DIGIT &&
        type != TY_STRING && type != TY_MATRIX)
        post_mortem(unknown);
    // A tvector's single column is written as one row.
    uint32_t out_rows = cls == C_TVECTOR ? 1 : rows;
    uint32_t out_cols = cls == C_TVECTOR ? rows : cols;
    for (uint32_t r = out_rows; r > 0; --r) {
        for (uint32_t c = out_cols; c > 0; --c)
            push_element(d, type, (r - 1) * out_cols + (c - 1), unknown);
        push_stack(red.S_e, con_make(LIST, out_cols));
    }
    push_stack(red.S_e, element_type_constant(type));
    push_stack(red.S_e, con_make(mvt_constructor(cls), out_rows + 1));
    ref_release(d);
}

void ret_scal(uint32_t scalar)
{
    if (desc_type(scalar) == TY_INTEGER)
        red_digits.convi(scal_int(scalar));
    else
        red_digits.convr(static_cast<double>(scal_real(scalar)));
    ref_release(scalar);
}
