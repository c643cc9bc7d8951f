// The evaluating case until it is built: it ends the reduction with a clear message.
#include "match/match.h"
#include "reduce/fatal.h"

int pmredesw(uint32_t, uint32_t, int) { post_mortem("pmredesw: the evaluating case is not supported"); }
int pm_eval_list() { post_mortem("pm_eval_list: the evaluating case is not supported"); }
