// Between the parser's entry (parser.cpp) and its insertion rules (parse_insert.cpp): the
// result of a successful parse. Not for use outside the parser.
#pragma once
#include "syntax/parser.h"

// A parsed result: n items on res, each mirrored (as transport lays it), the last item on top.
struct ParseResult {
    edstack *res;   // B, or U in list mode
    int n;          // number of items (several for a list typed into a list position)
    int t;          // type the line was read for
    int t0;         // type of the word under the cursor (29 at the name of a call)
};

int settle_result(const ParseResult &res);     // retype 28/38 to t and def to 30; answer r
void insert_result(const ParseResult &res);    // put the items at the cursor by the rules

// The number of the kept frame and the frames waiting above it (-1 for none): equal numbers,
// equal readers waiting.
int parse_waiting(int frame);
// A new element: the readers forget what they numbered and which searches are known.
void parse_element();
// One attempt from the start of the element at *p, read as one expression of type t or, with
// list, as a comma-separated list; the answer of getexp or getlst.
int parse_attempt(int t, bool list, const char **p);
// The next attempt read on from choice point d with the type its entry now holds, as the last
// attempt read up to it: false (nothing done) when the way back to d was not kept, and then
// the attempt must start from the beginning.
bool parse_resume(int d, const char **p, int *answer);
