// The editor driver: the key loop with its key table and the cursor-at-top test.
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
