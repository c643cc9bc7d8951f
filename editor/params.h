// The editor's settings and the init file: cursor modes, the default step count, the news date,
// the protocol file, and the reading and writing of the init file (reduction parameters, news
// date, editor parameters, key definitions). The display switches are the display's
// (syntax/display.h), the file kinds and current file names the session's
// (terminal/session.h), the parameter record the reduction unit's (reduce/reduce.h).
#pragma once
#include <cstdio>
#include "syntax/display.h"
#include "terminal/session.h"
#include "reduce/reduce.h"

constexpr const char *QRM_VERSION = "2.3";          // the version shown and written everywhere
constexpr const char *EDITION_NAME = "Function";    // the one editor edition of this system
constexpr const char *DEFAULT_INITFILE = "red.init";

constexpr int XUDI_LINE = 2;            // line-oriented cursor mode of the up and down keys

extern int interact_in_subexpr;         // 1: interactions may be reduced in a subexpression
extern int XUDI_up;                     // cursor mode of the up key: 0 or XUDI_LINE
extern int XUDI_down;                   // cursor mode of the down key: 0 or XUDI_LINE
extern int def_redcnt;                  // default step count of a reduction
extern long lastdate;                   // news date stamp of the init file
extern char initfile[256];              // init file name
extern char protfil[EDITFIL_SIZE];      // protocol file name; empty: no protocol
extern int protocoll;                   // protocol flags, the PROT_ bits
extern int lastred;                     // the last run, for the timing report: a LastRun

// What the last run was.
enum LastRun : int { LAST_NONE = 0, LAST_REDUCTION = 1, LAST_PRELOAD = 2, LAST_PREPROCESSING = 4 };

// Bits of `protocoll` (the print flags of the protocol listing share the low ones).
constexpr int PROT_SEPARATOR = 4;       // the separator line (a print flag)
constexpr int PROT_ASCII = 8;           // format 4 instead of 3 (a print flag)
constexpr int PROT_BEFORE = 64;         // write the expression before each reduction
constexpr int PROT_AFTER = 128;         // write the result after it

// Part 1 of the init file: mode 0 reads it (0, or -1), mode 1 writes it (1, or -1).
int initredp(const char *path, int mode, ParmRecord *parms);
// The whole init file: answers its last_date stamp, or 0 when missing, incomplete or malformed.
long initparms(ParmRecord *parms, int full, const char *path, int noversion);
// Writes the whole init file `initfile` with the news date `date`: 1, or 0 when a step failed.
int saveparms(long date);
void editparms(FILE *stream);           // editor parameters on the screen (stdout) or into a file
void proc_time();                       // timing report of the last run on standard output
void redparms();                        // reduction parameter listing and timing report
void vers_msg();                        // the version message on the message line
const char *on_off(bool on);            // "on" or "off"
// An on/off value typed on the command line: a number (above 0 is on) or a word starting with
// o (on when its second character is n). Answers 1 on, 0 off, -1 when the text is neither.
int on_off_value(const char *text);
// Switches one bit of `small` by an on/off text and shows its state; -1 away from the top.
int chgdm(int bit, const char *text);
