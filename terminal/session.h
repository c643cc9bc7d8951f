// What every layer of the editing session shares: whether the run is interactive or a batch
// run, whether the expression changed since it was last sent, the text of the last failed
// reduction call, the one fatal exit, and the seven kinds of files with their current names,
// directories and extensions. Defined in terminal/session.cpp.
#pragma once
#include <string>

extern const char *exednm;              // program name in messages
extern int batch;                       // 2 undecided, 0 interactive editing, 1 batch mode
extern int Changes;                     // 1: the expression changed since its last translation
extern char msg[81];                    // text of the last failure of a reduction call

[[noreturn]] void error(const char *text);      // show text, wait for a key, exit status 1
// Set by the editor: keeps a changed expression before error ends the program, and answers
// what to say about it once the terminal is restored ("" for nothing).
extern std::string (*keep_work)();

// The seven file kinds, indexed as the rows of `filekindtb`.
constexpr int FK_IO = 0, FK_PRETTY = 1, FK_DOC = 2, FK_PROT = 3, FK_ASCII = 4, FK_RED = 5,
              FK_PREP = 6;
constexpr int FILE_KINDS = 7;
constexpr int EDITFIL_SIZE = 256;       // a current file name: 255 characters and a NUL
constexpr int NAME_MAX_LEN = EDITFIL_SIZE - 1;  // the longest file name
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

extern char editfil[FILE_KINDS][EDITFIL_SIZE];  // current file name of each kind
extern char editlib[FILE_KINDS][EDITLIB_SIZE];  // library directory of each kind
extern char editext[FILE_KINDS][EDITEXT_SIZE];  // extension of each kind
