// The editor driver: the key loop with its key table, the cursor-at-top test, and the entries
// of the keys into the other subsystems.
#pragma once
#include "editor/editstate.h"
#include "syntax/stacks.h"
#include "terminal/terminal.h"

constexpr int NO_LIMIT_STEPS = 1000000000;  // SHIFT_F1: reduce without a practical step limit

// The function keys typed by number after the colon: 1-8 are F1-F8, 9-16 SHIFT_F1-SHIFT_F8.
constexpr int FKEY_BY_NUMBER[16] = {KEY_F1,       KEY_F2,       KEY_F3,       KEY_F4,
                                    KEY_F5,       KEY_F6,       KEY_F7,       KEY_F8,
                                    KEY_SHIFT_F1, KEY_SHIFT_F2, KEY_SHIFT_F3, KEY_SHIFT_F4,
                                    KEY_SHIFT_F5, KEY_SHIFT_F6, KEY_SHIFT_F7, KEY_SHIFT_F8};

int editor_keyloop(editstate *st);      // the key loop; draws the screen first in mode 1

// 1 when the cursor stands on the whole expression (or on the name of a call that is it).
int istop();
// The key code a line "F<n>" names (1 to 16), or ':' for any other line.
int fkey_by_text(const char *line);

// The keys' entries into the other subsystems: keys_reduce answers 0 or -1 (the text in msg),
// keys_command the command line's answer (3, 10, 11 end the editing).
int keys_reduce(int count);         // redc(count, 0, 0, 1, 0, 71)
int keys_stopred();                 // stopred: 0, or -1 when the reduction unit did not stop
void keys_infile();                 // F2: insert an expression file at the cursor
void keys_writefile();              // SHIFT_F2: write the expression to a file
void keys_help();                   // F4: help("help", 1)
int keys_command();                 // F8: getcmd(lbuf, 1000, lastdate)
