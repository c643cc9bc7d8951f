// The refusal of a result that would pass a limit of a descriptor: the application stays as it
// is, and the request says why (the editor's message line, standard error in batch runs).
#include "prims/primsint.h"
#include "reduce/notices.h"
#include <cstdio>

Handled refuse_over_limit_of(const char *primitive, uint32_t limit)
{
    char text[ERRMES_SIZE];
    std::snprintf(text, sizeof text, "%s: result over %u elements", primitive, limit);
    refuse_over_limit(text);
    return HANDLED_NO;
}
