// The structure-wide comparisons, max and min, and the boolean operations on boolean
// structures. Relations give boolean structures (elements 0 and 1); max and min give a
// structure of the operands' kind, sharing the chosen pointer where the elements are strings or
// digit numbers. Codes: 3 s > e, 4 s >= e, 5 s <= e, 6 s < e, 7 max, 8 min.
#include "digits/digits.h"
#include "prims/elementwise.h"
#include "prims/prims.h"
#include "prims/primsint.h"
#include "reduce/fatal.h"

namespace {

bool numeric(int type) { return type == TY_INTEGER || type == TY_REAL; }
bool relation_code(int code) { return code >= 3 && code <= 6; }

// The relation or selection of code between a and b, elements of type T, into dst.
template <typename T, typename A, typename B, typename Out>
void compare_loop(const A &a, const B &b, Out *dst, uint32_t n, int code)
{
    switch (code) {
    case 3:
        map2(view(a), view(b), dst, n, [](T x, T y) { return static_cast<Out>(x > y); });
        break;
    case 4:
        map2(view(a), view(b), dst, n, [](T x, T y) { return static_cast<Out>(x >= y); });
        break;
    case 5:
        map2(view(a), view(b), dst, n, [](T x, T y) { return static_cast<Out>(x <= y); });
        break;
    case 6:
        map2(view(a), view(b), dst, n, [](T x, T y) { return static_cast<Out>(x < y); });
        break;
    case 7:
        map2(view(a), view(b), dst, n, [](T x, T y) { return static_cast<Out>(x < y ? y : x); });
        break;
    default:
        map2(view(a), view(b), dst, n, [](T x, T y) { return static_cast<Out>(y < x ? y : x); });
        break;
    }
}

// Numbers compared with x's elements: as integers when both are (the result of 7 and 8 then
// integer), else as doubles (a real result). a is the first operand, repeated or a block.
template <typename T, typename A, typename B>
uint32_t numbers_compared(const A &a, const B &b, uint32_t shape, int result_type, uint32_t reuse_a,
                          uint32_t reuse_b, int code)
{
    uint32_t n = mvt_size(shape);
    int type = relation_code(code) ? TY_BOOL : result_type;
    uint32_t y = result_target(shape, type, reuse_a, reuse_b);
    if (type == TY_REAL)
        compare_loop<T>(a, b, mvt_reals(y), n, code);
    else
        compare_loop<T>(a, b, int_elements(y), n, code);
    return y;
}

// dst[k] = f(first(k), second(k)) for the n places of a new structure.
template <typename First, typename Second, typename F>
void pointer_loop(uint32_t *dst, uint32_t n, First first, Second second, F f)
{
    for (uint32_t k = 0; k < n; ++k)
        dst[k] = f(first(k), second(k));
}

// Relations and selections of pointer elements (strings or digit numbers) through le and lt:
// first(k) and second(k) are the two elements at place k; a selected element is shared.
template <typename First, typename Second>
uint32_t pointers_compared(uint32_t shape, int type, First first, Second second, int (*le)(uint32_t, uint32_t),
                           int (*lt)(uint32_t, uint32_t), int code)
{
    uint32_t n = mvt_size(shape);
    uint32_t y = new_mvt(desc_class(shape), relation_code(code) ? TY_BOOL : type, mvt_rows(shape), mvt_cols(shape));
    uint32_t *dst = mvt_words(y);
    switch (code) {
    case 3:
        pointer_loop(dst, n, first, second, [le](uint32_t s, uint32_t e) { return le(s, e) ? 0u : 1u; });
        break;
    case 4:
        pointer_loop(dst, n, first, second, [lt](uint32_t s, uint32_t e) { return lt(s, e) ? 0u : 1u; });
        break;
    case 5:
        pointer_loop(dst, n, first, second, [le](uint32_t s, uint32_t e) { return le(s, e) ? 1u : 0u; });
        break;
    case 6:
        pointer_loop(dst, n, first, second, [lt](uint32_t s, uint32_t e) { return lt(s, e) ? 1u : 0u; });
        break;
    case 7:
        pointer_loop(dst, n, first, second, [le](uint32_t s, uint32_t e) { return keep_arg(le(s, e) ? e : s); });
        break;
    default:
        pointer_loop(dst, n, first, second, [le](uint32_t s, uint32_t e) { return keep_arg(le(s, e) ? s : e); });
        break;
    }
    return y;
}

// A pointer element k of structure x.
struct ElementOf {
    uint32_t x;
    uint32_t operator()(uint32_t k) const { return mvt_words(x)[k]; }
};
// The one operand s at every place.
struct Always {
    uint32_t s;
    uint32_t operator()(uint32_t) const { return s; }
};

bool same_shape(uint32_t a, uint32_t b)
{
    return desc_class(a) == desc_class(b) && mvt_rows(a) == mvt_rows(b) && mvt_cols(a) == mvt_cols(b);
}

template <typename TA, typename TB>
uint32_t real_pair(uint32_t a, uint32_t b, int code)
{
    return numbers_compared<double>(block_of<TA>(a), block_of<TB>(b), a, TY_REAL, a, b, code);
}

// A digit number or string s compared with the elements of x, which must be of type.
uint32_t pointer_with(uint32_t s, uint32_t x, int code, int type, int (*le)(uint32_t, uint32_t),
                      int (*lt)(uint32_t, uint32_t), const char *unknown)
{
    if (code < 3 || code > 8)
        post_mortem(unknown);
    if (desc_type(x) != type)
        return 0;
    return pointers_compared(x, type, Always{s}, ElementOf{x}, le, lt, code);
}

} // namespace

