// The ordering handlers lt, le, gt, ge and the selections max and min. Scalars order with
// scalars, digit numbers with digit numbers, strings with strings and booleans with booleans
// (false < true); any of them with a structure goes to the structure-wide comparisons. max and
// min answer one of the operands itself.
#include <cstdint>
#include "digits/digits.h"
#include "prims/prims.h"
#include "prims/primsint.h"
#include "reduce/heap.h"

namespace {

bool is_true(uint32_t w) { return rw_const_eq(w, TRUE_W); }
uint32_t word_of(bool v) { return v ? TRUE_W : FALSE_W; }

bool scalar_lt(uint32_t a, uint32_t b)
{
    if (desc_type(a) == TY_INTEGER && desc_type(b) == TY_INTEGER)
        return scal_int(a) < scal_int(b);
    return static_cast<float>(prim_value(a)) < static_cast<float>(prim_value(b));
}

bool scalar_le(uint32_t a, uint32_t b)
{
    if (desc_type(a) == TY_INTEGER && desc_type(b) == TY_INTEGER)
        return scal_int(a) <= scal_int(b);
    return static_cast<float>(prim_value(a)) <= static_cast<float>(prim_value(b));
}

// The structure-wide comparison for an operand of kind k with the structure x.
uint32_t against_structure(Operand k, uint32_t s, uint32_t x, int code)
{
    switch (k) {
    case Operand::integer:
    case Operand::real:
        return scalar_mvt_bop(s, x, code);
    case Operand::digit:
        return digit_mvt_bop(s, x, code);
    case Operand::string:
        return str_mvt_bop(s, x, code);
    case Operand::boolean:
        return bool_mvt_bop(s, x, code);
    case Operand::structure:
        return mvt_mvt_bop(s, x, code);
    default:
        return 0;
    }
}

// Cases with a structure: code with the other operand first, mirrored when the structure is.
Handled with_structure(uint32_t a, uint32_t b, Operand ka, Operand kb, int code, int mirrored)
{
    if (kb == Operand::structure)
        return answer_structure(against_structure(ka, a, b, code), a, b);
    if (ka == Operand::structure)
        return answer_structure(against_structure(kb, b, a, mirrored), a, b);
    return HANDLED_NO;
}

// One relation: whether it is the strict one, whether the operands are swapped (gt, ge), and
// the structure codes in both orders.
struct Relation {
    bool strict;    // lt or gt
    bool swapped;   // gt and ge are lt and le with the operands exchanged
    int code;       // structure code, scalar first
    int mirrored;   // structure code, structure first
};

constexpr Relation LT = {true, false, 6, 3};
constexpr Relation LE = {false, false, 5, 4};
constexpr Relation GT = {true, true, 3, 6};
constexpr Relation GE = {false, true, 4, 5};

// The boolean relation, false < true; the operand words pass through as the tables give them.
uint32_t bool_relation(uint32_t a, uint32_t b, const Relation &r)
{
    if (!r.swapped)
        return r.strict ? (is_true(a) ? FALSE_W : b) : (is_true(a) ? b : TRUE_W);
    return r.strict ? (is_true(b) ? FALSE_W : a) : (is_true(b) ? a : TRUE_W);
}

Handled relation(uint32_t a, uint32_t b, const Relation &r)
{
    Operand ka = prim_kind(a);
    Operand kb = prim_kind(b);
    uint32_t x = r.swapped ? b : a;
    uint32_t y = r.swapped ? a : b;
    if (prim_scalar(ka) && prim_scalar(kb))
        return answer_word(word_of(r.strict ? scalar_lt(x, y) : scalar_le(x, y)), a, b);
    if (ka == Operand::digit && kb == Operand::digit)
        return answer_word(word_of(r.strict ? digit_lt(x, y) : digit_le(x, y)), a, b);
    if (ka == Operand::string && kb == Operand::string)
        return answer_word(word_of(r.strict ? str_lt(x, y) : str_le(x, y)), a, b);
    if (ka == Operand::boolean && kb == Operand::boolean)
        return answer_word(bool_relation(a, b, r), a, b);
    if (ka == Operand::list || kb == Operand::list)
        return HANDLED_NO;
    return with_structure(a, b, ka, kb, r.code, r.mirrored);
}

// max (is_max) or min: the place of the operand that is the result, or -1 when none applies.
int selected(uint32_t a, uint32_t b, Operand ka, Operand kb, bool is_max)
{
    if (prim_scalar(ka) && prim_scalar(kb)) {
        bool above = scalar_lt(b, a);
        return above == is_max ? 0 : 1;
    }
    if (ka == Operand::digit && kb == Operand::digit)
        return is_max ? (digit_le(a, b) ? 1 : 0) : (digit_le(a, b) ? 0 : 1);
    if (ka == Operand::string && kb == Operand::string)
        return is_max ? (str_lt(a, b) ? 1 : 0) : (str_lt(a, b) ? 0 : 1);
    if (ka == Operand::boolean && kb == Operand::boolean)
        return is_max ? (is_true(a) ? 0 : 1) : (is_true(a) ? 1 : 0);
    return -1;
}

Handled selection(uint32_t a, uint32_t b, bool is_max)
{
    Operand ka = prim_kind(a);
    Operand kb = prim_kind(b);
    int place = selected(a, b, ka, kb, is_max);
    if (place >= 0)
        return answer_keep(place, a, b);
    if (ka == Operand::list || kb == Operand::list)
        return HANDLED_NO;
    int code = is_max ? 7 : 8;
    return with_structure(a, b, ka, kb, code, code);
}

} // namespace

Handled red_lt(uint32_t a, uint32_t b, uint32_t, uint32_t) { return relation(a, b, LT); }
Handled red_le(uint32_t a, uint32_t b, uint32_t, uint32_t) { return relation(a, b, LE); }
Handled red_gt(uint32_t a, uint32_t b, uint32_t, uint32_t) { return relation(a, b, GT); }
Handled red_ge(uint32_t a, uint32_t b, uint32_t, uint32_t) { return relation(a, b, GE); }
Handled red_max(uint32_t a, uint32_t b, uint32_t, uint32_t) { return selection(a, b, true); }
Handled red_min(uint32_t a, uint32_t b, uint32_t, uint32_t) { return selection(a, b, false); }
