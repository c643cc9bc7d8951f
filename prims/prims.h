// Primitive functions: the two tables indexed by function code, the calling convention between the
// evaluation engine and a handler, primitive closures and the undoing of a refused application.
// A handler answers HANDLED_NO (not applicable: nothing changed), HANDLED_VALUE (value in red.kept.desc)
// or HANDLED_EXPR (expression in red.kept.desc, to be evaluated); on the last two it has given up one
// reference on each descriptor argument.
#pragma once
#include <cstdint>
#include "reduce/callouts.h"  // Handled
#include "reduce/globals.h"  // red.kept.desc (the result word), red.kept.argsneeded, red.kept.redcnt, red.kept.beta_count_only

constexpr int RED_FUNC_TAB_SIZE = 100;  // function codes 0 .. 99; code 0 is empty

// A handler takes the arguments of the application, first argument first; the places beyond
// the function's arity are 0. The last argument is still on top of A during the call.
using RedHandler = Handled (*)(uint32_t arg1, uint32_t arg2, uint32_t arg3, uint32_t arg4);

extern const RedHandler red_func_tab1[RED_FUNC_TAB_SIZE];  // handler by function code
extern const uint32_t red_func_tab2[RED_FUNC_TAB_SIZE];    // canonical function word, or 0

// The refusing handler: always not applicable.
Handled red_dummy(uint32_t arg1, uint32_t arg2, uint32_t arg3, uint32_t arg4);

// Calls the handler of fword with args (first argument first); interactions and codes outside the
// tables are refused. An interrupt inside the handler (heap exhausted, floating-point signal)
// counts as a refusal: red.kept.desc is released and HANDLED_NO answered.
Handled red_call_handler(uint32_t fword, const uint32_t args[4]);

// The result of fword on the operands a and b when it is plus, minus, mult or mod on two small
// integers or a comparison, max or min of two digit numbers and no interrupt is pending, with
// both operands released, as its handler answers; 0 (nothing changed) otherwise.
uint32_t prim_quick_result(uint32_t fword, uint32_t a, uint32_t b);
// The same as a handler's answer: HANDLED_VALUE with the result in red.kept.desc, or HANDLED_NO.
Handled prim_quick_answer(uint32_t fword, uint32_t a, uint32_t b);

// Applies the primitive function word on top of E to the arguments on A (first argument on top),
// once the engine has collected exactly its arity. Answers the handler's answer: HANDLED_VALUE
// (the value replaces the arguments on A), HANDLED_EXPR (the expression to evaluate replaces the
// word on E, at every arity: the handler has consumed its arguments either way) or HANDLED_NO (the
// application was restored unreduced on A: refused, an interaction, a code outside the tables,
// or an interrupt during the handler). The two answers but HANDLED_NO count a step unless only
// beta steps count.
Handled red_apply_primitive();

// A primitive closure of the function word on top of E over the arguments on A, with
// red.kept.argsneeded arguments still missing; 0 when the heap is exhausted (E and A unchanged).
uint32_t st_prim_clos(int arity);

// Restores an application after a refusal; a1 .. a4 are the words popped from A (0 where the
// arity leaves a place empty). Answers the arguments left over (0 in every correct use).
int failure(int count, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4);
// Rebuilds the unreduced application of function code from count arguments (args[0] first).
int pfail(int count, const uint32_t *args, int code);

