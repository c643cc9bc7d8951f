// The command line (F8): the command table `cmdtb` with its abbreviation search, the reader
// `getcmd` that finds a command and runs it, and the commands themselves, one group per file:
// reduction (cmd_reduce.cpp), files (cmd_files.cpp), parameters (cmd_parms.cpp), the display
// and the cursor (cmd_display.cpp), the shell and the outside world (cmd_shell.cpp) and
// preprocessing (cmd_preprocess.cpp); the printing commands are those of editor/printcmds.cpp.
// Every command gets the parameter text (the line after the command word, blanks skipped) and
// answers as getcmd does: 3, 10 and 11 end the editing, 0 or more success, -1 a reported
// failure, -2 nothing to reduce.
#pragma once
#include <string>

// Codes of the commands; rows of cmdtb with the same code are aliases.
enum CmdCode : int {
    EC_NOT_IMPLEMENTED = 0,
    EC_REDUCE, EC_CALL, EC_SAVEGRAPH, EC_PRELOAD, EC_SPECIAL, EC_TRANSL, EC_PREPROCESS,
    EC_EXIT, EC_EXITGRAPH,
    EC_SAVE, EC_GET, EC_STORE, EC_LOAD, EC_READ,
    EC_PP, EC_APPEND, EC_PRINT, EC_PAPER, EC_DOC, EC_PROTOCOLL,
    EC_LIB, EC_EXT, EC_INITFILE, EC_INITPARMS, EC_SAVEPARMS, EC_EDITPARMS, EC_REDPARMS,
    EC_TIME,
    EC_REDCNT, EC_DIVPRECISION, EC_MULTPRECISION, EC_TRUNCATION, EC_PAGESIZE, EC_HEAPDES,
    EC_HEAPSIZE, EC_QSTACKSIZE, EC_MSTACKSIZE, EC_ISTACKSIZE, EC_BASE, EC_FIXFORMAT,
    EC_VARFORMAT, EC_BETACOUNT, EC_SET_STOP, EC_CLR_STOP, EC_SET_ERROR, EC_CLR_ERROR,
    EC_DOUBLE, EC_IAMODE, EC_CURMODE, EC_DMODE, EC_WIDTH,
    EC_SMALL, EC_DDECL, EC_DGOAL, EC_DFCT, EC_DTDECL, EC_VERTICAL, EC_VERT1, EC_VERT2,
    EC_FINDEXPRESSION, EC_REPLACE, EC_COMP,
    EC_APPLY, EC_FUNCTION, EC_ARITY, EC_STACK, EC_HELP, EC_DEFKEYS, EC_VERSION,
    EC_SWITCH, EC_REFRESH, EC_SIZE, EC_SCREENSWITCH, EC_ENVIRONMENT, EC_SHELL, EC_CMD,
    EC_CAT,
    EC_SHOWKEYS, EC_UNDO, EC_REDO, EC_STEPPER,
    EC_FIND = 231,                     // findexpr's codes: search from the cursor
    EC_NEXT = 232,                     // search after the cursor
};

struct CmdRow {
    const char *name;                   // lower-case part typed in full, upper-case tail optional
    CmdCode code;
};
constexpr int CMDTB_ROWS = 113;
extern const CmdRow cmdtb[CMDTB_ROWS];  // searched in row order: the first match wins

// The row of the command word at the start of *text (blanks skipped first), *text moved past
// the word and the blanks after it; -1 when no row matches (*text then unchanged).
int cmdsearch(const char **text, const CmdRow *table, int rows);
// Reads a command line into line (size bytes) and runs it; answers the command's answer.
int getcmd(char *line, int size, long date);

// ---- the parameter text (cmd_args.cpp) ----
// The messages of a parameter text a command refuses: one parameter, or the set of them.
inline constexpr const char *INVALID_PARAMETER = "Invalid Parameter";
inline constexpr const char *INVALID_PARAMETERS = "Invalid Parameters";
// " %d ": a number with blanks around it, *p moved past them. False (p unchanged) when the
// text is no number or one beyond int.
bool param_number(const char **p, int *value);
// One word of at most max characters into out: its length, 0 when there is none, -1 when it
// is longer than max (then nothing is taken).
int param_word(const char **p, char *out, int max);
// Proposes preset on the input line after prompt and takes the first word of the answer (at
// most max characters) into out: its length, 0 empty, -1 cancelled or over-long.
int ask_word(const char *prompt, const char *preset, char *out, int max);
void show_message(const char *format, const char *text);   // format with one %s, message line
void show_number(const char *format, int value);           // format with one %d, message line
void clear_and_redraw();                // the frame and the expression drawn afresh
void wait_and_redraw();                 // wait for a key, then clear_and_redraw

// ---- the commands ----
int cmd_reduction(CmdCode code, const char *par);      // rEDUCE calL savegRAPH prelOAD
int cmd_special(const char *par);
int cmd_transl(const char *par);
int cmd_save(const char *par);
int cmd_get(const char *par);
int cmd_store(const char *par);
int cmd_load(const char *par);
int cmd_read(const char *par);
int cmd_doc(const char *par);
int cmd_lib_or_ext(CmdCode code, const char *par);
int cmd_initfile(const char *par);
int cmd_saveparms(long date);
int cmd_parameter(CmdCode code, const char *par);      // the setters, switches and listings
int cmd_display(CmdCode code, const char *par);        // dmODE wIDTH and the small switches
int cmd_apply();
int cmd_function();
int cmd_arity();
int cmd_stack(const char *par);
int cmd_refresh();
int cmd_screenswitch();
int cmd_environment();
int cmd_shell();
int cmd_cmd(const char *par);
int cmd_cat(const char *par);
int cmd_comp();
int cmd_findexpression(const char *par);
int cmd_replace(const char *par);
int cmd_help(const char *par);
int cmd_showkeys();                     // every key and what it does (keylist.cpp)
std::string key_list();                 // the text cmd_showkeys pages

// prepROCESS, behind one function of its own file so that the real one replaces only that file.
// The printing commands are those of editor/printcmds.h.
int cmd_preprocess(const char *par);
