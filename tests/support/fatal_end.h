// For tests of fatal ends: the editor's `error` ends the process with its memory still in use,
// as every exit does, so the leak check at that exit has nothing to say. A death test calls
// memory_stays_until_exit() in the child before the statement that ends the process.
#pragma once

inline bool fatal_end_expected = false;

// Asked by the leak checker at exit, when the program is built with it.
extern "C" [[gnu::used]] inline int __lsan_is_turned_off() { return fatal_end_expected ? 1 : 0; }

inline void memory_stays_until_exit() { fatal_end_expected = true; }
