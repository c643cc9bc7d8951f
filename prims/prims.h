// Primitive functions: the two tables indexed by function code, the calling convention between the
// evaluation engine and a handler, primitive closures and the undoing of a refused application.
// A handler answers 0 (not applicable: nothing changed), 1 (value in _desc) or 2 (expression in
// _desc, to be evaluated); on 1 and 2 it has given up one reference on each descriptor argument.
#pragma once
#include <cstdint>

constexpr int RED_FUNC_TAB_SIZE = 100;  // function codes 0 .. 99; code 0 is empty

// A handler takes the arguments of the application, first argument first; the places beyond
// the function's arity are 0. The last argument is still on top of A during the call.
using RedHandler = int (*)(uint32_t arg1, uint32_t arg2, uint32_t arg3, uint32_t arg4);

extern const RedHandler red_func_tab1[RED_FUNC_TAB_SIZE];  // handler by function code
extern const uint32_t red_func_tab2[RED_FUNC_TAB_SIZE];    // canonical function word, or 0

// The refusing handler: always not applicable.
int red_dummy(uint32_t arg1, uint32_t arg2, uint32_t arg3, uint32_t arg4);

// Calls the handler of fword with args (first argument first); interactions and codes outside the
// tables are refused. An interrupt inside the handler (heap exhausted, floating-point signal)
// counts as a refusal: _desc is released and 0 answered.
int red_call_handler(uint32_t fword, const uint32_t args[4]);

// Applies the primitive function word on top of E to the arguments on A (first argument on top),
// once the engine has collected exactly its arity. Answers the handler's answer: 1 (the value
// replaces the arguments on A), 2 (the expression to evaluate replaces the word on E) or 0 (the
// application was restored unreduced on A: refused, an interaction, a code outside the tables,
// or an interrupt during the handler). Answers 1 and 2 count a step unless only beta steps count.
int red_apply_primitive();

// A primitive closure of the function word on top of E over the arguments on A, with
// _argsneeded arguments still missing; 0 when the heap is exhausted (E and A unchanged).
uint32_t st_prim_clos(int arity);

// Restores an application after a refusal; a1 .. a4 are the words popped from A (0 where the
// arity leaves a place empty). Answers the arguments left over (0 in every correct use).
int failure(int count, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4);
// Rebuilds the unreduced application of function code from count arguments (args[0] first).
int pfail(int count, const uint32_t *args, int code);
