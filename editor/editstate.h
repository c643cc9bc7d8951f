// The editor state record that lets the editor be left and resumed, the request codes the key
// loop leaves in it for the main loop, and the globals the record saves besides the settings
// and the stacks. The main loop (control/main.cpp) creates the record once; it lives for the
// whole process.
#pragma once
#include <cstdint>
#include "editor/params.h"
#include "syntax/stacks.h"

constexpr int SAVED_STACKS = 19;        // E A M M1 M2 B U U2 U3 V S0 S1 S2 S3 R R1 R2 EADR AADR

// initflags of the save area: one-time initialisations already done.
constexpr int32_t INIT_TERMINAL = 2;    // terminal set up
constexpr int32_t INIT_FILE = 4 | 8;    // init file read (the two bits always go together)
constexpr int32_t INIT_EDITENV = 16;    // editor environment read

// Request codes that `editor` leaves for the main loop.
constexpr int32_t REQ_END = 0;          // end the program
constexpr int32_t REQ_REDUCE = 3;       // reduce the prepared expression, then resume the editor
constexpr int32_t REQ_SAVEGRAPH = 10;   // end the program; the expression is in the buffer
constexpr int32_t REQ_EXITGRAPH = 11;   // end the program

// What the editor keeps across a stay in the main loop; only stack records, never their words.
struct editsave {
    edstack stacks[SAVED_STACKS];       // stack records, in the order of SAVED_STACKS
    int32_t dmode;                      // display mode
    int32_t rc;                         // step count last requested
    int32_t rca;                        // step count in use
    int32_t news;                       // 1 when the news are shown at start
    int32_t initflags;                  // INIT_ bits
    char editfil[FILE_KINDS][EDITFIL_SIZE];     // current file names
    char editlib[FILE_KINDS][EDITLIB_SIZE];     // library directories
    char editext[FILE_KINDS][EDITEXT_SIZE];     // extensions
};

// The editor state record: created once by the main loop and handed to every `editor` call.
struct editstate {
    uint32_t *bottom;                   // saved Bottom
    ParmRecord parms;                   // the fields assgnparms copies
    char **argv;                        // the program's argument vector
    int32_t changes;                    // saved Changes
    int32_t counter;                    // saved Counter
    int32_t initialize;                 // saved initialize
    int32_t mode;                       // next entry: 1 start of the run, 2 resume after reduction
    int32_t argc;                       // number of entries in argv
    int32_t request;                    // request code left by editor, REQ_
    editsave *save;                     // the save area, owned by the record
};

extern editstate *p_editstate;          // the process's one editor state record
extern uint32_t *Bottom;                // transfer buffer of reduction words, or null
extern int32_t Counter;                 // number of words in the transfer buffer
extern char start_directory[264];       // working directory at program start
extern int initialize;                  // 1: the reduction unit is still to be initialised
extern int rc;                          // step count last requested
extern int rca;                         // step count in use; -1 after a failed request
extern int news;                        // 1 when the news section is shown at start

editstate *createdst();                         // a new record with all stacks, or null
editstate *storeedst(int fresh, editstate *st); // the current globals into st (or a new record)
void restoreedst(editstate *st);                // the globals from the record
