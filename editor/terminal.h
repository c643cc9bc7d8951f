// The terminal and its keys: the termcap entry and the capabilities the editor uses, raw and
// normal mode, the key reader with its 21-row key table, and the key section of the init file.
// All screen output goes to standard output; all keys come from standard input.
#pragma once
#include <cstdio>

extern int li, co;                  // screen lines and columns (24 and 80 until termcap says)

int termcaps(int verbose);          // 1 when the terminal is usable, else 0 after a message
int switchterm(int on);             // 1 raw mode, 0 the saved mode; 0 when a terminal call failed
int getkey();                       // one key code
void unget(int c);                  // the next getkey reads c first
int keypressed();                   // always 0
int putch(int c);                   // one character to standard output
void putrev(int c);                 // one character in standout
void cursorxy(int row, int col);    // move the cursor
void clearscreen();                 // clear the screen
void getnew_termsizes(int *columns, int *lines);
int readkeys(FILE *file);           // the key section of the init file; 1 read, 0 missing or bad
void showkeys(FILE *stream);        // the key table on the screen (stdout) or into a file
void defkeys();                     // interactive key definition
