// Pattern matching as the rest of the reduction unit reaches it: the pattern compiler called by
// the preprocessor, the case reduction called by the evaluation engine, and the writing back of
// cases called by the postprocessor. Each entry works on the unit's stacks (reduce/stacks.h);
// answers of 0 send the engine back to taking words from E, 1 to closing constructors.
#pragma once
#include <cstdint>
#include "reduce/callouts.h"

// Compiles the pattern on top of E into word 1 of the MATCH descriptor match; answers the
// vector's offset. npatterns is the clause's number of patterns.
uint32_t pm_ptfu(uint32_t match, int npatterns);

// Case reduction: the SWITCH (or MATCH) is on top of E, its argument on top of A.
int pmredsw(uint32_t sw, uint32_t arg, int first);
int pmredesw(uint32_t sw, uint32_t arg, int first);
int pmredwhen(uint32_t match, uint32_t arg);
int pm_red_nomat();
// Resumptions at the pattern markers on M, after a guard or a list element was evaluated.
int pmmat_2();
int pmwhenmat_2();
int pm_eval_list();
int pm_nomat_2();
int pm_nomat_when();

// Postprocessing: write a SWITCH or NOMAT back in stack form on E.
void switch_post(uint32_t sw);
void nomat_post(uint32_t nomat);

// The instruction set: the shape of a program word (unknown words answer known = false), and
// the element types the matrix instructions compare.
PmInstr pm_instr(uint32_t word);
bool pm_mvt_type_known(int type);

// Fills the reduction unit's call-out record with this layer's entries; called at start-up.
void match_install();