uint32_t scalar_mvt_bop(uint32_t s, uint32_t x, int code)
{
    if (code < 3 || code > 8)
        post_mortem("scalar_mvt_bop: Unknown operation received");
    int tx = desc_type(x);
    if (!numeric(tx))
        return 0;
    if (desc_type(s) == TY_INTEGER && tx == TY_INTEGER)
        return numbers_compared<int32_t>(Same<int32_t>{scal_int(s)}, block_of<int32_t>(x), x, TY_INTEGER, x, 0, code);
    Same<double> a{prim_value(s)};
    if (tx == TY_INTEGER)
        return numbers_compared<double>(a, block_of<int32_t>(x), x, TY_REAL, 0, 0, code);
    return numbers_compared<double>(a, block_of<double>(x), x, TY_REAL, x, 0, code);
}

uint32_t digit_mvt_bop(uint32_t s, uint32_t x, int code)
{
    return pointer_with(s, x, code, TY_DIGIT, digit_le, digit_lt, "digit_mvt_bop: Unkown operation received");
}

uint32_t str_mvt_bop(uint32_t s, uint32_t x, int code)
{
    return pointer_with(s, x, code, TY_STRING, str_le, str_lt, "str_mvt_bop: Unkown operation received");
}

uint32_t bool_mvt_bop(uint32_t b, uint32_t x, int code)
{
    if (code < 3 || code > 8)
        post_mortem("bool_mvt_bop: Unknown operation");
    if (desc_type(x) != TY_BOOL)
        return 0;
    // With false < true the answer follows from b alone: 0 stands for x itself.
    constexpr int BY_FALSE[] = {11, 9, 10, 0, 0, 11};
    constexpr int BY_TRUE[] = {9, 10, 0, 11, 10, 0};
    int op = (rw_const_eq(b, TRUE_W) ? BY_TRUE : BY_FALSE)[code - 3];
    return op == 0 ? keep_arg(x) : boolmvt_bop(x, op);
}

uint32_t mvt_mvt_bop(uint32_t a, uint32_t b, int code)
{
    if (!same_shape(a, b))
        return 0;
    int ta = desc_type(a);
    int tb = desc_type(b);
    bool pointers = ta == tb && (ta == TY_STRING || ta == TY_DIGIT);
    bool plain = (numeric(ta) && numeric(tb)) || (ta == TY_BOOL && tb == TY_BOOL);
    if (!pointers && !plain)
        return 0;
    if (code < 3 || code > 8)
        post_mortem(pointers ? "mvt_mvt_bop: Unkown operation received" : "mvt_mvt_bop: Unknown operation received");
    if (ta == TY_STRING)
        return pointers_compared(a, TY_STRING, ElementOf{a}, ElementOf{b}, str_le, str_lt, code);
    if (ta == TY_DIGIT)
        return pointers_compared(a, TY_DIGIT, ElementOf{a}, ElementOf{b}, digit_le, digit_lt, code);
    // Booleans compare as their element words 0 and 1: max is or, min is and.
    if (ta == tb && ta != TY_REAL)
        return numbers_compared<int32_t>(block_of<int32_t>(a), block_of<int32_t>(b), a, ta, a, b, code);
    if (ta == TY_INTEGER)
        return real_pair<int32_t, double>(a, b, code);
    return tb == TY_INTEGER ? real_pair<double, int32_t>(a, b, code) : real_pair<double, double>(a, b, code);
}

uint32_t boolmvt_bop(uint32_t x, int code)
{
    if (code < 9 || code > 11)
        post_mortem("boolmvt_bop: Unknown operation");
    uint32_t n = mvt_size(x);
    uint32_t y = result_target(x, TY_BOOL, x, 0);
    uint32_t *dst = mvt_words(y);
    if (code == 9)
        map1(mvt_words(x), dst, n, [](uint32_t e) { return e == 0 ? 1u : 0u; });
    else
        map1(mvt_words(x), dst, n, [code](uint32_t) { return code == 10 ? 1u : 0u; });
    return y;
}

uint32_t bmvt_bmvt_bop(uint32_t a, uint32_t b, int code)
{
    if (code < 12 || code > 14)
        post_mortem("bmvt_bmvt_bop: Unknown operation");
    if (!same_shape(a, b) || desc_type(a) != TY_BOOL || desc_type(b) != TY_BOOL)
        return 0;
    uint32_t n = mvt_size(a);
    uint32_t y = result_target(a, TY_BOOL, a, b);
    const uint32_t *pa = mvt_words(a);
    const uint32_t *pb = mvt_words(b);
    uint32_t *dst = mvt_words(y);
    if (code == 12)
        map2(pa, pb, dst, n, [](uint32_t x, uint32_t e) { return x != 0 || e != 0 ? 1u : 0u; });
    else if (code == 13)
        map2(pa, pb, dst, n, [](uint32_t x, uint32_t e) { return x != 0 && e != 0 ? 1u : 0u; });
    else
        map2(pa, pb, dst, n, [](uint32_t x, uint32_t e) { return x != 0 ? (e == 0 ? 1u : 0u) : e; });
    return y;
}
