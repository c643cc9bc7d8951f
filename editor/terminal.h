// The terminal and its keys: the termcap entry and the capabilities the editor uses, raw and
// normal mode, the key reader with its 21-row key table, and the key section of the init file.
// All screen output goes to standard output; all keys come from standard input.
// terminal.cpp owns the entry and the modes, keys.cpp the key table and the key readers.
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
// Called while a key is awaited after the window changed its size (li and co already new):
// the editor redraws its screen. Null: nothing is redrawn.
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

// Key codes that getkey answers besides plain bytes.
constexpr int KEYCODE_NEWLINE = 13;     // a newline byte arrives as 13
constexpr int KEYCODE_ESCAPE = 999;     // an escape that starts no known sequence
constexpr int KEYCODE_EOF = 3;          // end of input (or a read error) arrives as the interrupt key
constexpr int KEYCODE_UNKNOWN = 998;    // an escape sequence that names no key, read to its end

// The key table: 21 rows of name, code and the byte sequence the key sends.
constexpr int keytablen = 21;
constexpr int KEYSEQ_MAX = 15;      // longest sequence a row holds
struct KeyRow {
    const char *name;               // name in listings and in the init file
    int code;                       // the key code getkey answers
    const char *cap;                // termcap capability giving the sequence
    unsigned char seq[KEYSEQ_MAX + 1]; // the sequence, NUL-terminated
    int len;                        // its length; 0 when no sequence is known
};
extern KeyRow keytab[keytablen];

// Gives every row its sequence from the loaded entry (step 7 of loading the terminal).
void keys_from_termcap();
// Sets row i's sequence to the n bytes at s (n at most KEYSEQ_MAX); n 0 forgets it.
void key_setseq(int i, const unsigned char *s, int n);
