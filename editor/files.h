// Expression files: completing file names for the seven file kinds, saving an expression as
// editor words (one "%08lx" line per word, then the edition/version trailer) with a read-back
// check, loading it back (older string notation converted, other versions translated),
// inserting a loaded expression at the cursor, the result messages, the F2 and SHIFT_F2
// dialogues, reading a plain text file through the parser, and new files that replace their
// target only when complete (newfile.cpp).
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>
#include "syntax/stacks.h"

extern int edit_vers;                   // editor edition; 1 ("Function") in this system

// Answers of saveexpr (0 or more: written, the count asked for less the number written).
constexpr int SAVE_FAILED = -1;         // cannot open, write or check failed
constexpr int SAVE_NOPAR = -2;          // the expression is the no-parameter mark
constexpr int SAVE_INTERNAL = -3;       // internal function
constexpr int SAVE_NOT_LIST = -4;       // a count above 1 for an expression outside a list
constexpr int SAVE_NO_NAME = -6;        // no file name
constexpr int SAVE_KEPT = -7;           // the user kept the file that was there

// Answers of loadexpr; only `loaded` tells a read from a failure.
enum LoadCode : int {
    LOAD_OK = 0,                // read
    LOAD_NO_FILE = 1,           // cannot open (a hole is left on the target)
    LOAD_WRONG_EXPR = 2,        // the words are not the asked number of expressions
    LOAD_NO_EDITION = 4,        // no edition number after the expressions
    LOAD_NO_VERSION = -7,       // no version text after the edition
    LOAD_OTHER_VERSION = 16,    // another version: the top word's type translated
};
// The expression was read, in this version or translated from another.
constexpr bool loaded(LoadCode code) { return code == LOAD_OK || code == LOAD_OTHER_VERSION; }

// Completes name for kind (empty: the kind's current file; library directory, extension,
// capital for Preprocessed files, leading ~ or ~user) and makes it the kind's current file.
// Answers editfil[kind], or null when the completed name does not fit (nothing changed).
const char *chkfilname(const char *name, int kind);
// The name chkfilname would complete, without making it the kind's current file.
std::optional<std::string> completed_name(const char *name, int kind);
// The base name of the kind's current file: after the last slash, without its last extension.
// dst holds at least EDITFIL_SIZE characters.
void getbase(char *dst, int kind);
// Expands a leading ~ (own home) or ~user into dst (size characters). 1 done (or no tilde),
// 0 unknown user (dst holds name unchanged), -1 the result does not fit.
int tilde(const char *name, char *dst, size_t size);

// Saves count expressions from the top of st (st unchanged) into the file name completed for
// kind; answers a save code. The old file stays as it was unless the new one is complete.
int saveexpr(edstack *st, const char *name, int count, int kind);
void res_save(int code, int count, const char *name);   // the message for a save code
// The question before an existing file is replaced, "Replace %s (y/n) ? " (batch runs answer
// y); true also when there is no such file.
bool may_overwrite(const char *path);
// The words of the expression at the cursor as a save writes them (with a call's constructor
// in front when the cursor is on its name); false when E ends inside it.
bool saved_words(std::vector<edword> &words);
// Writes words and the trailer into a new Input/Output file; never replaces an existing one.
bool write_new_file(const char *path, const std::vector<edword> &words);

// Reads count expressions from the file name completed for kind onto target, mirrored as
// transport leaves them; answers a load code. On failure target is as before (code 1: a hole).
LoadCode loadexpr(edstack *target, const char *name, int count, int kind);
// The message for a load code; when loaded, inserts source's expression at the cursor first
// (redrawn unless quiet). 1 when read and inserted without a warning, else 0.
int res_read(LoadCode code, int count, const char *name, edstack *source, edstack *scratch,
             int quiet);
// Puts the expression(s) on source at the cursor; 1, or 0 on a type conflict (nothing changed).
// Several expressions go only where list elements go.
int insert(edstack *source, edstack *scratch, int redraw);
int count_expressions(const edstack *st);   // the whole expressions on st (st unchanged)

void infile();                          // F2: ask for a file name, load it at the cursor
void writefile(edstack *st);            // SHIFT_F2: ask for a file name and a count, save st
// Parses the text file name (already completed) as an expression typed at the cursor.
// 1 inserted, 0 not (message shown), -1 the file cannot be opened or buffered.
int scanfile(const char *name);
// Loads an Input/Output file for the command line into E; answers the load code (a failure is
// already reported; a type conflict answers LOAD_WRONG_EXPR).
LoadCode rdfile(const char *name);
LoadCode cmdline_load(const char *name);    // load an expression file into E (rdfile)
bool save_result(const char *outfile);  // save E in the Input/Output format, report; false: not saved
// Gives the translation's file inclusions this layer's loader; called at start-up.
void files_install();

// A file being written beside the file it is to replace.
struct NewFile {
    std::string target;     // the file replaced at the end (what a symbolic link names)
    std::string temp;       // the file being written, in the target's directory
    int fd = -1;            // open for writing; -1 once closed
};
// Opens a new file for path, with the mode of the file it replaces or else 0666 less the
// user's mask. False, nothing left behind, when path is a file the user may not write or no
// file can be made beside it.
bool newfile_open(NewFile &f, const char *path);
// Closes the file (when still open) and renames it over the target; false, the file removed,
// when a step fails.
bool newfile_commit(NewFile &f);
void newfile_discard(NewFile &f);       // closes and removes it; the target stays as it was
