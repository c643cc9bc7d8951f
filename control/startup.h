// The start of a run (editor mode 1): the command line, the help file's stamp, the init file
// and then a batch mode or interactive editing. Defined in control/startup.cpp.
#pragma once
#include <cstdint>
#include "editor/editstate.h"

// The empty expression of the editor's edition: a hole in the whole-expression position.
constexpr uint32_t EMPTY_EXPRESSION = 0x02001E03;

// Exit status of a batch run whose reduction was refused or stopped on a fatal error; what
// the run writes is written all the same. 1, 8 and 9 are start-up and terminal failures.
constexpr int EXIT_REDUCTION_FAILED = 3;

// Exit status of a batch run whose output file could not be written (or failed its check).
constexpr int EXIT_WRITE_FAILED = 4;

extern int exit_status;                 // status of a normal end: 0 or one of the two above

int editor_start(editstate *st);        // mode 1: command line, init file, batch or editing
long initedit(int first);               // help file name (and FEDITLIB); the help file's stamp
void init_back(int clear);              // one empty expression on each pick buffer S0-S5
