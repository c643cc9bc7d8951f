// Definitions of the reduction unit's shared settings and registers (declared in globals.h).
// Defaults are those of a fresh parameter record, so the unit's parts can be driven directly
// (in tests) before the driver has set anything.
#include "reduce/globals.h"

int32_t _prec10 = 5;
int32_t _prec10_mult = -1;
int32_t _formated = 0;
int32_t _base = 10000;
int32_t _maxnum = 9999;
int32_t _prec = 2;
int32_t _prec_mult = 0;
int32_t _trunc = 5;
int32_t _digit_recycling = 1;
int32_t _heap_reserved = 0;

int32_t _redcnt = 0;
int32_t _beta_count_only = 0;
int32_t _indent = 0;
int32_t _bindings = 0;
int32_t _bound = 0;
int32_t _argsneeded = 0;
uint32_t _desc = 0;
volatile std::sig_atomic_t _interrupt = 0;

uint32_t _old_expr_p = 0;
int32_t _preproc = 0;
uint32_t PRE_LIST = 0;
int32_t anz_PRE = 0;
