// The reduction unit's mutable state in one record, `red`, defined once in reduce/globals.cpp:
// the number format and registers a nested reduction gives back (`red.kept`), the request's
// options, stop events, timers and the results kept from one request to the next (`red.req`),
// the heap's shared variables (`red.heap`) and the nine reduction stacks. A global record reached
// by name costs what a plain global costs, so the engine keeps reaching it directly.
#pragma once
#include <csignal>
#include <cstddef>
#include <cstdint>

// One reduction stack (push, pop and growth in reduce/stacks.h).
struct StackRecord {
    uint32_t *top;     // slot of the top element; == base when empty
    uint32_t *limit;   // highest slot a push may fill
    uint32_t *base;    // lowest slot, never filled
    char name[8];      // name used in overflow messages
    uint32_t *memory;  // the stack's block (base lies in it, above it in a nested reduction)
    size_t slots;      // the block's size in words
    size_t reserve;    // slots of the block above limit
};

// What a nested reduction must give back: save_state copies the whole record and restore_state
// puts it back, so a field added here is kept without further work. Defaults are those of a
// fresh parameter record, so the unit's parts can be driven directly (in tests) before the
// driver has set anything.
struct KeptState {
    // Number format and precision (set from Parms by the driver).
    int32_t formated = 0;           // 1 fixed format (scalars), 0 variable format (digit numbers)
    int32_t base = 10000;           // radix of digit numbers
    int32_t maxnum = 9999;          // base - 1, the largest digit
    int32_t prec = 2;               // division precision in digits of base
    int32_t prec_mult = 0;          // multiplication precision in digits of base (0: no limit)
    int32_t trunc = 5;              // decimal places numbers are written with
    int32_t digit_recycling = 1;    // 1: digit operations may reuse operands held only once
    int32_t heap_reserved = 0;      // kept for the digit package
    // Counting and registers of the evaluation.
    int32_t redcnt = 0;             // reduction steps left
    int32_t beta_count_only = 0;    // 1: only beta steps are counted
    int32_t indent = 0;             // indentation of the trace
    int32_t bindings = 0;           // bound-variable bookkeeping of the preprocessor
    int32_t bound = 0;              // bound-variable bookkeeping of the preprocessor
    int32_t argsneeded = 0;         // arguments still needed (negative: surplus)
    uint32_t desc = 0;              // result word of a primitive handler
    volatile std::sig_atomic_t interrupt = 0;  // set by the floating-point signal handler
    char *errmes = nullptr;         // where fatal messages go: Parms.errmes while a request runs
};

// The request's settings and events, and what one request leaves for the next.
struct RequestState {
    int32_t prec10 = 5;             // decimal digits of division precision
    int32_t prec10_mult = -1;       // decimal digits of multiplication precision
    // Stop options and events (set from debug_info by the driver).
    int32_t debug_info = 0;         // the request's debug_info bits
    int32_t stop_on_error = 0;      // wrap irreducible applications into an error constructor
    int32_t stop_on_stop = 0;       // stop at STOP expressions
    int32_t stopped_on_error = 0;   // an irreducible application stopped the reduction
    int32_t stopped_on_stop = 0;    // a STOP expression stopped the reduction
    int32_t saved_redcnt = 0;       // steps left at the moment of a stop
    int32_t test_pre = 0;           // 1: the expression has a free variable at top level
    volatile std::sig_atomic_t sigint = 0;  // SIGINT arrived during the request
    // Phase clock reading and durations of the last request, in seconds.
    double tvorher = 0, tpre = 0, tpro = 0, tpos = 0, tges = 0;
    // Kept between requests.
    uint32_t old_expr_p = 0;        // EXPR descriptor of the last result, or 0
    int32_t preproc = 0;            // 1 while a preprocess request runs (no preload entries)
    uint32_t PRE_LIST = 0;          // preload list descriptor, or 0
    int32_t anz_PRE = 0;            // elements in use in PRE_LIST (2 per pair)
};

// The heap's shared variables. Every address is an offset into the one memory area.
struct HeapVariables {
    unsigned char *base = nullptr;  // start of the unit's memory area (16-byte aligned)
    uint32_t StHeapD = 0;           // offset of the lowest descriptor
    uint32_t EnHeapD = 0;           // offset of the last descriptor
    uint32_t deslist = 0;           // head of the free descriptor list (linked through w3), 0 = empty
    int32_t descnt = 0;             // descriptors in use
    uint32_t idcnt = 0;             // descriptors sharing another descriptor's vector
    uint16_t stdesccnt = 0;         // static descriptors
    int32_t inittrigdesc = 0;       // the trigonometric constants exist (cleared by every init)
    int32_t initexpdesc = 0;        // the ln/exp constants exist (cleared by every init)
    // The memory ceiling in bytes: the heap, which starts at heapsize bytes, grows up to it
    // (0: the heap keeps its starting size). Set by the driver from Parms.memceiling.
    uint32_t mem_ceiling = 0;
    int32_t compactions = 0;        // compactions since the driver last cleared the count
    // Static descriptors, made by InitHeapManagement and ReInitHeap and never freed. Hand them
    // out with ref_inc like any other descriptor.
    uint32_t nil = 0;               // empty list (class 3, type 1)
    uint32_t nilstring = 0;         // empty string (class 3, type 6)
    uint32_t nilmat = 0;            // empty matrix (class 4, type 1)
    uint32_t nilvect = 0;           // empty vector (class 8, type 1)
    uint32_t niltvect = 0;          // empty transposed vector (class 9, type 1)
    uint32_t dig0 = 0;              // digit zero
    uint32_t dig1 = 0;              // digit one
    uint32_t digPI = 0;             // pi beyond prec10 decimals (zero until made when prec10 > 100)
    uint32_t digLN2 = 0;            // ln 2 beyond prec10 decimals (zero until made when prec10 > 100)
    uint32_t digRG = 0;             // 10^-prec10, the unit of the last decimal place
    uint32_t work = 0;              // one-digit scratch number of the digit package
};

struct UnitState {
    KeptState kept;
    RequestState req;
    HeapVariables heap;
    StackRecord S_e{};              // E: the expression still to be processed
    StackRecord S_a{};              // A: words already processed
    StackRecord S_m{};              // M: counting copies of open constructors, markers
    StackRecord S_m1{};             // M1: the constructor words as read, parallel to M
    StackRecord S_i{};              // I: argument frames; number variables index into it
    StackRecord S_v{};              // V: name descriptors met during the constant pass
    StackRecord S_tilde{};          // Tilde: free-variable frames of closures
    StackRecord S_hilf{};           // Hilf: scratch space for copies
    StackRecord S_pm{};             // Pm: working stack of the pattern-matching machine
    // The most words one stack may take from the memory ceiling (set_stack_share).
    size_t memory_stack_ceiling = SIZE_MAX;
};
extern UnitState red;
