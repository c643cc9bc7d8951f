// The entry points of the structure-wide operations on matrices, vectors and transposed
// vectors. Until their element-by-element work is built, every one gives no result, so each
// application that needs one stays unreduced, exactly as for operands that do not fit.
#include "prims/prims.h"

uint32_t scal_mvt_op(uint32_t, uint32_t, int) { return 0; }
uint32_t digit_mvt_op(uint32_t, uint32_t, int) { return 0; }
uint32_t mvt_mvt_op(uint32_t, uint32_t, int) { return 0; }
uint32_t mvt_op(uint32_t, int) { return 0; }
uint32_t scalar_mvt_bop(uint32_t, uint32_t, int) { return 0; }
uint32_t digit_mvt_bop(uint32_t, uint32_t, int) { return 0; }
uint32_t str_mvt_bop(uint32_t, uint32_t, int) { return 0; }
uint32_t bool_mvt_bop(uint32_t, uint32_t, int) { return 0; }
uint32_t mvt_mvt_bop(uint32_t, uint32_t, int) { return 0; }
uint32_t boolmvt_bop(uint32_t, int) { return 0; }
uint32_t bmvt_bmvt_bop(uint32_t, uint32_t, int) { return 0; }
