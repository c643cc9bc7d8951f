// The entries of pattern matching until the pattern compiler and the matching machine exist:
// every one ends the reduction with a clear message, so an expression with a case or a when
// clause is refused in preprocessing and never reaches the engine half-built.
#include "match/match.h"
#include "reduce/fatal.h"

namespace {
[[noreturn]] void not_built(const char *routine_message) { post_mortem(routine_message); }
} // namespace

uint32_t pm_ptfu(uint32_t, int) { not_built("pm_ptfu: cases and when clauses are not supported"); }
int pmredsw(uint32_t, uint32_t, int) { not_built("pmredsw: cases are not supported"); }
int pmredesw(uint32_t, uint32_t, int) { not_built("pmredesw: cases are not supported"); }
int pmredwhen(uint32_t, uint32_t) { not_built("pmredwhen: when clauses are not supported"); }
int pm_red_nomat() { not_built("pm_red_nomat: cases are not supported"); }
int pmmat_2() { not_built("pmmat_2: cases are not supported"); }
int pmwhenmat_2() { not_built("pmwhenmat_2: when clauses are not supported"); }
int pm_eval_list() { not_built("pm_eval_list: cases are not supported"); }
int pm_nomat_2() { not_built("pm_nomat_2: cases are not supported"); }
int pm_nomat_when() { not_built("pm_nomat_when: when clauses are not supported"); }
void switch_post(uint32_t) { not_built("switch_post: cases are not supported"); }
void nomat_post(uint32_t) { not_built("nomat_post: cases are not supported"); }
uint32_t st_switch_clos(uint32_t) { not_built("st_switch_clos: cases are not supported"); }