// Scalar arithmetic (integer and real scalars, digit numbers; structures go to the structure-wide
// operations below). Each answers HANDLED_NO or HANDLED_VALUE with the calling convention above.
Handled red_plus(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_minus(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_mult(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_div(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_mod(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_ip(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_abs(uint32_t a, uint32_t, uint32_t, uint32_t);
Handled red_neg(uint32_t a, uint32_t, uint32_t, uint32_t);
Handled red_trunc(uint32_t a, uint32_t, uint32_t, uint32_t);
Handled red_frac(uint32_t a, uint32_t, uint32_t, uint32_t);
Handled red_floor(uint32_t a, uint32_t, uint32_t, uint32_t);
Handled red_ceil(uint32_t a, uint32_t, uint32_t, uint32_t);

// Logic on booleans and boolean structures.
Handled red_not(uint32_t a, uint32_t, uint32_t, uint32_t);
Handled red_or(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_and(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_xor(uint32_t a, uint32_t b, uint32_t, uint32_t);

// Equality, ordering, max and min, element-wise equality of structures.
Handled red_eq(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_neq(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_lt(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_le(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_gt(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_ge(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_max(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_min(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_f_eq(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_f_ne(uint32_t a, uint32_t b, uint32_t, uint32_t);

// The type conversions between single values, vectors, transposed vectors, matrices, lists and
// strings.
Handled red_to_scal(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_to_vect(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_to_tvect(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_to_mat(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_to_list(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_to_field(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_mk_string(uint32_t x, uint32_t, uint32_t, uint32_t);

// The constructor-wise operations: red_vc combines the elements of a vector or transposed vector
// (vc_max .. vc_div), red_c the columns (d = 1) or rows (d = 2) of a matrix (c_max .. c_div);
// the operation is the function word on top of E.
Handled red_vc(uint32_t v, uint32_t, uint32_t, uint32_t);
Handled red_c(uint32_t d, uint32_t m, uint32_t, uint32_t);

// sin, cos, tan, ln and exp of a scalar (in double precision) or a digit number (to
// div_precision decimals).
Handled red_sin(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_cos(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_tan(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_ln(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_exp(uint32_t x, uint32_t, uint32_t, uint32_t);

// String comparisons (string descriptors; 1 or 0; nothing is released).
int str_eq(uint32_t a, uint32_t b);
int str_lt(uint32_t a, uint32_t b);
int str_le(uint32_t a, uint32_t b);

// Lists and strings: slices share the list's vector (red_lselect answers HANDLED_EXPR: the
// element may still need evaluation), every other result is a new list or an argument itself.
Handled red_lselect(uint32_t i, uint32_t list, uint32_t, uint32_t);
Handled red_substr(uint32_t i, uint32_t n, uint32_t list, uint32_t);
Handled red_lcut(uint32_t k, uint32_t list, uint32_t, uint32_t);
Handled red_lrotate(uint32_t k, uint32_t list, uint32_t, uint32_t);
Handled red_lunite(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_reverse(uint32_t list, uint32_t, uint32_t, uint32_t);
Handled red_lreplace(uint32_t i, uint32_t x, uint32_t list, uint32_t);
Handled red_repstr(uint32_t i, uint32_t k, uint32_t r, uint32_t list);
Handled red_ltransform(uint32_t rows, uint32_t cols, uint32_t list, uint32_t);

// Queries: lengths and dimensions, emptiness, class and type constants.
Handled red_dim(uint32_t k, uint32_t x, uint32_t, uint32_t);
Handled red_ldim(uint32_t list, uint32_t, uint32_t, uint32_t);
Handled red_vdim(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_mdim(uint32_t k, uint32_t m, uint32_t, uint32_t);
Handled red_empty(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_class(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_type(uint32_t x, uint32_t, uint32_t, uint32_t);

// Vectors and transposed vectors (a result keeps its source's class), matrices, transpose and
// transform, and the generic five, which hand the work on by the class of their structure.
Handled red_vcut(uint32_t k, uint32_t v, uint32_t, uint32_t);
Handled red_vselect(uint32_t i, uint32_t v, uint32_t, uint32_t);
Handled red_vreplace(uint32_t i, uint32_t x, uint32_t v, uint32_t);
Handled red_vrotate(uint32_t k, uint32_t v, uint32_t, uint32_t);
Handled red_vunite(uint32_t a, uint32_t b, uint32_t, uint32_t);
Handled red_mcut(uint32_t r, uint32_t c, uint32_t m, uint32_t);
Handled red_mselect(uint32_t r, uint32_t c, uint32_t m, uint32_t);
Handled red_mreplace(uint32_t r, uint32_t c, uint32_t x, uint32_t m);
Handled red_mre_c(uint32_t c, uint32_t t, uint32_t m, uint32_t);
Handled red_mre_r(uint32_t r, uint32_t v, uint32_t m, uint32_t);
Handled red_mrotate(uint32_t r, uint32_t c, uint32_t m, uint32_t);
Handled red_munite(uint32_t d, uint32_t a, uint32_t b, uint32_t);
Handled red_transpose(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_transform(uint32_t x, uint32_t, uint32_t, uint32_t);
Handled red_cut(uint32_t d, uint32_t k, uint32_t s, uint32_t);
Handled red_select(uint32_t d, uint32_t i, uint32_t s, uint32_t);
Handled red_replace(uint32_t d, uint32_t i, uint32_t x, uint32_t s);
Handled red_rotate(uint32_t d, uint32_t k, uint32_t s, uint32_t);
Handled red_unite(uint32_t d, uint32_t a, uint32_t b, uint32_t);

// Structure-wide operations on matrices, vectors and transposed vectors: a new result descriptor
// (or an operand with its count raised), also left in red.kept.desc, or 0 when the operands do not fit.
// They never release their operands. Arithmetic codes: 1 s+e, 2 s-e, 3 e-s, 4 s*e, 5 s/e,
// 6 e/s, 7 s mod e, 8 e mod s; 15 abs, 16 trunc, 17 frac, 18 floor, 19 ceil, 20 neg.
// Comparison codes: 3 s>e, 4 s>=e, 5 s<=e, 6 s<e, 7 max, 8 min, 9 not, 10 all true,
// 11 all false, 12 or, 13 and, 14 xor.
uint32_t scal_mvt_op(uint32_t s, uint32_t x, int code);
uint32_t digit_mvt_op(uint32_t s, uint32_t x, int code);
uint32_t mvt_mvt_op(uint32_t a, uint32_t b, int code);
uint32_t mvt_op(uint32_t x, int code);
uint32_t scalar_mvt_bop(uint32_t s, uint32_t x, int code);
uint32_t digit_mvt_bop(uint32_t s, uint32_t x, int code);
uint32_t str_mvt_bop(uint32_t s, uint32_t x, int code);
uint32_t bool_mvt_bop(uint32_t b, uint32_t x, int code);
uint32_t mvt_mvt_bop(uint32_t a, uint32_t b, int code);
uint32_t boolmvt_bop(uint32_t x, int code);
uint32_t bmvt_bmvt_bop(uint32_t a, uint32_t b, int code);

// Fills the reduction unit's call-out record with this layer's entries; called at start-up.
void prims_install();
