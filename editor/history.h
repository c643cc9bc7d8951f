// Undo and redo of changes to the expression. Around every key or command that may change it
// the key loop takes the editing state (the expression split at the cursor); when the whole
// expression differs afterwards, the states before and after are kept as one change. Undo puts
// back the state before the last change, the cursor where the change was; redo the state after.
#pragma once

void history_begin();       // before a key or command that may change the expression
void history_end();         // after it: keeps the change, unless nothing changed or undo ran
// The last change undone (redone): 1 after the expression is shown again; -1 when there is
// none, after the message "Nothing to undo" ("Nothing to redo").
int undo_change();
int redo_change();
