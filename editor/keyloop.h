// The editor driver: the key loop with its key table, the cursor-at-top test, the diagnostic
// stack listing, and the entries of the keys into the other subsystems.
// editor_keyloop itself is declared with the editor's entry in control/control.h.
#pragma once
#include "editor/stacks.h"

// Key codes of the key loop (getkey answers plain bytes below 256 and the key table's codes).
constexpr int KEY_INTERRUPT_CODE = 3;   // ctrl-C, and the end of the input
constexpr int KEY_CTRL_F = 6, KEY_CTRL_G = 7, KEY_LEFT = 8, KEY_DOWN = 11, KEY_RIGHT = 12,
              KEY_RETURN = 13, KEY_CTRL_R = 18, KEY_SUSPEND = 26, KEY_UP = 28, KEY_HOME = 30,
              KEY_DELETE = 127, KEY_IGNORED = 255;
constexpr int KEY_F1 = 350, KEY_SHIFT_F1 = 351, KEY_F2 = 352, KEY_SHIFT_F2 = 353, KEY_F3 = 355,
              KEY_SHIFT_F3 = 356, KEY_F4 = 358, KEY_SHIFT_F4 = 359, KEY_F5 = 360,
              KEY_SHIFT_F5 = 361, KEY_F6 = 362, KEY_SHIFT_F6 = 363, KEY_F7 = 364,
              KEY_SHIFT_F7 = 365, KEY_F8 = 366, KEY_SHIFT_F8 = 367;
constexpr int NO_LIMIT_STEPS = 1000000000;  // SHIFT_F1: reduce without a practical step limit

// The function keys typed by number after the colon: 1-8 are F1-F8, 9-16 SHIFT_F1-SHIFT_F8.
constexpr int FKEY_BY_NUMBER[16] = {KEY_F1,       KEY_F2,       KEY_F3,       KEY_F4,
                                    KEY_F5,       KEY_F6,       KEY_F7,       KEY_F8,
                                    KEY_SHIFT_F1, KEY_SHIFT_F2, KEY_SHIFT_F3, KEY_SHIFT_F4,
                                    KEY_SHIFT_F5, KEY_SHIFT_F6, KEY_SHIFT_F7, KEY_SHIFT_F8};

// 1 when the cursor stands on the whole expression (or on the name of a call that is it).
int istop();
// The key code a line "F<n>" names (1 to 16), or ':' for any other line.
int fkey_by_text(const char *line);
// A listing of the whole stack st on the screen: symbolic names of the words, or the words read
// as screen positions; a blank shows the next screenful. redraw redraws the screen afterwards.
void dsplstack(const edstack *st, const char *title, int symbolic, int redraw);

// The keys' entries into the other subsystems: keys_reduce answers 0 or -1 (the text in msg),
// keys_command the command line's answer (3, 10, 11 end the editing).
int keys_reduce(int count);         // redc(count, 0, 0, 1, 0, 71)
int keys_stopred();                 // stopred: 0, or -1 when the reduction unit did not stop
void keys_infile();                 // F2: insert an expression file at the cursor
void keys_writefile();              // SHIFT_F2: write the expression to a file
void keys_help();                   // F4: help("help", 1)
int keys_command();                 // F8: getcmd(lbuf, 1000, lastdate)
