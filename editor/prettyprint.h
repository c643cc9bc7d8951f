// Writing listings into files: the pretty-printer's entry for the printing commands, the print
// modes -p and -P and the protocol file. Defined in editor/prettyprint.cpp.
#pragma once

// Writes the file of the given kind (name completed as for every file kind, an Input/Output
// extension cut off first) in mode "w" or "a" with the listing of the expression at the cursor
// (flags: PP_ bits of syntax/printexpr.h). Answers 0, or -1 when the file cannot be opened or
// written, or the user refuses to replace it.
int prettyprint(const char *name, const char *mode, int width, int flags, int kind);
