// What every layer of the editing session shares: whether the run is interactive or a batch
// run, whether the expression changed since it was last sent, the text of the last failed
// reduction call, and the one fatal exit. Defined in terminal/session.cpp.
#pragma once
#include <string>

extern int batch;                       // 2 undecided, 0 interactive editing, 1 batch mode
extern int Changes;                     // 1: the expression changed since its last translation
extern char msg[81];                    // text of the last failure of a reduction call

[[noreturn]] void error(const char *text);      // show text, wait for a key, exit status 1
// Set by the editor: keeps a changed expression before error ends the program, and answers
// what to say about it once the terminal is restored ("" for nothing).
extern std::string (*keep_work)();
