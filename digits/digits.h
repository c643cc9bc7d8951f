// Arbitrary-precision numbers of the reduction unit: digit numbers (signed, any length, in base
// red.kept.base) held in class-2 descriptors, their arithmetic, and the number texts through which
// numbers travel on the stacks. Every operation answers a new reference the caller owns and
// leaves its operands' references with the caller; a null answer means the heap is exhausted.
#pragma once
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Digit number: descriptor of class C_DIGIT (2), type TY_DIGIT (7).
//
//   OFFSET SIZE  FIELD
//   0      4     header   ref_count(16) | class 2 | type 7          e.g. 0x00010207
//   4      4     w1       sign(16) | n(16)          sign 0 positive, 1 negative; n digits
//   8      4     w2       exp (int32)               power of B the top digit stands for
//   12     4     w3       heap block of n 32-bit digits, least significant first
//
//   value = (-1)^sign x sum(i = 0 .. n-1) digits[i] x B^(exp - (n-1) + i)
//
// Normal form, kept by every operation: 0 <= digit <= B-1; neither digits[n-1] nor digits[0]
// is 0 except in zero, which is recognised by digits[0] == 0 (its sign and exp mean nothing;
// operations answer the static `red.heap.dig0`). A number is an integer exactly when n <= exp + 1.
//
// Worked examples in base B = 10000:
//   12.5       n 2, exp 0,  digits { 5000, 12 }        12 x 10000^0 + 5000 x 10000^-1
//   -123456789 n 3, exp 2,  digits { 6789, 2345, 1 }   sign 1
//   10000      n 1, exp 1,  digits { 1 }               low zero digits are never stored
//   0.000012345 n 2, exp -2, digits { 5000, 1234 }   1234 x 10000^-2 + 5000 x 10000^-3
//
// Precision (globals of reduce/globals.h): a quotient is cut at min(0, exp(a) - exp(b)) - red.kept.prec
// base digits; a product keeps at most red.kept.prec_mult + 1 digits (red.kept.prec_mult 0: all of them).
// Recycling (red.kept.digit_recycling 1): an operand that only the caller holds (ref_count 1) and that
// would be copied into the result may be changed in place and answered with ref_count 2.
// ---------------------------------------------------------------------------------------------

// Two-operand arithmetic; the operands are not consumed.
uint32_t digit_add(uint32_t a, uint32_t b);   // sign(a) x (|a| + |b|), exact
uint32_t digit_sub(uint32_t a, uint32_t b);   // |a| - |b|, exact, negative when |a| < |b|
uint32_t digit_mul(uint32_t a, uint32_t b);   // a x b, cut to red.kept.prec_mult
// a + b and a - b with the signs: built from digit_add and digit_sub (the sign of a zero means
// nothing), exact.
uint32_t digit_signed_add(uint32_t a, uint32_t b);
uint32_t digit_signed_sub(uint32_t a, uint32_t b);
uint32_t digit_div(uint32_t a, uint32_t b);   // a / b, cut per red.kept.prec; null when b is zero
uint32_t digit_mod(uint32_t a, uint32_t b);   // a - trunc(a/b) x b, sign of a; null when b is zero
// Small integers as machine words: digits/smallint.h.

// Comparisons: 1 or 0.
int digit_eq(uint32_t a, uint32_t b);
int digit_lt(uint32_t a, uint32_t b);
int digit_le(uint32_t a, uint32_t b);

// One-operand operations.
uint32_t digit_abs(uint32_t x);
uint32_t digit_neg(uint32_t x);
uint32_t digit_trunc(uint32_t x);   // integer part toward zero
uint32_t digit_frac(uint32_t x);    // x - trunc(x), sign of x
uint32_t digit_floor(uint32_t x);
uint32_t digit_ceil(uint32_t x);

// Conversions to and from machine integers.
uint32_t conv_int_digit(uint32_t u);            // the digit number of u
int conv_digit_int(uint32_t x, int32_t *v);     // 1 and *v when x is a whole 32-bit value, else 0
// A new number of the k most significant digits of x; out of heap is fatal.
uint32_t sub_dig(uint32_t x, uint32_t k);

// sin, cos, tan, ln and exp of digit number x to red.req.prec10 decimals, by series: a new number.
// Fatal ends: no heap for the computation ("rbibfunc : Heap out of space"), ln of x <= 0, tan
// where the cosine is 0, and the interrupt key.
uint32_t digit_sin(uint32_t x);
uint32_t digit_cos(uint32_t x);
uint32_t digit_tan(uint32_t x);
uint32_t digit_ln(uint32_t x);
uint32_t digit_exp(uint32_t x);
// The first static red.heap.digPI, red.heap.digLN2 and red.heap.digRG of a new heap, at the current red.req.prec10.
void digit_make_constants();

// Sets red.req.prec10, red.req.prec10_mult, red.kept.formated, red.kept.base, red.kept.maxnum, red.kept.prec, red.kept.prec_mult and red.kept.trunc from the
// parameter fields; the driver calls it for every request and format change.
void digit_set_format(int32_t div_precision, int32_t mult_precision, int32_t truncation,
                      int32_t formated, int32_t base);
// Base-B digits for a precision of decimals decimal digits: trunc(decimals x ln 10 / ln B + 0.9999).
int32_t digit_precision(int32_t decimals, int32_t base);

// ---------------------------------------------------------------------------------------------
// Number texts, read from the top of E downward:
//   [EXPONENT 0x000200BC, PLUS|MINUS, exponent digits .., '.'] PLUS|MINUS, mantissa characters
// Each character is (c << 16) | 7, the last one (c << 16) | 6; a text whose point is its last
// character is an integer text ("123."). The real zero is the sign-less text "0.0".
// ---------------------------------------------------------------------------------------------

// Pops one number text from E: a scalar descriptor with red.kept.formated set, else a digit number.
uint32_t st_dec();
// Pops an integer text (sign, digits, point) and answers its value.
int32_t vali();
// Pops a number text and answers its value; *isreal is 1 when the value is a real.
double valr(int *isreal);
// Push the text of v on E: convi an integer text, convr a text cut to red.kept.trunc decimal places.
void convi(int32_t v);
void convr(double v);
// Pushes the text of digit number x on E, cut to red.kept.trunc decimal places; releases x.
void ret_dec(uint32_t x);
// A static digit number of value text x 10^e10 (reference count 2, counted in red.heap.stdesccnt);
// text is decimal digits with an optional leading '-' and at most one '.'.
uint32_t sts_dec(const char *text, int32_t e10);

// Fills the reduction unit's call-out record with this layer's entries; called at start-up.
void digits_install();
