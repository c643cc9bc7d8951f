// Editor words and constants: the 32-bit word every editor stack holds, its tests,
// the constant atoms, and the tables etptb, kwrds, functions, interactions, newetb and fkt.
// The value 0 is never a word: it is what reading an empty editor stack answers.
// Tables are defined in words.cpp (etptb, kwrds, newetb, fkt) and functab.cpp (functions,
// interactions); the searches over them belong to the lexer.
// The translation (transl/) includes this header together with reduce/words.h: no name may be
// declared in both (hence ARITY1, EMPTYMAT, ET_NUM, ET_BOOLEAN, ET_STR here).
#pragma once
#include <cstdint>

// The editor word.
//
//   constructor (bit 3 set):
//     31                      16 15 14 13        8 7      4 3 2  0
//    +--------------------------+--+--+-----------+--------+-+----+
//    |   arity (sub-expressions)| S| E|  etype    |  code (bit 3 = 1)|
//    +--------------------------+--+--+-----------+--------+-+----+
//
//   every other word (bit 3 clear):
//     31                      16 15 14 13        8 7      4 3 2  0
//    +--------------------------+--+--+-----------+--------+-+----+
//    | value: char (16-23),     | S| E|  etype    | fn     |0| tag|
//    | constant, function number|  |  |           | arity  | |    |
//    +--------------------------+--+--+-----------+--------+-+----+
//
//   S = shown mark (0x8000), E = elided mark (0x4000); etype = row of etptb (0-60).
//   Bits 8-15 are marks and never part of a word's identity (see wordkey).
//   tag: 1 function word, 3 constant, 4/5 letter (last / more follow), 6/7 digit (last / more).
//
//   Examples: letter 'A' alone 0x00410004; the hole 0x02000003; `plus` 0x00010021
//   (function 1, arity 2); `fopen` 0x80000021 (interaction 0, arity 2); a constructor of code
//   0x0E (string) with 3 elements 0x0003000E.
using edword = uint32_t;

// ---- masks and field constants ----
constexpr edword CONSTR_BIT = 0x00000008;    // bit 3: the word is a constructor
constexpr edword TAG_MASK = 0x00000007;      // bits 0-2 of a non-constructor word
constexpr edword CODE_MASK = 0x000000FF;     // low byte: constructor code
constexpr edword FARITY_MASK = 0x000000F0;   // bits 4-7: arity of a function word
constexpr edword MARK_MASK = 0x0000FF00;     // bits 8-15: editor marks (type and display marks)
constexpr edword ETYPE_MASK = 0x00003F00;    // bits 8-13: expression type
constexpr int ETYPE_SHIFT = 8;
constexpr edword ELIDED_MARK = 0x00004000;   // bit 14: shown as `?` (set together with bit 15)
constexpr edword SHOWN_MARK = 0x00008000;    // bit 15: laid out on the screen
constexpr edword DISPLAY_MARKS = 0x0000C000; // both display marks
constexpr edword ARITY1 = 0x00010000;     // one sub-expression in the arity field
constexpr int ARITY_SHIFT = 16;
constexpr edword INTERACTION_BIT = 0x80000000; // bit 31 of a function word: an interaction
constexpr edword CHARFIELD = 0x00FF0000;     // bits 16-23: the character of a letter/digit word
constexpr edword BIT0 = 0x00000001;          // bit 0: "more words of this atom follow"
constexpr edword MULTI_FIRST = 0x00000005;   // (w & 5) == 5: first word of a multi-word atom

// Tags of non-constructor words (bits 0-2).
constexpr edword TAG_FUNC = 1;          // predefined function or interaction
constexpr edword TAG_CONST = 3;         // constant atom
constexpr edword TAG_LETTER = 4;        // letter word, last (or only) word of its atom
constexpr edword TAG_LETTER_MORE = 5;   // letter word, more words follow
constexpr edword TAG_DIGIT = 6;         // digit word, last (or only) word of its atom
constexpr edword TAG_DIGIT_MORE = 7;    // digit word, more words follow

