// The environment of the reduction unit as its user asks for it: the memory the unit was laid
// out with, what of it is in use, the number format it computes in and whether a result is kept
// for continuing.
#pragma once
#include "reduce/reduce.h"

// Writes the listing to standard output; laid_out holds the sizes of the last initialisation.
void print_environment(const ParmRecord &laid_out, const ParmRecord &parms);
