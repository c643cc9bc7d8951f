// The type conversions: to_scal, to_vect, to_tvect and to_mat turn single values into 1 x 1
// structures and back and structures into each other (sharing their elements through
// gen_many_id), to_list turns a structure into lists of values, to_field a list of values into
// a vector or matrix, mkstring wraps a string into a string of one element. A single value placed
// into a structure passes its reference into it; a structure given up is released.
#include "prims/prims.h"
#include "prims/primsint.h"
#include "prims/structs.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"

namespace {

bool is_general_list(uint32_t w) { return prim_kind(w) == Operand::list && desc_type(w) == TY_NIL; }

// The element type of a 1 x 1 structure holding the single value x, or TY_UNDEF when x is none.
int single_type(uint32_t x)
{
    switch (prim_kind(x)) {
    case Operand::boolean:
        return TY_BOOL;
    case Operand::integer:
        return TY_INTEGER;
    case Operand::real:
        return TY_REAL;
    case Operand::digit:
        return TY_DIGIT;
    case Operand::string:
        return TY_STRING;
    default:
        return TY_UNDEF;
    }
}

// The 1 x 1 structure of class cls holding x: a digit number or string passes its reference
// into it, a scalar is released. 0 when x is no single value.
Handled single(int cls, uint32_t x)
{
    const int type = single_type(x);
    if (type == TY_UNDEF)
        return HANDLED_NO;
    const uint32_t m = new_mvt(cls, type, 1, 1);
    store_value(m, 0, x);
    return answer_value(m, x);
}

// A structure of class cls sharing x's elements (x released), or the empty one of cls when x
// has no rows.
Handled shared(int cls, uint32_t x)
{
    if (mvt_rows(x) == 0)
        return answer_value(empty_mvt(cls), x);
    return answer_value(shared_mvt(cls, x), x);
}

// A new general list of the n element values of structure x from index first, stride apart,
// filled last to first. The list stays in red.kept.desc.
uint32_t values_list(uint32_t x, uint32_t first, uint32_t stride, uint32_t n)
{
    const uint32_t l = new_list(TY_NIL, LIST, n);
    for (uint32_t k = n; k-- > 0;) {
        const uint32_t v = element_value(x, first + k * stride);
        list_words(l)[k] = v;
    }
    return l;
}

// The list of rows of matrix x, each a list of values. A row's list keeps red.kept.desc while it is
// built; when it cannot be, the outer list is given up here and the row's by the interrupt.
uint32_t rows_list(uint32_t x)
{
    const uint32_t rows = mvt_rows(x), cols = mvt_cols(x);
    const uint32_t outer = new_list(TY_NIL, LIST, rows);
    for (uint32_t r = rows; r-- > 0;) {
        try {
            const uint32_t row = values_list(x, r * cols, 1, cols);
            list_words(outer)[r] = row;
        } catch (const RedInterrupt &) {
            if (red.kept.desc != outer)
                ref_release(outer);
            throw;
        }
        red.kept.desc = outer;
    }
    return outer;
}

// The element type of a vector or matrix of the n values element(0 .. n-1), decided by the
// first: booleans; scalars (integer while every one is, else real); else descriptors of the
// first one's class: digits, strings (any list in a matrix) and, in a matrix, matrices.
// TY_UNDEF when they do not fit.
template <class Element> int field_type(uint32_t n, bool matrix, Element element)
{
    const uint32_t first = element(0);
    const Operand kind = prim_kind(first);
    if (kind == Operand::boolean) {
        for (uint32_t k = 0; k < n; ++k)
            if (prim_kind(element(k)) != Operand::boolean)
                return TY_UNDEF;
        return TY_BOOL;
    }
    int type;
    if (prim_scalar(kind))
        type = TY_INTEGER;
    else if (kind == Operand::digit)
        type = TY_DIGIT;
    else if (kind == Operand::string || (matrix && kind == Operand::list))
        type = TY_STRING;
    else if (matrix && kind == Operand::structure && desc_class(first) == C_MATRIX)
        type = TY_MATRIX;
    else
        return TY_UNDEF;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t w = element(k);
        if (!rw_desc(w) || desc_class(w) != desc_class(first))
            return TY_UNDEF;
        if (type == TY_INTEGER && desc_type(w) != TY_INTEGER)
            type = TY_REAL;
    }
    return type;
}

// Fills the new structure r from the n values element(0 .. n-1) and answers it, x released.
template <class Element> Handled filled(uint32_t r, uint32_t n, uint32_t x, Element element)
{
    for (uint32_t k = 0; k < n; ++k)
        store_value(r, k, element(k));
    return answer_value(r, x);
}