// Editor constructor codes (bits 0-7 of a constructor word); the syntax table kwtb gives each
// its typed and shown form. Codes without a name here are known only by their kwtb rows.
constexpr edword ED_AP = 0x08;          // ap f to [ args ]
constexpr edword ED_SYSAP = 0x09;       // an application the system built (no typed form)
constexpr edword ED_LETPAR = 0x0A;      // letpar decls in e
constexpr edword ED_HAT_FDEC = 0x0B;    // ^ name, a declared name
constexpr edword ED_STRING = 0x0E;      // a string; arity = number of elements
constexpr edword ED_ALLOC = 0x0F;       // alloc decls in e
constexpr edword ED_IF = 0x18;          // if c then-else
constexpr edword ED_VECT = 0x1B;        // vect< elements >
constexpr edword ED_PROTECT = 0x1C;     // \ e
constexpr edword ED_INFIX = 0x28;       // ( a op b )
constexpr edword ED_BVECT = 0x2B;       // bvect< elements >
constexpr edword ED_TUPLE = 0x2E;       // ( elements )
constexpr edword ED_SVECT = 0x3B;       // svect< elements >
constexpr edword ED_SUCCESS = 0x3E;     // success[ e ]
constexpr edword ED_LDEC = 0x49;        // name = e, in let and alloc
constexpr edword ED_TVECT = 0x4B;       // tvect< elements >
constexpr edword ED_SPVAR = 0x4E;       // "name", a string pattern variable
constexpr edword ED_PDEC = 0x59;        // pattern = e, in letp
constexpr edword ED_BRLAMBDA = 0x5A;    // [. vars ]. body
constexpr edword ED_BTVECT = 0x5B;      // btvect< elements >
constexpr edword ED_STRAS = 0x5E;       // "as pattern "name"
constexpr edword ED_STVECT = 0x6B;      // stvect< elements >
constexpr edword ED_ROW = 0x68;         // < elements >, a list or a matrix row
constexpr edword ED_CASE_C = 0x6A;      // case_c whens-do otherwise
constexpr edword ED_THEN = 0x6C;        // then a else b
constexpr edword ED_FDEC = 0x79;        // name [ params ] = body
constexpr edword ED_IMPORT = 0x7B;      // !x (a preprocessed file), & from e import [ names ]
constexpr edword ED_DISON = 0x7E;       // dison[ a, b, c, d ]
constexpr edword ED_DEF = 0x88;         // def fdecs in goal
constexpr edword ED_WHEN_DO = 0x8A;     // when pattern do e, a clause of case_c; s_case shares the code
constexpr edword ED_DOT = 0x8B;         // dot a.b
constexpr edword ED_MAT = 0x98;         // mat rows.
constexpr edword ED_CALL = 0x99;        // f [ args ]
constexpr edword ED_LISTPAT = 0x9B;     // <(name)> pattern
constexpr edword ED_LET = 0x9E;         // let decls in e
constexpr edword ED_BMAT = 0xA8;        // bmat rows.
constexpr edword ED_CALL1 = 0xA9;       // f( a )
constexpr edword ED_ASPAT = 0xAB;       // as pattern name
constexpr edword ED_ERROR = 0xAE;       // error: e
constexpr edword ED_SMAT = 0xB8;        // smat rows.
constexpr edword ED_CALL2 = 0xB9;       // f( a , b )
constexpr edword ED_CASE_F = 0xBD;      // case_f whens otherwise
constexpr edword ED_MMAT = 0xC8;        // mmat rows.
constexpr edword ED_CALL3 = 0xC9;       // f( a , b , c )
constexpr edword ED_MATCH = 0xCB;       // match pattern guard do
constexpr edword ED_CASE_E = 0xCD;      // case_e whens otherwise
constexpr edword ED_LETP = 0xCE;        // letp decls in e
constexpr edword ED_CASEREC = 0xD8;     // caserec name whens otherwise
constexpr edword ED_CALL4 = 0xD9;       // f( a , b , c , d )
constexpr edword ED_CASE = 0xDB;        // case whens otherwise end
constexpr edword ED_CODE_DD = 0xDD;     // the case form that translates to reduction code 0x0D
constexpr edword ED_MAPS = 0xDE;        // map[ f, e ]
constexpr edword ED_HAT = 0xE8;         // ^x, a file in reduction form
constexpr edword ED_CONSAP = 0xE9;      // f { args }
constexpr edword ED_OTHERWISE = 0xEB;   // otherwise e end
constexpr edword ED_CASEREC_F = 0xED;   // caserec_f name whens otherwise
constexpr edword ED_MAPS_ = 0xEE;       // map_[ f, e ]
constexpr edword ED_DOLLAR = 0xF8;      // $x, an expression file
constexpr edword ED_WHEN = 0xFB;        // when pattern guard c do e
constexpr edword ED_CASEREC_E = 0xFD;   // caserec_e name whens otherwise
constexpr edword ED_ONEOF = 0xFE;       // oneof[ e ]

