// What a request tells its caller besides its result: how often the heap was compacted, and the
// first application left unreduced because its result would pass a limit of a descriptor (a
// length or dimension beyond 16 bits). The driver clears both before a reduction and hands them
// back in Parms.compactions and Parms.notice.
#pragma once
#include "reduce/reduce.h"

// Records why an application stays unreduced; only the first refusal of a request is kept.
void refuse_over_limit(const char *text);
void clear_notices();
void report_notices(ParmRecord *parms);
