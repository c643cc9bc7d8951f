// The entries whose subsystems are not built yet, in one place (editor/pending.cpp).
#pragma once

int print_file(const char *name, int format);   // prettyprint a file already loaded into E