// ---- constant atoms (whole word without marks) ----
constexpr edword HOLE = 0x02000003;        // `#`: a position not yet filled
constexpr edword NOPAR = 0x06000003;       // empty argument or parameter list (shown as blank)
constexpr edword BRMARK = 0x00230003;      // bracket mark / sentinel of stack transport
constexpr edword EMPTYSET = 0x01010003;    // `emptyset`
constexpr edword EMPTYLIST = 0x02010003;     // `nil`, `<>`
constexpr edword EMPTYMAT = 0x03010003;      // `nilmat`
constexpr edword EMPTYVECT = 0x04010003;     // `nilvect`
constexpr edword EMPTYTVECT = 0x05010003;    // `niltvect`
constexpr edword EMPTYSTRING = 0x06010003; // the empty string
constexpr edword EMPTYBRACK = 0x07010003;  // `[]`
constexpr edword EMPTYSTRUCT = 0x08010003;   // `nilstruct`
constexpr edword BOOL_FALSE = 0x01050003;  // `false`
constexpr edword BOOL_TRUE = 0x02050003;   // `true`
constexpr edword PM_FAIL = 0x03050003;     // `fail`
constexpr edword PM_OK = 0x04050003;       // `ok`
constexpr edword PM_END = 0x05050003;      // `end`
constexpr edword SKIP_ONE = 0x06050003;    // `.`
constexpr edword SKIP_ANY = 0x07050003;    // `...`
constexpr edword SKIP_DOLLAR = 0x08050003; // `$`
constexpr edword SSKIP_ONE = 0x09050003;   // `".` (string-pattern form)
constexpr edword SSKIP_ANY = 0x0A050003;   // `"...`
constexpr edword SSKIP_DOLLAR = 0x0B050003; // `"$`
constexpr edword SSKIP_PLUS = 0x0C050003;  // `".+`
constexpr edword SKIP_PLUS = 0x0D050003;   // `.+`
constexpr edword SSKIP_STAR = 0x0E050003;  // `".*`
constexpr edword SKIP_STAR = 0x0F050003;   // `.*`
constexpr edword SKIP_FIRST = 0x06050003;  // first of the pattern skips
constexpr edword SKIP_LAST = 0x0F050003;   // last of the pattern skips
constexpr edword CNULL = 0x01060003;       // `null`
constexpr edword TERMINATE = 0x02060003;   // `terminate`
constexpr edword ESC_DQUOTE = 0x07000003;  // `""`
constexpr edword ESC_HASH = 0x08000003;    // `"#`
constexpr edword ESC_PERCENT = 0x09000003; // `"%`
constexpr edword ESC_QUOTE = 0x0A000003;   // `"'`
constexpr edword ESC_BACKQUOTE = 0x0B000003; // double quote and backquote
constexpr edword ESC_BACKSLASH = 0x0C000003; // `"\`
constexpr edword ESC_AT = 0x06020003;      // `"@`
constexpr edword QUOTE_OPEN = 0x01040003;  // opening mark of a flat word run
constexpr edword QUOTE_CLOSE = 0x02040003; // closing mark of a flat word run

// ---- word tests and operations (all pure) ----
constexpr bool isconstr(edword w) { return (w & CONSTR_BIT) != 0; }
constexpr edword arity(edword w) { return w >> ARITY_SHIFT; }
constexpr edword incarity(edword w) { return w + ARITY1; }
constexpr edword decarity(edword w) { return w - ARITY1; }
constexpr edword setarity(edword w, edword n) { return (w & 0xFFFFu) | (n << ARITY_SHIFT); }
constexpr edword mkconstr(edword code, edword n) { return (code & CODE_MASK) | (n << ARITY_SHIFT); }
constexpr edword constrcode(edword w) { return w & CODE_MASK; }
// Transparent to the cursor: constructor codes whose low four bits are 9.
constexpr bool istransparent(edword w) { return isconstr(w) && (w & 0x0F) == 0x09; }

constexpr edword clearmarks(edword w) { return w & ~MARK_MASK; }
// The key that every table search compares: low byte of a constructor, else word less marks.
constexpr edword wordkey(edword w) { return isconstr(w) ? (w & CODE_MASK) : clearmarks(w); }
constexpr int etype(edword w) { return static_cast<int>((w & ETYPE_MASK) >> ETYPE_SHIFT); }
// Set type t: clears bits 8-15 (both display marks too) and ors in t << 8.
constexpr edword settype(edword w, int t)
{
    return clearmarks(w) | ((static_cast<edword>(t) << ETYPE_SHIFT) & ETYPE_MASK);
}
constexpr bool isshown(edword w) { return (w & SHOWN_MARK) != 0; }
constexpr bool iselided(edword w) { return (w & ELIDED_MARK) != 0; }

