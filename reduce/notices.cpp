// The notices of a request: the heap's compaction count and the first over-limit refusal.
#include "reduce/notices.h"
#include "reduce/heap.h"
#include <cstdio>

namespace {

char refusal[ERRMES_SIZE] = "";

}  // namespace

void refuse_over_limit(const char *text)
{
    if (refusal[0] == '\0')
        std::snprintf(refusal, sizeof refusal, "%s", text);
}

void clear_notices()
{
    refusal[0] = '\0';
    red.heap.compactions = 0;
}

void report_notices(ParmRecord *parms)
{
    parms->compactions = red.heap.compactions;
    std::snprintf(parms->notice, sizeof parms->notice, "%s", refusal);
}
