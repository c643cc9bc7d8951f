// The generic primitives cut, select, rotate, replace and unite: the structure argument decides
// whether the matrix, vector or list handler does the work. A matrix handler takes the
// direction d as its first argument; the vector and list handlers do not, so d is given up here
// once the handler has answered.
#include "prims/prims.h"
#include "prims/primsint.h"
#include "prims/structs.h"

namespace {

// The handlers of one generic primitive by the class of its structure argument.
struct Route {
    RedHandler matrix;  // called with d first
    RedHandler vector;  // called without d, only for d = 0
    RedHandler list;    // likewise
};

constexpr Route CUT = {red_mcut, red_vcut, red_lcut};
constexpr Route SELECT = {red_mselect, red_vselect, red_lselect};
constexpr Route ROTATE = {red_mrotate, red_vrotate, red_lrotate};

// Gives d up after a vector or list handler succeeded.
Handled without_d(Handled answer, uint32_t d)
{
    if (answer != HANDLED_NO)
        ref_release_word(d);
    return answer;
}

// Hands d, k, s to the handler the class of s chooses.
Handled route(const Route &r, uint32_t d, uint32_t k, uint32_t s)
{
    int32_t dir;
    if (!whole_number(d, &dir) || !rw_desc(s))
        return HANDLED_NO;
    int cls = desc_class(s);
    if (cls == C_MATRIX)
        return r.matrix(d, k, s, 0);
    if (dir != 0)
        return HANDLED_NO;
    RedHandler h = cls == C_VECTOR || cls == C_TVECTOR ? r.vector : cls == C_LIST ? r.list : nullptr;
    return h == nullptr ? HANDLED_NO : without_d(h(k, s, 0, 0), d);
}

} // namespace

Handled red_cut(uint32_t d, uint32_t k, uint32_t s, uint32_t) { return route(CUT, d, k, s); }
Handled red_rotate(uint32_t d, uint32_t k, uint32_t s, uint32_t) { return route(ROTATE, d, k, s); }

Handled red_select(uint32_t d, uint32_t i, uint32_t s, uint32_t)
{
    return route(SELECT, d, i, s) != HANDLED_NO ? HANDLED_EXPR : HANDLED_NO;
}

Handled red_replace(uint32_t d, uint32_t i, uint32_t x, uint32_t s)
{
    int32_t dir;
    if (!whole_number(d, &dir) || !rw_desc(s) || rw_constructor(x))
        return HANDLED_NO;
    int cls = desc_class(s);
    if (cls == C_MATRIX) {
        int xc = rw_desc(x) ? desc_class(x) : 0;
        if (rw_bool(x) || xc == C_SCALAR || xc == C_DIGIT || xc == C_LIST || xc == C_MATRIX)
            return red_mreplace(d, i, x, s);
        if (dir == 0 && xc == C_VECTOR)
            return without_d(red_mre_r(i, x, s, 0), d);
        if (dir == 0 && xc == C_TVECTOR)
            return without_d(red_mre_c(i, x, s, 0), d);
        return HANDLED_NO;
    }
    if (dir != 0)
        return HANDLED_NO;
    if (cls == C_VECTOR || cls == C_TVECTOR)
        return without_d(red_vreplace(i, x, s, 0), d);
    if (cls == C_LIST)
        return without_d(red_lreplace(i, x, s, 0), d);
    return HANDLED_NO;
}

Handled red_unite(uint32_t d, uint32_t a, uint32_t b, uint32_t)
{
    int32_t dir;
    if (!whole_number(d, &dir) || !rw_desc(b))
        return HANDLED_NO;
    int cls = desc_class(b);
    if (cls == C_MATRIX || ((cls == C_VECTOR || cls == C_TVECTOR) && dir != 0))
        return red_munite(d, a, b, 0);
    if (dir != 0)
        return HANDLED_NO;
    if (cls == C_VECTOR || cls == C_TVECTOR)
        return without_d(red_vunite(a, b, 0, 0), d);
    if (cls == C_LIST)
        return without_d(red_lunite(a, b, 0, 0), d);
    return HANDLED_NO;
}
