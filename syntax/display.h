// The expression on the screen and the cursor that walks it. The display lays out the expression
// on top of E from row 3 by interpreting kwtb formats, moves every drawn word to A and records one
// screen position per shown word on AADR; the cursor moves between shown words keeping E/A,
// M/M1 and EADR/AADR in step. Shown words are exactly the words with a position.
// display.cpp draws, display_goal.cpp has the counted moves, cursor.cpp the cursor movements.
#pragma once
#include "syntax/stacks.h"

// A screen position word on EADR/AADR: (row * co + column) << 16, first character printed in
// the low byte (`?` or `.` when elided, a blank for NOPAR, 0 for a constructor whose format
// starts with a hole).
constexpr int POS_SHIFT = 16;

// Bits of `small`, the display switches.
constexpr int SMALL_SMALL = 1;          // small display
constexpr int SMALL_ABB_DEF = 2;        // abbreviate definitions
constexpr int SMALL_GOAL = 4;           // show goal
constexpr int SMALL_FCTLIST = 8;        // show the function list
constexpr int SMALL_ABB_IDEF = 16;      // abbreviate only inner definitions
constexpr int SMALL_VERTICAL = 32;      // vertical display
constexpr int SMALL_VERTICAL1 = 64;     // vertical display 1
constexpr int SMALL_VERTICAL2 = 128;    // vertical display 2

extern int small;       // display switches, SMALL_ bits
extern int dmode;       // display mode
extern int width;       // print width, always above MIN_WIDTH
constexpr int MIN_WIDTH = 20;   // a narrower page leaves a listing no room beside its labels

// What the display keeps between redraws.
struct DisplayState {
    int freerows;       // screen lines still free below the current one
    int full;           // the last redraw was fdisplay: the passed sub-expressions elided
    int indef;          // a `def` is being drawn (tells inner definitions apart)
    int skip;           // sub-expressions elided at the start by the last fdisplay
};
extern DisplayState dsp;
extern int placeh;      // holes the cursor passed when scrollback put it back after a redraw

// Redraws (all flush their output).
void display(int redraw);       // from the expression at the cursor (its parent for a call name)
void fdisplay(int redraw);      // the enclosing expression, sub-expressions before the cursor elided
void dispfa();                  // after a change: as the last redraw did, cursor kept in place
void redraw_expression();       // redraw the expression after a display switch
// Draws the expression on top of E in a position of type t at (srow, scol): c0 is the column
// after a line break, lim the last usable column, skip leading sub-expressions to elide,
// depth the nesting levels still shown (negative: no limit).
void displ(int t, int c0, int lim, int skip, int depth);

// Counted moves through every word, shown or not.
void scrollgoal(int redraw);    // to the body of the outermost `def`
void scright(int n, int redraw);    // n words to the right

// A listing of the whole stack st on the screen: symbolic names of the words, or the words read
// as screen positions; a blank shows the next screenful. redraw redraws the screen afterwards.
void dsplstack(const edstack *st, const char *title, int symbolic, int redraw);

// The terminal cursor on the word at the cursor.
void putcursor();               // cursor to the position on top of EADR
void setcursor();               // cursor to (srow, scol), rewriting the character there

// Cursor movements over shown words; redraw set places the terminal cursor.
int scrlright();                // one shown word right; 0 when it went round to the top
void scrollright(int redraw);
void scrolleft(int redraw);
int scrlup();                   // leave the innermost open constructor; positions moved back
void scrollup(int redraw);
void scrolldown(int redraw);    // to the next shown constructor
void rbscroll(int redraw);      // to the next sub-expression of the same constructor
void scrollhome(int redraw);    // to the whole expression
void closeall();                // every open constructor closed: E holds the whole expression
void scrolltop(int redraw);     // to the outermost shown expression
void scrltop();                 // the same, without passing a call's constructor
void topb();                    // remember the cursor path on M2, go to the shown top
void scrollback();              // back along M2 after a redraw; counts holes in placeh
void position(int col, int row, int redraw);    // to a screen position
void pass_transparent();        // from a call's constructor onto its function name

// The number of shown words (each has one position) in the top expression of st; st unchanged.
int shown_words(const edstack *st);
