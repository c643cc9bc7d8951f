// velmor-run's reduction of the program at the cursor: with a step budget (-s) one request of
// that many steps; without one the reduction goes on until it is done, however many steps it
// takes, or until the interrupt key stops it. Defined in control/textrun_reduce.cpp.
#pragma once
#include <optional>

struct ProgramRun {
    int answer;                 // the reduction call's answer: below 0 when it was refused
    long long steps;            // the steps performed in all
    bool stopped;               // the budget ran out before the reduction was done
};

ProgramRun reduce_program(std::optional<int> budget);
