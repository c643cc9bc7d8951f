// Batch runs tell the user on standard error why an application stayed unreduced.
#include "control/notice.h"
#include "reduce/reduce.h"
#include <cstdio>

bool refusal_on_stderr(const char *program)
{
    if (Parms.notice[0] == '\0')
        return false;
    std::fprintf(stderr, "%s: %s\n", program, Parms.notice);
    return true;
}
