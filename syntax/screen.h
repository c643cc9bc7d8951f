// The editor screen's fixed frame and its two text lines: the message line (row 0, with the
// status fields at its right end), the input line (row 1) with the one-line editor `getline`
// and the word readers on it, the ruler (row 2); the expression is shown from row 3 on.
// In batch mode nothing is positioned: every message becomes a line on standard output.
#pragma once
#include <string>

constexpr int MSG_ROW = 0;          // the message line, "Message :"
constexpr int INPUT_ROW = 1;        // the input line, "Input   :"
constexpr int RULER_ROW = 2;        // the ruler
constexpr int EXPR_ROW = 3;         // first row of the expression display
constexpr int TEXT_COL = 10;        // texts of the message and input lines start here
constexpr int LBUF_SIZE = 1000;     // size of lbuf, its NUL included

// The message last written on the screen; a new one at the same place clears the line first.
struct PendingMessage {
    int shown;                      // 1 while the message is on the screen
    int row;                        // where it starts
    int col;
};

extern int srow, scol;              // the cursor's screen row and column
extern PendingMessage pendmsg;      // the message on the screen
extern int NO_EXTERNAL_CMD;         // 1: every line comes from the keyboard; flush after output
extern char lbuf[LBUF_SIZE];        // the input line shared by commands and expression entry
extern int lpos, lmxpos;            // edit position and length the line editor left

// Frame and cursor.
void initscreen();                  // clear, draw the two line titles and the ruler
void putcursor();                   // cursor to the position on top of EADR
void setcursor();                   // cursor to (srow, scol), rewriting the character there
void putstr(const char *text);      // text unchanged
void printstr(const char *text);    // text at the cursor, control characters as ^, moves scol

// Messages: row first, then column. message/mesg2 put the cursor back to (srow, scol), mesg
// to (crow, ccol); dspstr/dspstr2 leave it behind the text.
void message(int row, int col, const char *text);
void mesg2(int row, int col, const char *text1, const char *text2);
void mesg(int row, int col, const char *text, int crow, int ccol);
void dspstr(int row, int col, const char *text);
void dspstr2(int row, int col, const char *text1, const char *text2);
void iclrmsg(int row, int col);     // clear from (row, col) to the end of the line
void clrmsg(int row, int col);      // the same, forget the message, cursor to (srow, scol)
void clrmsg2(int row, int col, int crow, int ccol);    // the same, cursor to (crow, ccol)
// A status field at column col of the message line, then the cursor to (crow, ccol). Written
// only when it lies right of every message text there and fits the window; 1 when written.
int status_field(int col, const char *text, int crow, int ccol);
// Clears the message line from col (status fields only: nothing when text lies there).
void status_clear(int col, int crow, int ccol);
// After a redraw of the whole screen: the message that was on the screen before, again.
void reshow_message();
// The last message given before the frame was first drawn (and forgets it); "" when none.
std::string take_held_message();

// The editor's redraw of the whole screen after the window changed its size (frame,
// expression, the message that was shown); the line editor redraws its line after it.
extern void (*redraw_screen)();

// The line editor: edits buf[0..len) on screen row `row` from column `col` in a window of w
// columns, cursor at pos. size is the whole buffer, so the text holds at most size - 1
// characters and its NUL. Answers the final length, buf ended by a NUL, lpos and lmxpos set;
// or -1 when cancelled (interrupt or SHIFT_F8), buf empty and lpos, lmxpos 0.
int getline(char *buf, int size, int pos, int len, int row, int col, int w);
// Edits an empty line on the input line and clears it afterwards. Answers -1 when cancelled,
// 0 when the line holds only blanks (*word null), 1 with *word the line's first word in buf.
int readword(char *buf, int size, char **word);
// Copies the word at *p (blanks skipped) into out, at most max characters and a NUL, and moves
// *p past it, the white-space character that ended it and the blanks after. A word longer than
// max leaves *p on its next character. Answers the number of characters copied.
int scanword(const char **p, char *out, int max);
int scanword(char **p, char *out, int max);
void getunget();                    // wait for a key and give it back to the next getkey
void getdismiss();                  // the same, but the interrupt key only dismisses
int waitkey();                      // one key; the interrupt key ends the program
