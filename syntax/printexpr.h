// Listings of an expression for a page width, laid out by the kwtb formats as the screen is,
// but nothing is elided: what does not fit is replaced by a numbered label (`?_001` for an
// expression, `.._002` for the rest of a list) and printed afterwards in its own section, so
// the whole expression is always in the listing. Three forms: normal, explicit (calls and
// constructor applications unambiguous, read back by reaD) and paper (alternative formats,
// keywords in upper case). The files are written by editor/prettyprint.cpp.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// Print flags.
constexpr int PP_NOASK = 1;         // replace an existing file without asking
constexpr int PP_WAIT = 2;          // afterwards place the cursor, wait for a key, clear the message
constexpr int PP_SEPARATOR = 4;     // start with a line of 57 minus signs and an empty line
constexpr int PP_EXPLICIT = 8;      // explicit form: no labels, `_call_`, `_kon_`, `_konp_`
constexpr int PP_PAPER = 16;        // paper form (takes precedence over PP_EXPLICIT)

// What one listing keeps while it is written.
struct PrintState {
    FILE *out;          // the listing
    int mode;           // PP_PAPER, PP_EXPLICIT or 0
    int width;          // page width; the right margin is width - 2
    int col;            // output column of the current line
    int label;          // number of the next label
};
extern PrintState pps;

// The listing of the expression at the cursor (a whole call when the cursor rests on its
// function name), as prettyprint writes it between opening and closing the file: the optional
// separator line, the expression, its labelled sections in rounds, two newlines. The editor
// stacks are left as they are. Answers 0, or -1 when a write to out failed.
int pp_stream(FILE *out, int width, int flags);
// The same listing as a text, e.g. pp_text(80, 0) for a reduction result shown as text.
std::string pp_text(int width, int flags);

// The layout of the expression read by pp_stream, words numbered from 0 in reading order.
// Prints the sub-expression starting at word `at` in a position of type t at column pps.col:
// c0 is the column after a line break, lim the right margin. Parts that do not fit are
// deferred under labels (never the sub-expression itself when root is set: the first one of a
// section).
void fdispl(size_t at, int t, int c0, int lim, int root = 0);
// Prints the n list elements from word `at` on (a list tail) of element type t with hole flags f
// from column c0 with margin lim.
void pplist(size_t at, int t, int n, unsigned f, int c0, int lim);
// Prints the labelled sections, each after the ones labelled before it, until none is left.
void ppsections();
