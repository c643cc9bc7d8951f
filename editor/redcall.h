// The reduction call from the editor: the expression at the cursor goes to the reduction unit
// through the transfer buffer and the result comes back in its place. `redc` runs any set of
// the steps prepare, number format, reduce, preprocess and fetch; the other entries are the
// small command wrappers around `reduce`.
#pragma once
#include "syntax/words.h"

// Step bits of redc.
constexpr int RS_PREPARE = 1;       // translate the expression at the cursor, fill the buffer
constexpr int RS_FETCH = 2;         // fetch the result, translate it back and show it
constexpr int RS_REDUCE = 4;        // reduce (command 4)
constexpr int RS_PREPROCESS = 8;    // preprocess into the file the caller opened (command 64)
constexpr int RS_FORMAT = 64;       // inside prepare: set the number format after translating
constexpr int RS_ENVIRONMENT = 16384;   // alone: show the reduction unit's environment
constexpr int RS_NORMAL = 71;       // prepare, number format, reduce, fetch

// Sent instead of a translation when the expression is unchanged since the last request.
constexpr edword UNCHANGED_EXPR = 0x04000003;

extern char *ia_instream;           // -x source of interactions, or null
extern char *ia_outstream;          // -y target of interactions, or null
extern int compile_only;            // 1 after option -C

// 0 success, -1 a reported failure, -2 the expression at the cursor is not reducible.
int redc(int count, int trace_on, int display, int edition, int ftrace, int steps);
// The expression at the cursor can be reduced; a call whose function name holds the cursor is
// first closed, so that the cursor is on the whole call.
bool reducible_at_cursor();
int redprep(int steps);             // the prepare step: 0, -1 or -2
int redfetch();                     // the fetch step: 0 or -1
int initred();                      // command 1, interactive: 0 or -1
int b_initred();                    // command 1, batch (standard output): 0 or -1
int init2();                        // command 16: 0, or -1 after showing the error
int stopred();                      // command 8192: 0, or -1 after writing errmes
// A request left between prepare and fetch gives the expression at the cursor back from S0.
void release_request();
int batch_initred();                // initialise the reduction unit in batch mode
int reduce_request(int count, int steps);   // the reduction call with a step set (redc)
// Preprocesses the expression at the cursor into the file path (used as given; preprocess.cpp).
// 0 written; -1 or -2 as redc answers, msg then holding the reason (empty when the
// translation's own message was shown), and nothing written. The expression stays at the cursor.
int preprocess_into(const char *path);
