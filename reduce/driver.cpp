// The reduce driver: the commands of the reduction unit and its fatal-error protocol.
#include "reduce/reduce.h"
#include <cstring>

void reduce(uint32_t *, int32_t *Counter, ParmRecord *parms)
{
    parms->errorflag = 1;
    std::strncpy(parms->errmes, "reduce: the reduction unit is not built yet", ERRMES_SIZE - 1);
    *Counter = 0;
}
