// The settings and registers of the reduction unit that all its phases share. They are defined
// once, in reduce/globals.cpp; the reduce driver sets the settings from Parms before each request,
// and save_state/restore_state (stacks.h) keep them across a nested reduction.
#pragma once
#include <csignal>
#include <cstdint>

// Number format and precision (set from Parms by the driver).
extern int32_t _prec10;            // decimal digits of division precision
extern int32_t _prec10_mult;       // decimal digits of multiplication precision
extern int32_t _formated;          // 1 fixed format (scalars), 0 variable format (digit numbers)
extern int32_t _base;              // radix of digit numbers
extern int32_t _maxnum;            // _base - 1, the largest digit
extern int32_t _prec;              // division precision in digits of _base
extern int32_t _prec_mult;         // multiplication precision in digits of _base (0: no limit)
extern int32_t _trunc;             // decimal places numbers are written with
extern int32_t _digit_recycling;   // 1: digit operations may reuse operands held only once
extern int32_t _heap_reserved;     // kept for the digit package; saved with the state

// Counting and registers of the evaluation.
extern int32_t _redcnt;            // reduction steps left
extern int32_t _beta_count_only;   // 1: only beta steps are counted
extern int32_t _indent;            // indentation of the trace
extern int32_t _bindings;          // bound-variable bookkeeping of the preprocessor
extern int32_t _bound;             // bound-variable bookkeeping of the preprocessor
extern int32_t _argsneeded;        // arguments still needed (negative: surplus)
extern uint32_t _desc;             // result word of a primitive handler
extern volatile std::sig_atomic_t _interrupt;  // set by the floating-point signal handler

// Request state kept between calls.
extern uint32_t _old_expr_p;       // EXPR descriptor of the last result, or 0
extern int32_t _preproc;           // 1 while a preprocess request runs (no preload entries)
extern uint32_t PRE_LIST;          // preload list descriptor, or 0
extern int32_t anz_PRE;            // elements in use in PRE_LIST (2 per pair)
