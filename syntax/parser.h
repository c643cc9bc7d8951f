// The expression parser: turns one line of text into editor words for the hole under the cursor.
// It has no grammar of its own: it walks the formats of kwtb for the hole's type, builds the
// result on B (mirrored, as transport lays it) and backtracks over the alternative types of
// sct/sct0, one reading per attempt (an attempt reads on from the choice point it varies),
// reporting the failure furthest in the text. getexp is declared in syntax.h (matrix readers).
#pragma once
#include <cstdint>
#include <vector>
#include "syntax/stacks.h"
#include "syntax/syntax.h"

constexpr int16_t PARSE_UNSET = -2;     // type of an entry not reached yet
constexpr int ERRTEXT_SIZE = 80;        // the failure text kept in external mode
constexpr int PARSE_ATTEMPTS = 5000;    // readings tried for one element since one got further
                                        // into the text, before giving up: the alternatives of
                                        // n names can combine in 2^n ways
constexpr int PARSE_DEPTH = 4000;       // nesting a text may have: deeper text is refused, since
                                        // the readers recurse once per level of nesting

// One choice point: the type tried now, the hole's own type, the alternative last taken.
struct ParseEntry {
    int16_t type;   // type currently read; PARSE_UNSET when not reached
    int16_t own;    // the hole's own type (indexes sct / sct0); -1 when not reached
    int16_t alt;    // index of the alternative last taken from sct; -1 none
};

// The parser's state, alive during one call of input.
struct ParserState {
    std::vector<ParseEntry> parse;      // entry 0 is the outermost hole of the line; the table
                                        // grows with the choice points an attempt reaches
    int level;                          // number of the current choice point
    int mlev;                           // highest choice point reached in the attempt
    int depth;                          // readers of one expression now active
    int active;                         // 1 while input parses a line: getexp keeps choice
                                        // points only then (the matrix readers also call it)
    const char *text;                   // the start of the text being read
    long toodeep;                       // where the text first nested deeper than PARSE_DEPTH;
                                        // -1 while it has not
    edword tm;                          // top of M when input started (enclosing constructor)
    edword m1top;                       // top of M1 when input started
    char errtext[ERRTEXT_SIZE];         // text of the last failure in external mode
};
extern ParserState parser;
extern int EXT_INPUT_MODE;              // 1 while ext_input runs: no insertion, no messages

// Reads and inserts one expression at the cursor; backtrack 0 tries no alternatives.
// 1 inserted, 0 nothing inserted (empty line, cancelled, failure in external mode),
// -1 the buffer for a long preset text could not be allocated.
int input(char *buf, int size, int backtrack);
// Parses text as if typed at the cursor, leaving the edited expression alone: on success dst
// holds the expression (as a pick buffer holds it) and the answer is 1; on failure the error
// text is shown at row 0, column 10 and kept in parser.errtext, and the answer is 0.
int ext_input(const char *text, int size, int backtrack, edstack *dst);

// Readers: answer the next character (0 at the end), -1 a failure without message, or a
// coded lexical error (lexerr). Each leaves one expression per hole read on B.
int getlst(int t, const char **p, int close);                   // comma-separated list
// Matches the next literal of a format: 1 matched, 0 absent, -1 absent and guarded (^E).
int cutword(const char **fmt, const char **p, int keepblanks);
