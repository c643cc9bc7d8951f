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
constexpr int RS_NO_EFFECT = 2048;  // carried by the preload set; does nothing
constexpr int RS_ENVIRONMENT = 16384;   // alone: show the reduction unit's environment

// The step sets of the callers.
constexpr int RS_NORMAL = RS_PREPARE | RS_FORMAT | RS_REDUCE | RS_FETCH;       // 71: a reduction
constexpr int RS_PRELOAD = RS_PREPARE | RS_FORMAT | RS_FETCH | RS_NO_EFFECT;   // 2115: no reducing
constexpr int RS_CALL = RS_PREPARE | RS_FORMAT;     // 65: the main loop reduces
constexpr int RS_SAVEGRAPH = RS_PREPARE;            // 1: prepare only
constexpr int RS_TRANSL = RS_PREPARE | RS_FORMAT | RS_FETCH;   // 67: translation only
constexpr int RS_PREPROCESS_INTO = RS_PREPARE | RS_FORMAT | RS_PREPROCESS;   // 73
constexpr int RS_RESUME = RS_FETCH;                 // 2: fetch what the main loop reduced

// What a request shows besides its result; the defaults are those of every caller but the
// command spECIAL.
struct RedOptions {
    int trace = 0;          // trace level of the double-definition check
    int display = 0;        // listings from 3 on, a redraw at any non-zero level
    int edition = 1;        // recorded only
    int ftrace = 0;         // recorded only
};

extern char *ia_instream;           // -x source of interactions, or null
extern char *ia_outstream;          // -y target of interactions, or null
extern int compile_only;            // 1 after option -C

// The answers of a request and its steps.
enum RedAnswer : int {
    RED_OK = 0,
    RED_FAILED = -1,            // a reported failure, msg holding its text
    RED_NOT_REDUCIBLE = -2,     // the expression at the cursor is not reducible
};

// What a failed reduction shows when it left no message of its own in msg.
inline constexpr const char *REDUCE_FAILED = "error in reduce";

// Runs the steps (a set of RS_ bits) with count reduction steps.
RedAnswer redc(int count, int steps, const RedOptions &options = {});
// The expression at the cursor can be reduced; a call whose function name holds the cursor is
// first closed, so that the cursor is on the whole call.
bool reducible_at_cursor();
RedAnswer redprep(int steps);       // the prepare step
RedAnswer redfetch();               // the fetch step: RED_OK or RED_FAILED
int initred();                      // command 1, interactive: 0 or -1
int b_initred();                    // command 1, batch (standard output): 0 or -1
int init2();                        // command 16: 0, or -1 after showing the error
int stopred();                      // command 8192: 0, or -1 after writing errmes
// A request left between prepare and fetch gives the expression at the cursor back from S0.
void release_request();
int batch_initred();                // initialise the reduction unit in batch mode
// Preprocesses the expression at the cursor into the file path (used as given; preprocess.cpp).
// RED_OK written; otherwise a redc answer, msg then holding the reason (empty when the
// translation's own message was shown), and nothing written. The expression stays at the cursor.
RedAnswer preprocess_into(const char *path);