constexpr edword wordtag(edword w) { return w & TAG_MASK; }
constexpr bool isfuncword(edword w) { return !isconstr(w) && wordtag(w) == TAG_FUNC; }
constexpr bool isconstant(edword w) { return !isconstr(w) && wordtag(w) == TAG_CONST; }
constexpr bool isletterword(edword w) { return !isconstr(w) && (w & 6) == 4; }
constexpr bool isdigitword(edword w) { return !isconstr(w) && (w & 6) == 6; }
// Letter or digit word: bit 2 set (and not a constructor).
constexpr bool ischarword(edword w) { return !isconstr(w) && (w & 4) != 0; }
// First (top) word of a multi-word atom: bits 0 and 2 set, bit 3 clear.
constexpr bool ismultifirst(edword w) { return (w & 0x0D) == MULTI_FIRST; }
constexpr int wordchar(edword w) { return static_cast<int>((w & CHARFIELD) >> ARITY_SHIFT); }
constexpr edword mkletter(int c, bool more)
{
    return (static_cast<edword>(c & 0xFF) << ARITY_SHIFT) | (more ? TAG_LETTER_MORE : TAG_LETTER);
}
constexpr edword mkdigit(int c, bool more)
{
    return (static_cast<edword>(c & 0xFF) << ARITY_SHIFT) | (more ? TAG_DIGIT_MORE : TAG_DIGIT);
}

// Function words: (number << 16) | (arity << 4) | 1, bit 31 for an interaction.
constexpr edword mkfunc(int number, int n)
{
    return (static_cast<edword>(number) << ARITY_SHIFT) | (static_cast<edword>(n) << 4) | TAG_FUNC;
}
constexpr edword mkinteraction(int number, int n) { return mkfunc(number, n) | INTERACTION_BIT; }
constexpr bool isinteraction(edword w) { return isfuncword(w) && (w & INTERACTION_BIT) != 0; }
constexpr int funcnumber(edword w) { return static_cast<int>((w >> ARITY_SHIFT) & 0x7FFF); }
constexpr int funcarity(edword w) { return static_cast<int>((w & FARITY_MASK) >> 4); }

// Constant atoms: byte 2 = group, byte 3 = member.
constexpr int constgroup(edword w) { return static_cast<int>((w >> 16) & 0xFF); }
constexpr int constmember(edword w) { return static_cast<int>((w >> 24) & 0xFF); }
constexpr bool isskip(edword w)
{
    return constgroup(w) == 5 && wordtag(w) == TAG_CONST && !isconstr(w) &&
           clearmarks(w) >= SKIP_FIRST && clearmarks(w) <= SKIP_LAST;
}
constexpr bool ishole(edword w) { return clearmarks(w) == HOLE; }

// ---- expression types: etptb ----
constexpr int NETYPES = 61;                  // rows of etptb
constexpr uint32_t LIST_MARK = 0x00020000;   // bit 17 of accepts[0]: a list hole
constexpr uint32_t STRING_HOLE = 0x18000000; // bits 27, 28 of accepts[0]: a string hole

struct etprow {
    uint32_t accepts[2];     // classes that may fill a hole of this type (word 0 = bits 0-31)
    uint32_t cls[2];         // classes of an expression standing in this position
    const char *placeholder; // prompt on the input line for a hole of this type
};
extern const etprow etptb[NETYPES];

// Row numbers of etptb.
enum : int {
    ET_EXPR = 0, ET_EXPR_LIST, ET_VAR, ET_VAR_LIST, ET_COND_EXPR, ET_LAMBDABAR_EXPR,
    ET_SETELEMENT, ET_SETELEM_LIST, ET_NUM, ET_NUMBER_LIST, ET_BOOLEAN, ET_BOOL_LIST,
    ET_STR, ET_STRING_LIST, ET_SET, ET_NUMBER_MAT_ROWS, ET_BOOL_MAT_ROWS, ET_STRING_MAT_ROWS,
    ET_NUMBER_MAT_ELEMENTS, ET_BOOL_MAT_ELEMENTS, ET_STRING_MAT_ELEMENTS, ET_MAT_MAT_ELEMENTS,
    ET_MAT_MAT_ROW_LIST, ET_FDEC, ET_FDEC_LIST, ET_DEF, ET_VAR_OR_FDEC, ET_EXPR_OR_FDEC,
    ET_EXPR_CALL /* 28: <expr> read as f [ ... ] */, ET_FCALL, ET_EXPR_OR_DEF, ET_WHEN,
    ET_WHEN_LIST, ET_OTHERWISE_OR_END, ET_PATTERN, ET_PATTERN_LIST, ET_GUARDED_EXPR,
    ET_DO_EXPR, ET_EXPR_CONSAP /* 38: <expr> read as f { ... } */,
    ET_PATTERN_CONSAP /* 39: <pattern> read as f { ... } */, ET_STRING_PATTERN,
    ET_STR_PATTERN_LIST, ET_STRING2 /* 42 */, ET_STRING_ELEM, ET_N_PATTERN, ET_PATT2,
    ET_PATT2_LIST, ET_PATTERN1, ET_SKIPS, ET_LIST, ET_LET, ET_LET_LIST, ET_VAR_OR_LET, ET_LETP,
    ET_LETP_LIST, ET_PATTERN_OR_LETP, ET_WHEN2, ET_WHEN2_LIST, ET_ENTRY, ET_ENTRY_LIST,
    ET_VAR_OR_SEL /* 60 */
};

