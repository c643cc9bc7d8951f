// The printing commands of the command line: pp, appEND, priNT, paper (listings of the expression
// at the cursor, each a call of the pretty-printer) and proTOCOLL (the protocol file written
// around every reduction). Each takes the parameter text after the command word and answers 0,
// or -1 after a reported failure.
#pragma once

constexpr int PP_NAME_MAX = 64;         // longest file name these commands take

int cmd_pp(const char *text);           // write a listing
int cmd_append(const char *text);       // append a listing, never asking
int cmd_print(const char *text);        // the explicit form into a Portable/Ascii file
int cmd_paper(const char *text);        // the paper form
int cmd_protocoll(const char *text);    // protocol file name and letters, or off

// -p, -P: the file already loaded into E printed with format 1 (prettyprint) or 17 (paper).
int print_file(const char *name, int format);
