// The one definition of the reduction unit's state record (declared in globals.h). Its defaults
// are those of a fresh parameter record, so the unit's parts can be driven directly (in tests)
// before the driver has set anything.
#include "reduce/globals.h"

UnitState red;
