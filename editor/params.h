// The editor's settings and the init file: display switches, print width, cursor modes, the
// default step count, the news date, the seven file kinds' names, directories and extensions,
// and the reading and writing of the init file (reduction parameters, news date, editor
// parameters, key definitions). The parameter record itself is declared in editor/parms.h.
#pragma once
#include <cstdio>
#include "editor/parms.h"

constexpr const char *QRM_VERSION = "2.3";          // the version shown and written everywhere
constexpr const char *EDITION_NAME = "Function";    // the one editor edition of this system
constexpr const char *DEFAULT_INITFILE = "red.init";

// Bits of `small`, the display switches.
constexpr int SMALL_SMALL = 1;          // small display
constexpr int SMALL_ABB_DEF = 2;        // abbreviate definitions
constexpr int SMALL_GOAL = 4;           // show goal
constexpr int SMALL_FCTLIST = 8;        // show the function list
constexpr int SMALL_ABB_IDEF = 16;      // abbreviate only inner definitions
constexpr int SMALL_VERTICAL = 32;      // vertical display
constexpr int SMALL_VERTICAL1 = 64;     // vertical display 1
constexpr int SMALL_VERTICAL2 = 128;    // vertical display 2

constexpr int XUDI_LINE = 2;            // line-oriented cursor mode of the up and down keys

// The seven file kinds, indexed as the rows of `filekindtb`.
constexpr int FK_IO = 0, FK_PRETTY = 1, FK_DOC = 2, FK_PROT = 3, FK_ASCII = 4, FK_RED = 5,
              FK_PREP = 6;
constexpr int FILE_KINDS = 7;
constexpr int EDITFIL_SIZE = 256;       // a current file name: 255 characters and a NUL
constexpr int EDITLIB_SIZE = 128;       // a library directory: 127 characters and a NUL
constexpr int EDITEXT_SIZE = 6;         // an extension with its dot: 5 characters and a NUL

struct FileKind {
    const char *name;                   // kind name in the init file and the listings
    const char *default_file;           // current file name at start
    const char *extension;              // extension at start
};

// One row per file kind, in kind order; add no row without a matching FK_ constant.
constexpr FileKind filekindtb[FILE_KINDS] = {
    {"Input/Output", "default.ed", ".ed"},      // save, gET, F2, SHIFT_F2, -o, -c
    {"Prettyprint", "default.pp", ".pp"},       // the pretty-printer
    {"Document", "default.doc", ".doc"},        // command doC
    {"Protocoll", "default.prt", ".prt"},       // the protocol file
    {"Portable/Ascii", "default.asc", ".asc"},  // command reaD
    {"Reduction", "default.red", ".red"},       // commands stoRE, loAD
    {"Preprocessed", "default.pre", ".pre"},    // command prepROCESS
};

extern int small;                       // display switches, SMALL_ bits
extern int dmode;                       // display mode
extern int width;                       // print width
extern int interact_in_subexpr;         // 1: interactions may be reduced in a subexpression
extern int XUDI_up;                     // cursor mode of the up key: 0 or XUDI_LINE
extern int XUDI_down;                   // cursor mode of the down key: 0 or XUDI_LINE
extern int def_redcnt;                  // default step count of a reduction
extern long lastdate;                   // news date stamp of the init file
extern char initfile[256];              // init file name
extern char editfil[FILE_KINDS][EDITFIL_SIZE];  // current file name of each kind
extern char editlib[FILE_KINDS][EDITLIB_SIZE];  // library directory of each kind
extern char editext[FILE_KINDS][EDITEXT_SIZE];  // extension of each kind
extern char protfil[EDITFIL_SIZE];      // protocol file name; empty: no protocol
extern int protocoll;                   // protocol flags: 64 before, 128 after, 8 format 4, 4
extern int lastred;                     // last run: 0 none, 1 reduction, 2 preload, 4 preprocessing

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
