// Shared by the handlers of prims/: how an operand is recognised, how a scalar result is made,
// and the one way a handler answers HANDLED_VALUE. A handler never gives a reference up before
// its result is complete, so that a jump to the interrupt point (no descriptor left,
// floating-point signal) leaves the application exactly as it was.
#pragma once
#include <cstdint>
#include "reduce/callouts.h"  // Handled
#include "reduce/words.h"

// The operand kinds the handlers tell apart.
enum class Operand {
    other,      // anything no handler of this folder accepts
    integer,    // scalar, type integer: int32 in word 1
    real,       // scalar of any other type: single precision in word 2
    digit,      // digit number
    boolean,    // the constant true or false
    string,     // list of type string
    list,       // list of any other type
    structure,  // matrix, vector or transposed vector, of any element type
};

// The kind of operand w.
inline Operand prim_kind(uint32_t w)
{
    if (rw_bool(w))
        return Operand::boolean;
    if (!rw_desc(w))
        return Operand::other;
    switch (desc_class(w)) {
    case C_SCALAR:
        return desc_type(w) == TY_INTEGER ? Operand::integer : Operand::real;
    case C_DIGIT:
        return Operand::digit;
    case C_LIST:
        return desc_type(w) == TY_STRING ? Operand::string : Operand::list;
    case C_MATRIX:
    case C_VECTOR:
    case C_TVECTOR:
        return Operand::structure;
    default:
        return Operand::other;
    }
}
constexpr bool prim_scalar(Operand k) { return k == Operand::integer || k == Operand::real; }

// The value of a scalar descriptor (an integer converted exactly).
double prim_value(uint32_t d);
bool prim_scalar_is(uint32_t d, int32_t v);  // integer v, or the real v
bool prim_digit_zero(uint32_t d);
bool prim_digit_one(uint32_t d);
bool prim_digit_negative(uint32_t d);

// New scalars with reference count 1; no descriptor left jumps to the interrupt point.
uint32_t prim_new_int(int32_t v);
uint32_t prim_new_real(double v);  // rounded once to single precision
// A digit operation's result; null (no heap left) jumps to the interrupt point.
uint32_t prim_digit(uint32_t d);
// a + b by the signs: equal signs add the magnitudes, otherwise the negative one is subtracted.
uint32_t prim_digit_sum(uint32_t a, uint32_t b);
// a - b by the signs: different signs add the magnitudes, otherwise the smaller is subtracted.
uint32_t prim_digit_difference(uint32_t a, uint32_t b);
// True when v fits a 32-bit integer once truncated toward zero.
bool prim_fits_int(double v);

// The answers HANDLED_VALUE. answer_new: result carries a reference of its own (a fresh
// descriptor, or an operand recycled in place with its count raised); answer_word: a constant result;
// answer_keep: the operand in place `keep` (0 or 1) is the result and keeps its reference.
// All give up one reference on each other operand; b is 0 for one-operand handlers.
Handled answer_new(uint32_t result, uint32_t a, uint32_t b = 0);
Handled answer_word(uint32_t word, uint32_t a, uint32_t b = 0);
Handled answer_keep(int keep, uint32_t a, uint32_t b = 0);
// The result of a structure-wide operation: answer_new, or HANDLED_NO when it gave none.
Handled answer_structure(uint32_t result, uint32_t a, uint32_t b = 0);
// Throws to the interrupt point when the floating-point signal arrived during the handler.
void prim_check_signal();

// Leaves an application unreduced because its result would pass the limit of a length or
// dimension field, with the message the user sees; answers HANDLED_NO.
Handled refuse_over_limit_of(const char *primitive, uint32_t limit);
