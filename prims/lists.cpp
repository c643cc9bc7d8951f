// The list and string handlers lselect, substr, lcut, lrotate, lunite, reverse, lreplace,
// repstr and ltransform. Slices share their source's vector through sub-lists, and so do the
// results of lunite (listgrowth.cpp); every other list result is a new list of exactly its
// length, whose pointer elements carry references of their own. A result longer than a length field holds is refused like any other unfit argument.
#include "prims/listgrowth.h"
#include "prims/prims.h"
#include "prims/primsint.h"
#include "prims/structs.h"
#include <algorithm>

namespace {

bool is_list(uint32_t w) { return of_class(w, C_LIST); }

// A new list of l's type and edit field holding n elements; fill it with put.
uint32_t list_like(uint32_t l, int type, uint32_t n) { return new_list(type, list_edit_of(l), n); }

// A rotated copy of the n words at src in dst: old element j stands at (j + r) mod n.
void put_rotated(uint32_t *dst, const uint32_t *src, uint32_t n, uint32_t r)
{
    put_words(dst + r, src, n - r);
    put_words(dst, src + n - r, r);
}

} // namespace

Handled red_lselect(uint32_t i, uint32_t list, uint32_t, uint32_t)
{
    int32_t k;
    if (!whole_number(i, &k) || !is_list(list) || k < 1 || static_cast<uint32_t>(k) > list_dim(list))
        return HANDLED_NO;
    uint32_t e = list_words(list)[k - 1];
    uint32_t at = static_cast<uint32_t>(k);
    // A character of a string is handed out as a string of one character.
    uint32_t result = desc_type(list) == TY_STRING && rw_char(e) ? sub_list(at, at, list) : keep_arg(e);
    return answer_expression(result, i, list);
}

Handled red_substr(uint32_t i, uint32_t n, uint32_t list, uint32_t)
{
    int32_t from, count;
    if (!whole_number(i, &from) || !whole_number(n, &count) || !is_list(list))
        return HANDLED_NO;
    int64_t len = list_dim(list);
    if (from < 1 || count < 0 || from > len || int64_t{from} + count - 1 > len)
        return HANDLED_NO;
    uint32_t f = static_cast<uint32_t>(from);
    uint32_t result = count == 0 ? empty_list(desc_type(list)) : sub_list(f, f + static_cast<uint32_t>(count) - 1, list);
    return answer_value(result, i, n, list);
}

Handled red_lcut(uint32_t k, uint32_t list, uint32_t, uint32_t)
{
    int32_t cut;
    uint32_t first, n;
    if (!whole_number(k, &cut) || !is_list(list) || !cut_run(cut, list_dim(list), &first, &n))
        return HANDLED_NO;
    uint32_t result = n == 0 ? empty_list(desc_type(list)) : sub_list(first + 1, first + n, list);
    return answer_value(result, k, list);
}

Handled red_lrotate(uint32_t k, uint32_t list, uint32_t, uint32_t)
{
    int32_t by;
    if (!whole_number(k, &by) || !is_list(list))
        return HANDLED_NO;
    uint32_t n = list_dim(list);
    int type = desc_type(list);
    if (n == 0)
        return answer_value(empty_list(type), k, list);
    uint32_t r = rotation(by, n);
    if (r == 0)
        return answer_value(keep_arg(list), k, list);
    uint32_t result = list_like(list, type, n);
    put_rotated(list_words(result), list_words(list), n, r);
    return answer_value(result, k, list);
}

Handled red_lunite(uint32_t a, uint32_t b, uint32_t, uint32_t)
{
    if (!is_list(a) || !is_list(b) || desc_type(a) != desc_type(b))
        return HANDLED_NO;
    uint32_t na = list_dim(a);
    uint32_t nb = list_dim(b);
    if (na + nb == 0)
        return answer_value(keep_arg(b), a, b);
    if (na + nb > MAX_DIM)
        return refuse_over_limit_of("lunite", MAX_DIM);
    return answer_value(united_with_room(a, b), a, b);
}

Handled red_reverse(uint32_t list, uint32_t, uint32_t, uint32_t)
{
    if (!is_list(list))
        return HANDLED_NO;
    uint32_t n = list_dim(list);
    int type = desc_type(list);
    if (n == 0)
        return answer_value(empty_list(type), list);
    uint32_t result = list_like(list, type, n);
    put_words(list_words(result), list_words(list), n);
    std::reverse(list_words(result), list_words(result) + n);
    return answer_value(result, list);
}

