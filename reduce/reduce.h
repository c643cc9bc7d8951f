// The reduction unit's single entry. Nothing crosses between the editor and the unit but the
// transfer buffer of reduction words and the parameter record.
#pragma once
#include <cstdint>
#include "editor/parms.h"

// Performs the command in parms->redcmd; results are in Bottom, *Counter and *parms.
void reduce(uint32_t *Bottom, int32_t *Counter, ParmRecord *parms);
