// The concrete syntax as data and the lexer that reads it: the syntax table kwtb (every construct,
// atom and predefined function with its format), the translator word names rkwtb, the parser's
// backtracking tables sct/sct0, the searches over these tables, and the token readers that turn
// typed text into editor words on the build stack B. Readers answer the next character (>= 0),
// -1 for a failure without a message, or lexerr(t, k) whose text is emsg[k - 2].
#pragma once
#include <cstdint>
#include "syntax/stacks.h"
#include "syntax/words.h"

// ---- the syntax table ----
//
// A row of kwtb (and rkwtb):
//
//   FIELD     MEANING
//   cls       syntax classes of the construct; the row may fill a hole whose accepts-set meets it
//   key       constructor code (arity 0) for a constructor row, else the whole word less marks
//   fmt       the format: how the construct is typed and laid out (language below)
//   altfmt    the pretty-printer's alternative format; "" when the row has none
//   rows      free screen lines the laid-out construct needs
//   width     free columns the construct needs on its first line
//   flags     KW_* below
//
// Format language: printable bytes (blank included) are literal text; '\n' continues on the next
// line at the construct's start column (a blank to the parser); FMT_NOBOUND ends a literal that
// needs no word boundary after it; FMT_GUARD marks the next literal as guarded; FMT_SEP separates
// and means nothing; FMT_HOLE opens a four-byte hole escape: FMT_HOLE, expression type, hole flags
// (HF_*), reserve (columns kept free to the right). The format ends at a zero byte that is not
// part of a hole escape (type, flags and reserve may be zero).
struct kwrow {
    uint32_t cls[2];        // class set (word 0 = bits 0-31, word 1 = bits 32-63)
    edword key;             // constructor code, or the atom / function word without marks
    const char *fmt;        // format
    const char *altfmt;     // alternative format, "" for none
    int32_t rows;           // screen lines needed
    int32_t width;          // columns needed on the first line
    uint32_t flags;         // KW_* flags
};

// Format bytes.
constexpr char FMT_NOBOUND = 0x03;  // end of a literal that needs no word boundary after it
constexpr char FMT_SEP = 0x04;      // separator without effect
constexpr char FMT_GUARD = 0x05;    // the next literal is guarded
constexpr char FMT_HOLE = 0x1B;     // hole escape: FMT_HOLE, type, flags, reserve
constexpr int FMT_HOLE_LEN = 4;     // bytes of a hole escape

// Hole flags (second byte after FMT_HOLE).
constexpr unsigned HF_LASTNEXT = 0x01;  // the list leaves its last sub-expression to the next escape
constexpr unsigned HF_MARGIN = 0x02;    // right margin of the parent, not the screen width less 2
constexpr unsigned HF_LIST = 0x04;      // zero or more comma-separated sub-expressions
constexpr unsigned HF_NEXTROW = 0x08;   // each element is written with the next row's format
constexpr unsigned HF_NOSEP = 0x20;     // elements without separators (strings)
constexpr unsigned HF_VERTICAL = 0x40;  // one element per screen line
constexpr unsigned HF_CLOSE = 0x80;     // an immediately closed list yields NOPAR

// Row flags.
constexpr uint32_t KW_CALL = 0x04;      // a name that may take a parenthesized argument list
constexpr uint32_t KW_EXPLICIT = 0x08;  // explicit print mode uses the next row
constexpr uint32_t KW_INFIX = 0x10;     // shown infix between its two arguments
constexpr uint32_t KW_VERT = 0x20;      // display option 0x20 uses the next row
constexpr uint32_t KW_VERT1 = 0x40;     // display option 0x40 uses the next row
constexpr uint32_t KW_VERT2 = 0x80;     // display option 0x80 uses the next row
constexpr uint32_t KW_NEXTROW = KW_EXPLICIT | KW_VERT | KW_VERT1 | KW_VERT2;


extern const kwrow kwtb[];      // the syntax, in row order (357 rows)
extern const int kwtblen;       // 357
extern const kwrow rkwtb[];     // names of the translator's intermediate words (23 rows)
extern const int rkwtblen;      // 23

