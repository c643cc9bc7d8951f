// The queries dim, ldim, vdim, mdim, empty, class and type: lengths and dimensions as numbers,
// emptiness as a boolean, and the class and type constants of any value.
#include "prims/prims.h"
#include "prims/primsint.h"
#include "prims/structs.h"

namespace {

// Class constants.
constexpr uint32_t CLASS_SCALAR = 0x02020003;
constexpr uint32_t CLASS_FUNCTION = 0x01020003;
constexpr uint32_t CLASS_STRING = 0x05030003;
constexpr uint32_t CLASS_LIST = 0x07020003;
constexpr uint32_t CLASS_MATRIX = 0x05020003;
constexpr uint32_t CLASS_VECTOR = 0x03020003;
constexpr uint32_t CLASS_TVECTOR = 0x04020003;
// Type constants.
constexpr uint32_t TYPE_NUMBER = ELT_NUMBER;
constexpr uint32_t TYPE_BOOL = ELT_BOOL;
constexpr uint32_t TYPE_STRING = ELT_STRING;
constexpr uint32_t TYPE_USERFUNC = 0x0B030003;
constexpr uint32_t TYPE_PRIMFUNC = 0x08030003;
constexpr int TY_FUNCTION = 9;  // the other type of a user function


// The count passes through a signed 32-bit value, so n must stay below 2^31. a2 stays 0 when the
// query has a single operand.
Handled answer_count(uint32_t n, uint32_t a1, uint32_t a2 = 0)
{
    return answer_value(number_result(static_cast<int32_t>(n)), a1, a2);
}

// The caller checks is_vector first: whatever is not C_VECTOR has its row count read as the
// length.
uint32_t vector_length(uint32_t x) { return desc_class(x) == C_VECTOR ? mvt_cols(x) : mvt_rows(x); }

// The class constant of x, or 0 when it has none, which red_class turns into HANDLED_NO. Constant
// words are sorted out first because desc_class may only be asked of a descriptor.
uint32_t class_of(uint32_t x)
{
    if (rw_bool(x))
        return CLASS_SCALAR;
    if (rw_func(x))
        return CLASS_FUNCTION;
    if (!rw_desc(x))
        return 0;
    switch (desc_class(x)) {
    case C_SCALAR:
    case C_DIGIT:
        return CLASS_SCALAR;
    case C_EXPRESSION:
        // Only expressions of these two types count as functions; any other expression gets no
        // class.
        return desc_type(x) == TY_FUNCTION || desc_type(x) == TY_SUB ? CLASS_FUNCTION : 0;
    case C_LIST:
        return desc_type(x) == TY_STRING ? CLASS_STRING : CLASS_LIST;
    case C_MATRIX:
        return CLASS_MATRIX;
    case C_VECTOR:
        return CLASS_VECTOR;
    case C_TVECTOR:
        return CLASS_TVECTOR;
    default:
        return 0;
    }
}

uint32_t type_of(uint32_t x)
{
    if (rw_bool(x))
        return TYPE_BOOL;
    if (rw_func(x))
        return TYPE_PRIMFUNC;
    if (!rw_desc(x))
        return 0;
    // The type field alone decides, whatever the class: an integer scalar and an integer matrix
    // both give TYPE_NUMBER.
    switch (desc_type(x)) {
    case TY_INTEGER:
    case TY_REAL:
    case TY_DIGIT:
        return TYPE_NUMBER;
    case TY_BOOL:
        return TYPE_BOOL;
    case TY_STRING:
        return TYPE_STRING;
    case TY_FUNCTION:
    case TY_SUB:
        return TYPE_USERFUNC;
    default:
        return 0;
    }
}

} // namespace

Handled red_ldim(uint32_t list, uint32_t, uint32_t, uint32_t)
{
    // Strings are C_LIST too, so they pass; a nested string counts as one element.
    if (!of_class(list, C_LIST))
        return HANDLED_NO;
    return answer_count(list_dim(list), list);
}

Handled red_vdim(uint32_t x, uint32_t, uint32_t, uint32_t)
{
    if (!is_vector(x))
        return HANDLED_NO;
    return answer_count(vector_length(x), x);
}

Handled red_mdim(uint32_t k, uint32_t m, uint32_t, uint32_t)
{
    int32_t which;
    // which is set only once whole_number succeeds, so that test must come first. For a 3 x 4
    // matrix, k = 1 answers 3 and k = 2 answers 4.
    if (!whole_number(k, &which) || !of_class(m, C_MATRIX) || (which != 1 && which != 2))
        return HANDLED_NO;
    return answer_count(which == 1 ? mvt_rows(m) : mvt_cols(m), k, m);
}

Handled red_dim(uint32_t k, uint32_t x, uint32_t, uint32_t)
{
    int32_t which;
    if (!whole_number(k, &which))
        return HANDLED_NO;
    // Matrices leave before the test for 0 below, since their k must be 1 or 2; red_mdim checks k
    // again and refuses the rest.
    if (of_class(x, C_MATRIX))
        return red_mdim(k, x, 0, 0);
    // Vectors and lists have one dimension, asked for with k = 0.
    if (which != 0)
        return HANDLED_NO;
    if (is_vector(x))
        return answer_count(vector_length(x), k, x);
    if (of_class(x, C_LIST))
        return answer_count(list_dim(x), k, x);
    return HANDLED_NO;
}

Handled red_empty(uint32_t x, uint32_t, uint32_t, uint32_t)
{
    if (of_class(x, C_LIST))
        return answer_value(list_dim(x) == 0 ? TRUE_W : FALSE_W, x);
    // A structure's emptiness is read from its type TY_NIL, not from its dimensions.
    if (is_structure(x))
        return answer_value(desc_type(x) == TY_NIL ? TRUE_W : FALSE_W, x);
    return HANDLED_NO;
}

Handled red_class(uint32_t x, uint32_t, uint32_t, uint32_t)
{
    uint32_t c = class_of(x);
    return c == 0 ? HANDLED_NO : answer_value(c, x);
}

Handled red_type(uint32_t x, uint32_t, uint32_t, uint32_t)
{
    uint32_t t = type_of(x);
    // 0 can mean "no type" only as long as no type constant is 0.
    return t == 0 ? HANDLED_NO : answer_value(t, x);
}
