// The records through which the reduction unit calls the layers above it; empty until those
// layers install themselves at start-up.
#include "reduce/callouts.h"

RedDigits red_digits;
RedPrims red_prims;
RedMatch red_match;
