// The terminal layer: the termcap entry and the capabilities the editor uses, raw, line and
// normal mode, the key reader with its 21-row key table and the key section of the init file
// (terminal.cpp, keys.cpp); the editor screen's fixed frame and its two text lines: the message
// line (row 0, with the status fields at its right end), the input line (row 1) with the
// one-line editor `getline` and the word readers on it, the ruler (row 2); the expression is
// shown from row 3 on (screen.cpp, lineinput.cpp).
// All screen output goes to standard output; all keys come from standard input. In batch mode
// nothing is positioned: every message becomes a line on standard output.
#pragma once
#include <cstdio>
#include <string>

extern int li, co;                  // screen lines and columns (24 and 80 until termcap says)

// The capability strings the editor sends, as loaded by termcaps (fallbacks already applied).
// An empty string is a capability the terminal lacks and that has no fallback.
struct TermCaps {
    std::string ku, kd, kr, kl, kh;     // sequences of the arrow keys and the home key
    std::string up, do_, nd, le, ho;    // cursor up, down, right, left, home
    std::string ti, te;                 // start and end of cursor-motion mode
    std::string cl, ce, cd;             // clear screen, to end of line, to end of screen
    std::string ic, dc;                 // insert and delete one character
    std::string cm;                     // cursor motion (a tgoto pattern)
    std::string ks, ke;                 // keypad transmit on and off
    std::string ml, mu;                 // memory lock and unlock
    std::string so, se, us, ue;         // standout and underline on and off
    std::string be, bd;                 // bracketed paste on and off
    bool has_ic = false;                // the entry itself gives ic (not only its fallback)
    bool has_dc = false;                // the entry itself gives dc
};
extern TermCaps Tcap;               // the loaded capabilities

int termcaps(int verbose);          // 1 when the terminal is usable, else 0 after a message
int switchterm(int on);             // 1 raw mode, 0 the saved mode; 0 when a terminal call failed
// Line mode for a reduction: raw mode on the editor's screen, but the interrupt key raises
// SIGINT; 0 goes back to raw mode, dropping the keys typed meanwhile. 0 when a call failed.
int linemode(int on);
// 1 once SIGHUP or SIGTERM asked the session to end; from then on there are no more keys.
int session_ended();
// 1 when the window changed its size since the last call; li and co then hold the new size.
int take_size_change();
// Called while a key is awaited after the window changed its size (li and co already new);
// null: the change waits for a wait that has a hook.
extern void (*on_resize)();
int getkey();                       // one key code
int key_was_pasted();               // 1 when the last key of getkey came from a bracketed paste
void unget(int c);                  // the next getkey reads c first
int keypressed();                   // always 0
int readchar();                     // one byte from standard input (pushed-back bytes first)
int putch(int c);                   // one character to standard output
void putrev(int c);                 // one character in standout
void sendcap(const std::string &cap); // send a capability string (nothing when it is empty)
void cursorxy(int row, int col);    // move the cursor
void clearscreen();                 // clear the screen
void getnew_termsizes(int *columns, int *lines);
int readkeys(FILE *file);           // the key section of the init file; 1 read, 0 missing or bad
void showkeys(FILE *stream);        // the key table on the screen (stdout) or into a file
void defkeys();                     // interactive key definition

// Key codes of the key loop (getkey answers plain bytes below 256 and the key table's codes).
constexpr int KEY_INTERRUPT_CODE = 3;   // ctrl-C, and the end of the input
constexpr int KEY_CTRL_D = 4, KEY_CTRL_E = 5, KEY_CTRL_F = 6, KEY_CTRL_G = 7, KEY_LEFT = 8,
              KEY_TAB = 9, KEY_DOWN = 11, KEY_RIGHT = 12,
              KEY_RETURN = 13, KEY_CTRL_R = 18, KEY_SUSPEND = 26, KEY_UP = 28, KEY_HOME = 30,
              KEY_DELETE = 127, KEY_IGNORED = 255;
