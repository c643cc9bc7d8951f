// Program control: the editor state record that lets the editor be left and resumed, the globals
// the main loop shares with the editor, the editor's entry `editor`, the start-up (command line,
// help-file stamp, init file, batch modes) and the fatal-error routine `error`.
// The main loop itself is control/main.cpp; the record lives for the whole process.
#pragma once
#include <cstdint>
#include "editor/params.h"
#include "editor/stacks.h"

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

// Exit status of a batch run whose reduction was refused or stopped on a fatal error; what
// the run writes is written all the same. 1, 8 and 9 are start-up and terminal failures.
constexpr int EXIT_REDUCTION_FAILED = 3;

// The empty expression of the editor's edition: a hole in the whole-expression position.
constexpr uint32_t EMPTY_EXPRESSION = 0x02001E03;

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
extern int Changes;                     // 1: the expression changed since its last translation
extern int initialize;                  // 1: the reduction unit is still to be initialised
extern int rc;                          // step count last requested
extern int rca;                         // step count in use; -1 after a failed request
extern int news;                        // 1 when the news section is shown at start
extern const char *exednm;              // program name in messages
extern int batch;                       // 2 undecided, 0 interactive editing, 1 batch mode
extern int exit_status;                 // status of a normal end: 0, or EXIT_REDUCTION_FAILED
extern char *ia_instream;               // -x source of interactions, or null
extern char *ia_outstream;              // -y target of interactions, or null
extern int compile_only;                // 1 after option -C
extern int edit_vers;                   // editor edition; 1 ("Function") in this system
extern const char *helpfile;            // help file name
extern char msg[81];                    // text of the last failure of a reduction call

editstate *createdst();                         // a new record with all stacks, or null
editstate *storeedst(int fresh, editstate *st); // the current globals into st (or a new record)
void restoreedst(editstate *st);                // the globals from the record
int editor(editstate *st);                      // 0 editing, 2 batch, -1 failure already reported
[[noreturn]] void error(const char *text);      // show text, wait for a key, exit status 1

int editor_start(editstate *st);        // mode 1: command line, init file, batch or editing
long initedit(int first);               // help file name (and FEDITLIB); the help file's stamp
void init_back(int clear);              // one empty expression on each pick buffer S0-S5

// Entry points into other subsystems; those in control/pending.cpp are not built yet and end
// the run with status 1.
int editor_keyloop(editstate *st);      // the key loop; draws the screen first in mode 1
int cmdline_load(const char *name);     // load an expression file into E (rdfile)
int batch_initred();                    // initialise the reduction unit in batch mode
int reduce_request(int count, int steps);       // the reduction call with a step set (redc)
int print_file(const char *name, int format);   // prettyprint a file already loaded into E
void save_result(const char *outfile);  // save E in the Input/Output format and report it
void show_news();                       // the news section of the help file
void redraw_expression();               // redraw the expression after a display switch (display)
