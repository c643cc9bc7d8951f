// Entry points whose subsystems are not built yet; each ends the run with status 1.
// Defined in control/pending.cpp.
#pragma once

int print_file(const char *name, int format);   // prettyprint a file already loaded into E
