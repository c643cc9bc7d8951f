// Never losing the user's work: what the whole expression was when it was last saved or
// loaded, and, when the editing ends with an expression that differs from it, a recovery file
// in the Input/Output format that never replaces a file of the user's.
#pragma once
#include <string>

// The expression at the cursor is the whole expression and now counts as saved (after a save
// or a load at the top).
void recover_saved();
// Leaving the editing for good: when the whole expression differs from the saved one (marks
// aside) and is more than a hole, writes it into a new file velmor-recover.ed (or -2 .. -99)
// in the working directory, else in the home directory. Answers the file's name, or "" when
// nothing needed writing or nothing could be written. Leaves the cursor at the top.
std::string recover_write();
// After the terminal is restored: says on standard output where the expression went (or
// that it could not be written).
void recover_report(const std::string &file);
std::string recover_note(const std::string &file);     // what recover_report says
