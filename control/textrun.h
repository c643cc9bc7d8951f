// velmor-run: a program given as text (a file, standard input or an argument) is read as if
// typed at the editor's cursor, reduced with the init file's parameters, and its result printed
// as text by the pretty-printer. Defined in control/textrun.cpp; control/run_main.cpp is its
// entry point.
#pragma once

// Exit statuses a script can rely on.
constexpr int RUN_DONE = 0;         // the reduction ended within the step budget
constexpr int RUN_FAILED = 1;       // a text that does not parse, an unreadable file, a fatal error
constexpr int RUN_USAGE = 2;        // the command line is wrong
constexpr int RUN_BUDGET = 3;       // the step budget ran out first; the partial result is printed

// Runs velmor-run with its command line; answers the exit status.
int velmor_run(int argc, char **argv);