// to_field of a list whose first element is a general list: a matrix of its rows, all general
// lists of the first one's length.
Handled field_matrix(uint32_t x)
{
    const uint32_t n = list_dim(x);
    const uint32_t m = list_dim(list_words(x)[0]);
    if (m == 0)
        return n == 1 ? answer_value(empty_mvt(C_MATRIX), x) : HANDLED_NO;
    for (uint32_t r = 0; r < n; ++r) {
        const uint32_t row = list_words(x)[r];
        if (!is_general_list(row) || list_dim(row) != m)
            return HANDLED_NO;
    }
    const auto element = [x, m](uint32_t k) { return list_words(list_words(x)[k / m])[k % m]; };
    const int type = field_type(n * m, true, element);
    if (type == TY_UNDEF)
        return HANDLED_NO;
    return filled(new_mvt(C_MATRIX, type, n, m), n * m, x, element);
}

} // namespace

Handled red_to_scal(uint32_t x, uint32_t, uint32_t, uint32_t)
{
    const Operand kind = prim_kind(x);
    if (kind == Operand::boolean || prim_scalar(kind) || kind == Operand::digit)
        return answer_value(x, 0);
    if (kind != Operand::structure || desc_at(x).w1 != 0x00010001)
        return HANDLED_NO;
    const int type = desc_type(x);
    if (type != TY_INTEGER && type != TY_REAL && type != TY_BOOL && type != TY_DIGIT)
        return HANDLED_NO;
    return answer_value(element_value(x, 0), x);
}

Handled red_to_vect(uint32_t x, uint32_t, uint32_t, uint32_t)
{
    if (!is_structure(x))
        return single(C_VECTOR, x);
    switch (desc_class(x)) {
    case C_VECTOR:
        return answer_value(x, 0);
    case C_MATRIX:
        if (mvt_rows(x) > 1 || desc_type(x) == TY_MATRIX)
            return HANDLED_NO;
        return shared(C_VECTOR, x);
    default:
        return mvt_rows(x) > 1 ? HANDLED_NO : shared(C_VECTOR, x);
    }
}

Handled red_to_tvect(uint32_t x, uint32_t, uint32_t, uint32_t)
{
    if (!is_structure(x))
        return single(C_TVECTOR, x);
    if (desc_class(x) == C_TVECTOR)
        return answer_value(x, 0);
    if (mvt_cols(x) > 1 || (desc_class(x) == C_MATRIX && desc_type(x) == TY_MATRIX))
        return HANDLED_NO;
    if (mvt_cols(x) == 0)
        return answer_value(empty_mvt(C_TVECTOR), x);
    return answer_value(shared_mvt(C_TVECTOR, x), x);
}

Handled red_to_mat(uint32_t x, uint32_t, uint32_t, uint32_t)
{
    if (!is_structure(x))
        return single(C_MATRIX, x);
    if (desc_class(x) == C_MATRIX)
        return answer_value(x, 0);
    return shared(C_MATRIX, x);
}

Handled red_to_list(uint32_t x, uint32_t, uint32_t, uint32_t)
{
    if (!is_structure(x))
        return HANDLED_NO;
    const uint32_t rows = mvt_rows(x), cols = mvt_cols(x);
    if (rows == 0 || cols == 0)
        return answer_value(NIL, x);
    switch (desc_class(x)) {
    case C_VECTOR:
        return answer_value(values_list(x, 0, 1, cols), x);
    case C_TVECTOR:
        return answer_value(values_list(x, 0, 1, rows), x);
    default:
        return answer_value(rows_list(x), x);
    }
}

Handled red_to_field(uint32_t x, uint32_t, uint32_t, uint32_t)
{
    if (!is_general_list(x))
        return HANDLED_NO;
    const uint32_t n = list_dim(x);
    if (n == 0)
        return answer_value(empty_mvt(C_VECTOR), x);
    if (is_general_list(list_words(x)[0]))
        return field_matrix(x);
    const auto element = [x](uint32_t k) { return list_words(x)[k]; };
    const int type = field_type(n, false, element);
    if (type == TY_UNDEF)
        return HANDLED_NO;
    return filled(new_mvt(C_VECTOR, type, 1, n), n, x, element);
}

Handled red_mk_string(uint32_t x, uint32_t, uint32_t, uint32_t)
{
    if (prim_kind(x) != Operand::string)
        return HANDLED_NO;
    const uint32_t s = new_list(TY_STRING, list_edit_of(x), 1);
    list_words(s)[0] = x;
    return answer_value(s, 0);
}