Handled red_lreplace(uint32_t i, uint32_t x, uint32_t list, uint32_t)
{
    int32_t at;
    if (!whole_number(i, &at) || !is_list(list) || rw_constructor(x))
        return HANDLED_NO;
    uint32_t n = list_dim(list);
    if (at < 1 || static_cast<uint32_t>(at) > n)
        return HANDLED_NO;
    int type = desc_type(list);
    uint32_t element = x;
    if (type == TY_STRING) {
        // Into a string goes a string of at most one element: its element, or itself when empty.
        if (prim_kind(x) != Operand::string || list_dim(x) > 1)
            return HANDLED_NO;
        if (list_dim(x) == 1)
            element = list_words(x)[0];
    }
    uint32_t result = list_like(list, type, n);
    uint32_t *dst = list_words(result);
    const uint32_t *src = list_words(list);
    uint32_t place = static_cast<uint32_t>(at) - 1;
    put_words(dst, src, place);
    put_words(dst + place, &element, 1);
    put_words(dst + place + 1, src + place + 1, n - place - 1);
    return answer_value(result, i, x, list);
}

Handled red_repstr(uint32_t i, uint32_t k, uint32_t r, uint32_t list)
{
    int32_t from, count;
    if (!whole_number(i, &from) || !whole_number(k, &count) || !is_list(list) || !is_list(r))
        return HANDLED_NO;
    int type = desc_type(list);
    int64_t len = list_dim(list);
    if (desc_type(r) != type || from < 1 || count < 0 || int64_t{from} + count > len + 1)
        return HANDLED_NO;
    int64_t total = len - count + list_dim(r);
    if (total > MAX_DIM)
        return refuse_over_limit_of("repstr", MAX_DIM);
    if (total == 0)
        return answer_value(empty_list(type), i, k, r, list);
    uint32_t head = static_cast<uint32_t>(from) - 1;
    uint32_t tail_from = head + static_cast<uint32_t>(count);
    uint32_t nr = list_dim(r);
    uint32_t result = list_like(list, type, static_cast<uint32_t>(total));
    uint32_t *dst = list_words(result);
    put_words(dst, list_words(list), head);
    put_words(dst + head, list_words(r), nr);
    put_words(dst + head + nr, list_words(list) + tail_from, static_cast<uint32_t>(len) - tail_from);
    return answer_value(result, i, k, r, list);
}

namespace {

// The element type of a matrix made of the words of a list: one kind throughout, or TY_UNDEF.
int common_element_type(const uint32_t *w, uint32_t n)
{
    int type = TY_UNDEF;
    for (uint32_t k = 0; k < n; ++k) {
        int t;
        switch (prim_kind(w[k])) {
        case Operand::boolean:
            t = TY_BOOL;
            break;
        case Operand::integer:
            t = TY_INTEGER;
            break;
        case Operand::real:
            t = TY_REAL;
            break;
        case Operand::digit:
            t = TY_DIGIT;
            break;
        case Operand::string:
            t = TY_STRING;
            break;
        case Operand::structure:
            t = desc_class(w[k]) == C_MATRIX ? TY_MATRIX : TY_UNDEF;
            break;
        default:
            t = TY_UNDEF;
        }
        bool numbers = (t == TY_INTEGER || t == TY_REAL) && (type == TY_INTEGER || type == TY_REAL);
        if (t == TY_UNDEF || (k > 0 && t != type && !numbers))
            return TY_UNDEF;
        type = numbers ? std::max(type, t) : t;
    }
    return type;
}

} // namespace

Handled red_ltransform(uint32_t rows, uint32_t cols, uint32_t list, uint32_t)
{
    int32_t nr, nc;
    if (!whole_number(rows, &nr) || !whole_number(cols, &nc) || !is_list(list) || desc_type(list) != TY_NIL)
        return HANDLED_NO;
    uint32_t n = list_dim(list);
    if (nr == 0 && nc == 0 && n == 0)
        return answer_value(empty_mvt(C_MATRIX), rows, cols, list);
    if (nr < 1 || nc < 1 || int64_t{nr} * nc != n)
        return HANDLED_NO;
    int type = common_element_type(list_words(list), n);
    if (type == TY_UNDEF)
        return HANDLED_NO;
    uint32_t m = new_mvt(C_MATRIX, type, static_cast<uint32_t>(nr), static_cast<uint32_t>(nc));
    for (uint32_t k = 0; k < n; ++k)
        store_value(m, k, list_words(list)[k]);
    return answer_value(m, rows, cols, list);
}
