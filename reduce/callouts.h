// What the reduction unit calls in the layers above it. Digit numbers (digits/), primitive
// functions (prims/) and pattern matching (match/) work on the unit's memory and stacks, so
// they sit above it; the unit reaches them only through these three records, which each layer
// fills with its own entries when the program starts (digits_install, prims_install,
// match_install). The entries keep the names, arguments and answers of the functions they
// stand for; a record left empty is a program that forgot to install the layer.
#pragma once
#include <cstdint>

// Number texts on E and the static digit numbers (digits/digits.h).
struct RedDigits {
    void (*digit_set_format)(int32_t div_precision, int32_t mult_precision, int32_t truncation,
                             int32_t formated, int32_t base);
    uint32_t (*sts_dec)(const char *text, int32_t e10);
    uint32_t (*st_dec)();
    void (*ret_dec)(uint32_t x);
    void (*convi)(int32_t v);
    void (*convr)(double v);
    double (*valr)(int *isreal);
    void (*digit_make_constants)();
};

// Applying primitive functions and primitive closures (prims/prims.h).
struct RedPrims {
    int (*red_apply_primitive)();
    uint32_t (*st_prim_clos)(int arity);
    int (*red_call_handler)(uint32_t fword, const uint32_t args[4]);
    int (*pfail)(int count, const uint32_t *args, int code);
};

// The pattern compiler, case reduction and the writing back of cases (match/match.h).
struct RedMatch {
    uint32_t (*pm_ptfu)(uint32_t match, int npatterns);
    int (*pmredsw)(uint32_t sw, uint32_t arg, int first);
    int (*pmredesw)(uint32_t sw, uint32_t arg, int first);
    int (*pmredwhen)(uint32_t match, uint32_t arg);
    int (*pm_red_nomat)();
    int (*pmmat_2)();
    int (*pmwhenmat_2)();
    int (*pm_eval_list)();
    int (*pm_nomat_2)();
    int (*pm_nomat_when)();
    void (*switch_post)(uint32_t sw);
    void (*nomat_post)(uint32_t nomat);
};

extern RedDigits red_digits;
extern RedPrims red_prims;
extern RedMatch red_match;
