// The command line (F8): the command table `cmdtb` with its abbreviation search, the reader
// `getcmd` that finds a command and runs it, and the commands themselves, one group per file:
// reduction (cmd_reduce.cpp), files (cmd_files.cpp), parameters (cmd_parms.cpp), the display
// and the cursor (cmd_display.cpp), the shell and the outside world (cmd_shell.cpp), printing
// (cmd_print.cpp) and preprocessing (cmd_preprocess.cpp).
// Every command gets the parameter text (the line after the command word, blanks skipped) and
// answers as getcmd does: 3, 10 and 11 end the editing, 0 or more success, -1 a reported
// failure, -2 nothing to reduce.
#pragma once

// Codes of the commands; rows of cmdtb with the same code are aliases.
enum CmdCode : int {
    CMD_NOT_IMPLEMENTED = 0,
    CMD_REDUCE, CMD_CALL, CMD_SAVEGRAPH, CMD_PRELOAD, CMD_SPECIAL, CMD_TRANSL, CMD_PREPROCESS,
    CMD_EXIT, CMD_EXITGRAPH,
    CMD_SAVE, CMD_GET, CMD_STORE, CMD_LOAD, CMD_READ,
    CMD_PP, CMD_APPEND, CMD_PRINT, CMD_PAPER, CMD_DOC, CMD_PROTOCOLL,
    CMD_LIB, CMD_EXT, CMD_INITFILE, CMD_INITPARMS, CMD_SAVEPARMS, CMD_EDITPARMS, CMD_REDPARMS,
    CMD_TIME,
    CMD_REDCNT, CMD_DIVPRECISION, CMD_MULTPRECISION, CMD_TRUNCATION, CMD_PAGESIZE, CMD_HEAPDES,
    CMD_HEAPSIZE, CMD_QSTACKSIZE, CMD_MSTACKSIZE, CMD_ISTACKSIZE, CMD_BASE, CMD_FIXFORMAT,
    CMD_VARFORMAT, CMD_BETACOUNT, CMD_SET_STOP, CMD_CLR_STOP, CMD_SET_ERROR, CMD_CLR_ERROR,
    CMD_DOUBLE, CMD_IAMODE, CMD_CURMODE, CMD_DMODE, CMD_WIDTH,
    CMD_SMALL, CMD_DDECL, CMD_DGOAL, CMD_DFCT, CMD_DTDECL, CMD_VERTICAL, CMD_VERT1, CMD_VERT2,
    CMD_FINDEXPRESSION, CMD_REPLACE, CMD_COMP,
    CMD_APPLY, CMD_FUNCTION, CMD_ARITY, CMD_STACK, CMD_HELP, CMD_DEFKEYS, CMD_VERSION,
    CMD_SWITCH, CMD_REFRESH, CMD_SIZE, CMD_SCREENSWITCH, CMD_ENVIRONMENT, CMD_SHELL, CMD_CMD,
    CMD_CAT,
    CMD_FIND = 231,                     // findexpr's codes: search from the cursor
    CMD_NEXT = 232,                     // search after the cursor
};

struct CmdRow {
    const char *name;                   // lower-case part typed in full, upper-case tail optional
    CmdCode code;
};
constexpr int CMDTB_ROWS = 110;
extern const CmdRow cmdtb[CMDTB_ROWS];  // searched in row order: the first match wins

// The row of the command word at the start of *text (blanks skipped first), *text moved past
// the word and the blanks after it; -1 when no row matches (*text then unchanged).
int cmdsearch(const char **text, const CmdRow *table, int rows);
// Reads a command line into line (size bytes) and runs it; answers the command's answer.
int getcmd(char *line, int size, long date);

// ---- the parameter text (cmd_params.cpp) ----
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

// The printing commands (pp appEND priNT paper proTOCOLL) and prepROCESS, each behind one
// function of its own file so that the real one replaces only that file.
int cmd_printing(CmdCode code, const char *par);
int cmd_protocoll(const char *par);
int cmd_preprocess(const char *par);