// Backtracking: for each expression type, the alternative types to try (one byte each), ended
// by SCT_END. sct0 serves the outermost hole of an input line, sct every other hole.
constexpr char SCT_END = '?';
extern const char *const sct[NETYPES];
extern const char *const sct0[NETYPES];

// ---- lexical errors ----
// A coded error is -(16 * t + k): t the hole's expression type, k the message emsg[k - 2].
enum : int {
    LEX_LETTER_EXPECTED = 2, LEX_DIGIT_EXPECTED, LEX_NUMBER_EXPECTED, LEX_INTEGER_EXPECTED,
    LEX_REAL_EXPECTED, LEX_STRING_EXPECTED, LEX_KEYWORD_NOT_EXPECTED, LEX_LETTER_NOT_EXPECTED,
    LEX_DIGIT_NOT_EXPECTED, LEX_NUMBER_NOT_EXPECTED, LEX_INTEGER_NOT_EXPECTED,
    LEX_REAL_NOT_EXPECTED, LEX_STRING_NOT_EXPECTED, LEX_PREDEF_NOT_EXPECTED
};
constexpr int NEMSG = 14;
extern const char *const emsg[NEMSG];
constexpr int lexerr(int t, int k) { return -(16 * t + k); }
// The message number k of a coded error (2-15), or 0 for an answer that is not one.
constexpr int lexerr_k(int code) { return code < -1 ? (-code) % 16 : 0; }
constexpr int lexerr_type(int code) { return code < -1 ? (-code) / 16 : -1; }
// The text of a coded error, or nullptr.
const char *lexerr_text(int code);

// ---- character classes ----
constexpr bool isletter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isdigitch(int c) { return c >= '0' && c <= '9'; }
constexpr bool isnamech(int c)
{
    return isletter(c) || isdigitch(c) || c == '_' || c == '$' || c == '#' || c == '@';
}
// Letters, digits, punctuation and the blank.
constexpr bool isprintch(int c) { return c >= 0x20 && c < 0x7F; }

// ---- table searches (row index or -1) ----
int kwsearch(edword w, const kwrow *table, int n);             // first row with w's key
int encsearch(int t, edword w, const kwrow *table, int n);     // ... whose class meets t
int wrdsearch(const char **fmt, const char **p, const kwrow *table, int n, int t);
int matchwrds(const char *fmt, const char *p);                 // length of the literal, or 0
int iskwrd(const char *p, const char *const *words, int n);    // reserved word at p
int ispredfct(const char *p, const functrow *table, int n);    // function name at p
int ispredef(edword w, const functrow *table, int n);          // row whose code is w

// ---- call constructors ----
edword callkon(int n);              // call constructor for a function and n - 1 arguments
edword checkf(edword w, edword c);  // callkon(arity + 1) when w's arity fits c, else 0
edword checkia(edword w, edword c); // the same over the interactions
uint32_t isprim(edword w, const kwrow *table, int n);  // KW_INFIX of w's row, else 0

// ---- token readers: t = the hole's expression type, *p advanced over what was read ----
int getletstr(int t, const char **p, edword tag);   // name, function or interaction name
int getdigstr(int t, const char **p, edword tag);   // digits
int getdecimal(int t, const char **p, edword tag);  // digits with an optional fraction
int getnumber(int t, const char **p);               // optional ~ and a decimal
int getreal(int t, const char **p);                 // a number with an optional exponent
int getstr(int t, const char **p);                  // a string, nested strings included

// ---- matrices: elements and rows that follow the shape of an existing one ----
void savemasc(edstack *src, edstack *dst);      // shape of src's top expression onto dst
bool matpath1();                                // the enclosing matrix has one element so far
bool mtchmat(edstack *a, edstack *b);           // same constructor structure (stacks unchanged)
bool matchmat(int t, edstack *shape);           // the expression under the cursor fits t, shape
int getmtel(int t, const char **p, edstack *shape);  // one element along shape's top
int getmatels(int t, const char **p);           // elements of a row (types 18-21)
int getmatrows(int t, const char **p);          // rows of a matrix (types 15-17, 22)

// The parser's reader of one expression (the expression parser defines it).
int getexp(int t, const char **p, int close);
// One more sub-expression of the constructor on top of M, undone when the parser backtracks.
void addsubexpr();
