// The logic handlers not, or, and, xor on the booleans true and false and on boolean
// structures (matrices, vectors, transposed vectors of element type boolean). Results are the
// canonical words; an operand passed through keeps its own word.
#include <cstdint>
#include "prims/prims.h"
#include "prims/primsint.h"
#include "reduce/heap.h"

namespace {

bool is_true(uint32_t w) { return rw_const_eq(w, TRUE_W); }
uint32_t word_of(bool v) { return v ? TRUE_W : FALSE_W; }

bool bool_structure(uint32_t w)
{
    return prim_kind(w) == Operand::structure && desc_type(w) == TY_BOOL;
}

// One binary operation: its value on two booleans, what a boolean constant does with a boolean
// structure (the structure itself when it is neutral, else a one-operand code), and the code
// for two structures.
struct LogicRule {
    bool (*value)(bool, bool);
    bool neutral;       // the constant that leaves the structure unchanged
    int absorbing_code; // boolmvt_bop code for the other constant
    int both_code;      // bmvt_bmvt_bop code
};

bool or_value(bool a, bool b) { return a || b; }
bool and_value(bool a, bool b) { return a && b; }
bool xor_value(bool a, bool b) { return a != b; }

constexpr LogicRule OR_RULE = {or_value, false, 10, 12};
constexpr LogicRule AND_RULE = {and_value, true, 11, 13};
constexpr LogicRule XOR_RULE = {xor_value, false, 9, 14};

// A boolean constant c in place `cplace` with the boolean structure x.
Handled constant_with_structure(uint32_t c, uint32_t x, int cplace, const LogicRule &rule, uint32_t a,
                            uint32_t b)
{
    if (is_true(c) == rule.neutral)
        return answer_keep(1 - cplace, a, b);
    return answer_structure(boolmvt_bop(x, rule.absorbing_code), a, b);
}

Handled logic(uint32_t a, uint32_t b, const LogicRule &rule)
{
    bool ba = rw_bool(a);
    bool bb = rw_bool(b);
    if (ba && bb)
        return answer_word(word_of(rule.value(is_true(a), is_true(b))), a, b);
    if (ba && bool_structure(b))
        return constant_with_structure(a, b, 0, rule, a, b);
    if (bb && bool_structure(a))
        return constant_with_structure(b, a, 1, rule, a, b);
    if (bool_structure(a) && bool_structure(b))
        return answer_structure(bmvt_bmvt_bop(a, b, rule.both_code), a, b);
    return HANDLED_NO;
}

} // namespace

Handled red_not(uint32_t a, uint32_t, uint32_t, uint32_t)
{
    if (rw_bool(a))
        return answer_word(word_of(!is_true(a)), a);
    if (bool_structure(a))
        return answer_structure(boolmvt_bop(a, 9), a);
    return HANDLED_NO;
}

Handled red_or(uint32_t a, uint32_t b, uint32_t, uint32_t) { return logic(a, b, OR_RULE); }
Handled red_and(uint32_t a, uint32_t b, uint32_t, uint32_t) { return logic(a, b, AND_RULE); }
Handled red_xor(uint32_t a, uint32_t b, uint32_t, uint32_t) { return logic(a, b, XOR_RULE); }
