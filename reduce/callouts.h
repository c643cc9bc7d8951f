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
// sts_dec's message when the heap has no room for the number (the heap's set-up reads it).
inline constexpr const char *STS_DEC_NO_SPACE = "sts_dec: Heap out of space";

// What a primitive handler answers about one application.
enum Handled : int {
    HANDLED_NO = 0,         // not applicable: nothing changed, the application stays
    HANDLED_VALUE = 1,      // the value is in red.kept.desc
    HANDLED_EXPR = 2,       // the expression in red.kept.desc is to be evaluated in its place
};

// Applying primitive functions and primitive closures (prims/prims.h).
struct RedPrims {
    Handled (*red_apply_primitive)();
    uint32_t (*st_prim_clos)(int arity);
    Handled (*red_call_handler)(uint32_t fword, const uint32_t args[4]);
    int (*pfail)(int count, const uint32_t *args, int code);
};

// One instruction word of a compiled pattern as a reader of stored programs sees it.
struct PmInstr {
    bool known = false;          // the matching machine executes this word
    uint8_t operands = 0;        // operand words that follow it
    int8_t desc_class = 0;       // class of the descriptor its first operand is; 0: no descriptor
    uint8_t fixed_jump = 0;      // it moves the program counter by this many words (0: by its size)
    bool distance = false;       // its second operand is a distance from the word
    bool after_in_test = false;  // it must directly follow an IN_TEST and its set
    bool is_in_test = false;     // it is the IN_TEST that such a word follows
    bool is_end = false;         // it ends the program (EOT)
    int8_t slice = 0;            // 1: it opens a slice of the list, -1: it closes the open one
};

// The pattern compiler, case reduction and the writing back of cases (match/match.h), and the
// instruction set as the preprocessed-file service walks stored programs with it.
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
    PmInstr (*pm_instr)(uint32_t word);
    bool (*pm_mvt_type_known)(int type);  // the matrix instructions compare this element type
};

extern RedDigits red_digits;
extern RedPrims red_prims;
extern RedMatch red_match;
