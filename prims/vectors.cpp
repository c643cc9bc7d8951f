// The vector handlers vselect, vcut, vrotate, vreplace and vunite, on vectors (one row) and
// transposed vectors (one column) alike: a result keeps its source's class, so a vector result
// is 1 x m and a transposed one m x 1.
#include "prims/prims.h"
#include "prims/primsint.h"
#include "prims/structs.h"

namespace {

// A new structure of v's class and the given type holding m elements.
uint32_t vector_like(uint32_t v, int type, uint32_t m)
{
    int cls = desc_class(v);
    return cls == C_VECTOR ? new_mvt(cls, type, 1, m) : new_mvt(cls, type, m, 1);
}

// An index 1 .. n of v as a 0-based place, or false.
bool place_in(uint32_t i, uint32_t v, uint32_t *place)
{
    int32_t k;
    if (!whole_number(i, &k) || k < 1 || static_cast<uint32_t>(k) > mvt_size(v))
        return false;
    *place = static_cast<uint32_t>(k) - 1;
    return true;
}

} // namespace

Handled red_vselect(uint32_t i, uint32_t v, uint32_t, uint32_t)
{
    uint32_t place;
    if (!is_vector(v) || !place_in(i, v, &place))
        return HANDLED_NO;
    return answer_value(element_value(v, place), i, v);
}

Handled red_vcut(uint32_t k, uint32_t v, uint32_t, uint32_t)
{
    int32_t cut;
    uint32_t first, m;
    if (!whole_number(k, &cut) || !is_vector(v) || !cut_run(cut, mvt_size(v), &first, &m))
        return HANDLED_NO;
    if (m == 0)
        return answer_value(empty_mvt(desc_class(v)), k, v);
    uint32_t result = vector_like(v, desc_type(v), m);
    copy_elements(v, first, result, 0, m);
    return answer_value(result, k, v);
}

Handled red_vrotate(uint32_t k, uint32_t v, uint32_t, uint32_t)
{
    int32_t by;
    if (!whole_number(k, &by) || !is_vector(v))
        return HANDLED_NO;
    uint32_t n = mvt_size(v);
    uint32_t r = n == 0 ? 0 : rotation(by, n);
    if (r == 0)
        return answer_value(keep_arg(v), k, v);
    uint32_t result = vector_like(v, desc_type(v), n);
    copy_rotated(v, 0, result, 0, n, r);
    return answer_value(result, k, v);
}

Handled red_vreplace(uint32_t i, uint32_t x, uint32_t v, uint32_t)
{
    uint32_t place;
    if (!is_vector(v) || !place_in(i, v, &place))
        return HANDLED_NO;
    uint32_t result = replaced_copy(v, place, x, false);
    if (result == 0)
        return HANDLED_NO;
    return answer_value(result, i, x, v);
}

Handled red_vunite(uint32_t a, uint32_t b, uint32_t, uint32_t)
{
    if (!is_vector(a) || !is_vector(b) || desc_class(a) != desc_class(b))
        return HANDLED_NO;
    if (desc_type(a) == TY_NIL)
        return answer_value(keep_arg(b), a, b);
    if (desc_type(b) == TY_NIL)
        return answer_value(keep_arg(a), a, b);
    int type = merged_type(desc_type(a), desc_type(b));
    uint32_t na = mvt_size(a);
    uint32_t nb = mvt_size(b);
    if (type == TY_UNDEF)
        return HANDLED_NO;
    if (na + nb > MAX_DIM)
        return refuse_over_limit_of("vunite", MAX_DIM);
    uint32_t result = vector_like(a, type, na + nb);
    copy_elements(a, 0, result, 0, na);
    copy_elements(b, 0, result, na, nb);
    return answer_value(result, a, b);
}