// Class bits of the first class word (named by the holes that accept them).
constexpr uint32_t CL_EXPR = 1u << 0, CL_VAR = 1u << 1, CL_LAMBDABAR = 1u << 2,
                   CL_SETELEMENT = 1u << 3, CL_NUMBER = 1u << 4, CL_BOOL = 1u << 5,
                   CL_STRING = 1u << 6, CL_NUM_MAT_EL = 1u << 7, CL_BOOL_MAT_EL = 1u << 8,
                   CL_STR_MAT_EL = 1u << 9, CL_COND_EXPR = 1u << 10, CL_SET = 1u << 11,
                   CL_MAT_MAT_EL = 1u << 12, CL_MAT_MAT_ROWS = 1u << 13,
                   CL_NUM_MAT_ROWS = 1u << 14, CL_BOOL_MAT_ROWS = 1u << 15,
                   CL_STR_MAT_ROWS = 1u << 16, CL_LIST_MARK = 1u << 17, CL_FDEC = 1u << 18,
                   CL_DEF = 1u << 19, CL_FNAME = 1u << 20, CL_FCALL = 1u << 21,
                   CL_WHEN = 1u << 22, CL_OTHERWISE_END = 1u << 23, CL_N_PATTERN = 1u << 24,
                   CL_GUARDED = 1u << 25, CL_DO = 1u << 26, CL_STRING_PATTERN = 1u << 27,
                   CL_STRING_ELEM = 1u << 28, CL_PATTERN = 1u << 29, CL_PATT2 = 1u << 30;
// Class bits of the second class word.
constexpr uint32_t CL2_PATTERN1 = 1u << 0, CL2_SKIPS = 1u << 1, CL2_LIST = 1u << 2,
                   CL2_LET = 1u << 3, CL2_LETP = 1u << 4, CL2_WHEN2 = 1u << 5,
                   CL2_ENTRY = 1u << 6, CL2_VAR_SEL = 1u << 7;

// Does a class set (two words) meet an accepts set?  The fit test of loading, put and parsing.
constexpr bool classes_meet(const uint32_t a[2], const uint32_t b[2])
{
    return (a[0] & b[0]) != 0 || (a[1] & b[1]) != 0;
}
// Type t is a list hole (bit 17 of its first accepts word).
inline bool islisttype(int t) { return t >= 0 && t < NETYPES && (etptb[t].accepts[0] & LIST_MARK) != 0; }
// Type t is a string hole: the parser does not skip blanks in it.
inline bool isstringhole(int t) { return t >= 0 && t < NETYPES && (etptb[t].accepts[0] & STRING_HOLE) != 0; }

// ---- reserved words, predefined functions, interactions ----
constexpr int NKWRDS = 72;
constexpr int NFUNCT = 112;
constexpr int NINTACT = 39;
extern const char *const kwrds[NKWRDS];   // reserved words (order kept: see words.cpp)
extern const int nkwrds;                  // 72

struct functrow {
    const char *name;   // the name as typed
    edword code;        // the function word: (number << 16) | (arity << 4) | 1 (| bit 31)
    int arity;          // number of arguments
};
extern const functrow functions[NFUNCT];    // predefined functions, in row order
extern const int nfunct;                    // 112
extern const functrow interactions[NINTACT]; // interactions (input/output), in row order
extern const int nintact;                   // 39

// ---- file version translation and the duplicate-definition offsets ----
constexpr int NNEWETB = 58;
extern const int newetb[NNEWETB];   // old expression type -> new type, -1 none (file loading)
constexpr int NFKT = 400;
constexpr int FKT_STORE = 1999;     // bytes of the name store that fkt indexes (chkdopp)
extern int32_t fkt[NFKT];           // offsets into the name store, filled by chkdopp
