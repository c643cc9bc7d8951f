// Building blocks of the handlers on lists, strings, matrices, vectors and transposed vectors:
// new structures and lists, their element blocks, the value of one element, the whole-number
// argument and number results. Every builder leaves its new descriptor in red.kept.desc as well, so that
// a shortage later in the same handler (which jumps to the interrupt point) releases it; element
// blocks are zeroed, and a release stops at the first empty element (forwards for structures,
// backwards for lists), so a structure fills first to last and a list last to first.
#pragma once
#include <cstdint>
#include "reduce/callouts.h"  // Handled
#include "reduce/heap.h"
#include "reduce/share.h"

// Descriptor words of one class; of any structure class; of a vector or transposed vector.
inline bool of_class(uint32_t w, int cls) { return rw_desc(w) && desc_class(w) == cls; }
inline bool is_structure(uint32_t w) { return rw_desc(w) && is_mvt_class(desc_class(w)); }
inline bool is_vector(uint32_t w) { return of_class(w, C_VECTOR) || of_class(w, C_TVECTOR); }

// Rows, columns and lengths are 16-bit fields.
constexpr uint32_t MAX_DIM = 0xFFFF;

// Elements of a structure.
inline uint32_t mvt_size(uint32_t x) { return mvt_rows(x) * mvt_cols(x); }
inline uint32_t *mvt_words(uint32_t x) { return heap_at(mvt_data(x)); }
inline double *mvt_reals(uint32_t x) { return heap_doubles(mvt_data(x)); }
// Words per element of a type: a real takes two.
constexpr uint32_t words_per_element(int type) { return type == TY_REAL ? 2 : 1; }

// A new structure rows x cols (both at most MAX_DIM, product non-zero) with its zeroed block;
// a shortage jumps to the interrupt point.
uint32_t new_mvt(int cls, int type, uint32_t rows, uint32_t cols);
// The static empty structure of a class, its count raised.
uint32_t empty_mvt(int cls);
// The value of element i of structure x: a new integer or real scalar, a boolean constant word,
// or the element itself with its count raised.
uint32_t element_value(uint32_t x, uint32_t i);
// Stores the value w as element i of y, the other way of element_value: a scalar's value (an
// integer, or a double in a real structure), 1 or 0 for a boolean constant, else the pointer w
// with its count raised.
void store_value(uint32_t y, uint32_t i, uint32_t w);
// Copies n elements of x from index from to index to of y, which has x's type or is real where
// x is integer (the integers converted); pointer elements get their counts raised.
void copy_elements(uint32_t x, uint32_t from, uint32_t y, uint32_t to, uint32_t n);
// The element type of a structure made of elements of types a and b: integer for two integer
// types, real for integer or real with real, otherwise the common type; TY_UNDEF when they differ.
int merged_type(int a, int b);

// The run of n elements a cut keeps: cut >= 0 drops the first cut, cut < 0 the last -cut;
// *first (0-based) and *kept, or false when more than n would go.
bool cut_run(int32_t cut, uint32_t n, uint32_t *first, uint32_t *kept);
// Where old element 0 goes when n elements rotate by k places towards the front: the remainder
// of -k by n with the sign of -k, made non-negative.
uint32_t rotation(int32_t k, uint32_t n);
// Copies n elements of x from index from to y at index to, rotated: old element j of the run
// stands at (j + r) mod n, each element copied once.
void copy_rotated(uint32_t x, uint32_t from, uint32_t y, uint32_t to, uint32_t n, uint32_t r);

// A copy of structure x (its class and shape) with element i replaced by e, or 0 when e does not
// suit x's element type: a scalar into integers (a real one makes every element real) or reals,
// a boolean constant into booleans, a list into strings, a digit number into digits, a matrix
// into matrices when matrices is set.
uint32_t replaced_copy(uint32_t x, uint32_t i, uint32_t e, bool matrices);

// Copies n words from src to dst, taking a reference for every pointer among them.
void put_words(uint32_t *dst, const uint32_t *src, uint32_t n);

// Elements of a list (own vector or sub-list).
inline uint32_t *list_words(uint32_t l) { return heap_at(list_data(l)); }
// The edit field a list built from l carries: l's own, or its parent's for a sub-list.
uint32_t list_edit_of(uint32_t l);
// A new list of type and edit field with n (1 .. MAX_DIM) zeroed elements; a shortage jumps to
// the interrupt point.
uint32_t new_list(int type, uint32_t edit, uint32_t n);
// The empty list of a type: red.heap.nilstring for strings, red.heap.nil otherwise, its count raised.
uint32_t empty_list(int type);
// A sub-list through gen_id; a shortage jumps to the interrupt point.
uint32_t sub_list(uint32_t from, uint32_t to, uint32_t list);
// A sharing structure through gen_many_id; a shortage jumps to the interrupt point.
uint32_t shared_mvt(int target_class, uint32_t source);

// The whole-number argument: an integer scalar, a real scalar of whole single-precision value or
// a digit number of 32-bit whole value gives true and *v; anything else false.
bool whole_number(uint32_t w, int32_t *v);
// A length or dimension as a number: an integer scalar in fixed format, else a digit number.
uint32_t number_result(int32_t v);

// The answers of these handlers: the result carries a reference of its own (a new descriptor,
// a constant word, or an argument passed through `keep_arg`), goes to red.kept.desc, and one reference is
// given up on every argument, in argument order (0 places are skipped). answer_value answers
// HANDLED_VALUE, answer_expression HANDLED_EXPR (the result is to be evaluated further).
inline uint32_t keep_arg(uint32_t w)
{
    ref_inc_word(w);
    return w;
}
Handled answer_value(uint32_t result, uint32_t a1, uint32_t a2 = 0, uint32_t a3 = 0, uint32_t a4 = 0);
Handled answer_expression(uint32_t result, uint32_t a1, uint32_t a2 = 0, uint32_t a3 = 0, uint32_t a4 = 0);