constexpr int KEY_F1 = 350, KEY_SHIFT_F1 = 351, KEY_F2 = 352, KEY_SHIFT_F2 = 353, KEY_F3 = 355,
              KEY_SHIFT_F3 = 356, KEY_F4 = 358, KEY_SHIFT_F4 = 359, KEY_F5 = 360,
              KEY_SHIFT_F5 = 361, KEY_F6 = 362, KEY_SHIFT_F6 = 363, KEY_F7 = 364,
              KEY_SHIFT_F7 = 365, KEY_F8 = 366, KEY_SHIFT_F8 = 367;
// Keys beyond the function keys: undo, redo, the step view, and End (the last step there).
constexpr int KEY_UNDO = 370, KEY_REDO = 371, KEY_STEPPER = 372, KEY_END = 373;

// Key codes that getkey answers besides plain bytes.
constexpr int KEYCODE_NEWLINE = 13;     // a newline byte arrives as 13
constexpr int KEYCODE_ESCAPE = 999;     // an escape that starts no known sequence
constexpr int KEYCODE_EOF = 3;          // end of input, a read error or the session's end arrive as the interrupt key
constexpr int KEYCODE_UNKNOWN = 998;    // an escape sequence that names no key, read to its end

// The key table: 26 rows of name, code and the byte sequence the key sends. Init files written
// before the last five rows came end after the first 21.
constexpr int keytablen = 26;
constexpr int KEYTAB_FIRST_ROWS = 21;
constexpr int KEYSEQ_MAX = 15;      // longest sequence a row holds
struct KeyRow {
    const char *name;               // name in listings and in the init file
    int code;                       // the key code getkey answers
    const char *cap;                // termcap capability giving the sequence, or null
    unsigned char seq[KEYSEQ_MAX + 1]; // the sequence, NUL-terminated
    int len;                        // its length; 0 when no sequence is known
    const char *preset;             // the sequence of a row without a capability, or null
};
extern KeyRow keytab[keytablen];

// Gives every row its sequence from the loaded termcap entry, once the capabilities are loaded.
void keys_from_termcap();
// Sets row i's sequence to the n bytes at s (n at most KEYSEQ_MAX); n 0 forgets it.
void key_setseq(int i, const unsigned char *s, int n);

// ---- the screen frame and the line input ----

constexpr int MSG_ROW = 0;          // the message line, "Message :"
constexpr int INPUT_ROW = 1;        // the input line, "Input   :"
constexpr int RULER_ROW = 2;        // the ruler
constexpr int EXPR_ROW = 3;         // first row of the expression display
constexpr int TEXT_COL = 10;        // texts of the message and input lines start here
constexpr int LINE_MARGIN = 11;     // columns of the screen the input line does not use
constexpr int BELL = 7;             // the bell character
constexpr unsigned char ESC = 27;   // the escape byte that starts a key sequence
constexpr int LBUF_SIZE = 1000;     // size of lbuf, its NUL included

// The message last written on the screen; a new one at the same place clears the line first.
struct PendingMessage {
    int shown;                      // 1 while the message is on the screen
    int row;                        // where it starts
    int col;
};

extern int srow, scol;              // the cursor's screen row and column
inline int expr_rows() { return li - EXPR_ROW; }  // rows of the expression display
extern PendingMessage pendmsg;      // the message on the screen
extern int NO_EXTERNAL_CMD;         // 1: every line comes from the keyboard; flush after output
extern char lbuf[LBUF_SIZE];        // the input line shared by commands and expression entry
extern int lpos, lmxpos;            // edit position and length the line editor left

// Frame and cursor.
void initscreen();                  // clear, draw the two line titles and the ruler
void flush_if_interactive();        // flush standard output while NO_EXTERNAL_CMD is set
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
// only when it lies right of every message text there and fits the window.
void status_field(int col, const char *text, int crow, int ccol);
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
void getswallow();                  // wait for a key that only dismisses a message another follows
int waitkey();                      // one key; the interrupt key ends the program
