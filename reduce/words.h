// Reduction words and descriptors: the 32-bit word that fills every reduction stack and expression
// vector, the constants and constructor codes the unit interprets, the 16-byte descriptor of every
// class and type, and strict reference counting. A pointer word is the 32-bit offset of its
// descriptor inside the unit's one memory area (`red.heap.base`); offset 0 is never a descriptor.
#pragma once
#include <bit>
#include <cstdint>
#include "reduce/globals.h"

// ---------------------------------------------------------------------------------------------
// Reduction word. The first test that holds decides the kind:
//
//   pointer      ........................ ....0000   offset of a 16-byte aligned descriptor
//   constructor  arity(16) | edit(8) | code(7) |f|   w & 0x8 (code = w & 0xFE, f = flag bit)
//   character    ........ char(8) ...k ..k. 01.c     w & 0xC == 0x4; c = another character follows
//   primitive    i....... fcode(8) ........ ar(4) 0001   i = interaction, ar = arity
//   number var   index(16) ........ ...1 0011        w & 0x1F == 0x13
//   return mark  0x00000023                          w & 0x3F == 0x23
//   tilde var    index(16) ........ .1.0 0011        w & 0x5F == 0x43
//   constant     value(8) | group(8) | ........ ...0 0011   compared as w & ~0xFFE0
// ---------------------------------------------------------------------------------------------

constexpr bool rw_pointer(uint32_t w) { return (w & 0xF) == 0; }
constexpr bool rw_constructor(uint32_t w) { return (w & 0x8) != 0; }
constexpr bool rw_char(uint32_t w) { return (w & 0xC) == 0x4; }
constexpr bool rw_func(uint32_t w) { return (w & 0xF) == 0x1; }
constexpr bool rw_numvar(uint32_t w) { return (w & 0x1F) == 0x13; }
constexpr bool rw_return(uint32_t w) { return (w & 0x3F) == 0x23; }
constexpr bool rw_tildevar(uint32_t w) { return (w & 0x5F) == 0x43; }
constexpr bool rw_constant(uint32_t w)
{
    return (w & 0xF) == 0x3 && !rw_numvar(w) && !rw_return(w) && !rw_tildevar(w);
}
// A non-zero pointer word: the only kind that carries a reference.
constexpr bool rw_desc(uint32_t w) { return w != 0 && rw_pointer(w); }

// Constructor fields.
constexpr uint32_t con_arity(uint32_t w) { return w >> 16; }
constexpr uint32_t con_edit(uint32_t w) { return (w >> 8) & 0xFF; }
constexpr uint32_t con_code(uint32_t w) { return w & 0xFE; }        // identity of a constructor
constexpr uint32_t con_family(uint32_t w) { return w & 0xFC; }      // list family: 0x68..0x6B
constexpr uint32_t con_counter(uint32_t w) { return w & ~0x0000FF01u; }  // M-stack comparison
constexpr uint32_t con_set_arity(uint32_t w, uint32_t n) { return (w & 0xFFFF) | (n << 16); }
constexpr uint32_t con_set_edit(uint32_t w, uint32_t e) { return (w & ~0xFF00u) | ((e & 0xFF) << 8); }
constexpr uint32_t con_make(uint32_t code, uint32_t n, uint32_t edit = 0)
{
    return (n << 16) | ((edit & 0xFF) << 8) | code;
}
constexpr uint32_t ARITY_ONE = 0x10000;      // one unit of the arity (counter) field

// Character words.
constexpr uint32_t rw_char_code(uint32_t w) { return (w >> 16) & 0xFF; }
constexpr bool rw_char_more(uint32_t w) { return (w & 0x1) != 0; }
constexpr bool rw_digit_char(uint32_t w) { return rw_char(w) && (w & 0x2) != 0; }
constexpr bool rw_single_char(uint32_t w) { return (w & 0x1E) == 0x14; }
constexpr uint32_t rw_make_char(uint32_t c, bool more) { return (c << 16) | 0x4 | (more ? 1u : 0u); }
constexpr uint32_t CHAR_MASK = ~0x0000FF00u;  // names compare without the edit field

// Primitive-function words: (code << 16) | (arity << 4) | 1.
constexpr uint32_t rw_func_code(uint32_t w) { return (w >> 16) & 0xFF; }
constexpr uint32_t rw_func_arity(uint32_t w) { return (w >> 4) & 0xF; }
constexpr bool rw_func_interacts(uint32_t w) { return (w & 0x80000000u) != 0; }
constexpr uint32_t rw_make_func(uint32_t code, uint32_t n) { return (code << 16) | (n << 4) | 1; }

// Number and tilde variables: index k counts from the top of the I / Tilde stack (0 = top).
constexpr uint32_t rw_var_index(uint32_t w) { return w >> 16; }
constexpr uint32_t rw_make_numvar(uint32_t k) { return (k << 16) | 0x13; }
constexpr uint32_t rw_make_tildevar(uint32_t k) { return (k << 16) | 0x43; }

// Constants: group in bits 23-16, value in bits 31-24.
constexpr uint32_t CONST_MASK = ~0x0000FFE0u;
constexpr bool rw_const_eq(uint32_t a, uint32_t b) { return (a & CONST_MASK) == (b & CONST_MASK); }
constexpr uint32_t rw_const_group(uint32_t w) { return (w >> 16) & 0xFF; }
constexpr uint32_t rw_const_value(uint32_t w) { return w >> 24; }

// The constants the unit interprets (all others are carried as data).
constexpr uint32_t BOTTOM = 0x04000003;      // bottom of a traversal, frame or bound-variable block
constexpr uint32_t HILF_END = 0x06000003;    // end marker below a copy on the Hilf stack
constexpr uint32_t RETURN_MARK = 0x00000023; // an argument frame is open on I
constexpr uint32_t NIL = 0x02010003;         // empty list
constexpr uint32_t NILMAT = 0x03010003;      // empty matrix
constexpr uint32_t NILVECT = 0x04010003;     // empty vector
constexpr uint32_t NILTVECT = 0x05010003;    // empty transposed vector
constexpr uint32_t NILSTRING = 0x06010003;   // empty string
constexpr uint32_t ELT_BOOL = 0x01030003;     // element type bool of a matrix/vector/tvector text
constexpr uint32_t ELT_NUMBER = 0x04030003;   // element type number
constexpr uint32_t ELT_STRING = 0x05030003;   // element type string
constexpr uint32_t ELT_MAT = 0x09030003;      // element type matrix
constexpr uint32_t FALSE_W = 0x01050003;     // false
constexpr uint32_t TRUE_W = 0x02050003;      // true
constexpr uint32_t END_W = 0x05050003;       // the closing end of a case
constexpr uint32_t WILDCARD = 0x06050003;    // the pattern . that matches anything in its place
constexpr bool rw_bool(uint32_t w) { return (w & ~0x0300FFE0u) == 0x00050003; }
constexpr bool rw_bottom(uint32_t w) { return rw_const_eq(w, BOTTOM); }

// Constructor codes the unit interprets (w & 0xFE).
constexpr uint32_t AP = 0x08;             // application: arguments first, function last
constexpr uint32_t sysAP = 0x09;          // system application: its beta step is not counted
constexpr uint32_t SUBMARK = 0x0C;        // M-stack marker while an abstraction body is analysed
constexpr uint32_t STRING = 0x0E;         // string
constexpr uint32_t SNAP = 0x18;           // closure application; alone on M: open Tilde frame
constexpr uint32_t PM_MATCH_MARK = 0x1A;  // pattern-matching marker on M
constexpr uint32_t PROTECT = 0x1C;        // one protection bar in front of a variable
constexpr uint32_t PM_LIST_MARK = 0x2A;   // pattern-matching marker on M
constexpr uint32_t PLUS = 0x2C;           // sign of a number text
constexpr uint32_t SUB = 0x38;            // abstraction: n names, then the body
constexpr uint32_t PM_NOMAT_MARK = 0x3A;  // pattern-matching marker on M
constexpr uint32_t MINUS = 0x3C;          // sign of a number text
constexpr uint32_t CONDSNAP = 0x48;       // conditional with Tilde values
constexpr uint32_t LIST = 0x68;           // list
constexpr uint32_t COND = 0x6C;           // conditional: then-branch, else-branch
constexpr uint32_t COMMENT = 0x6E;        // comment (dropped), expression
constexpr uint32_t MATRIX = 0x78;         // matrix: element type, rows
constexpr uint32_t SCALAR = 0x7C;         // old scalar form, refused
constexpr uint32_t CASE = 0x88;           // case family (mask 0xFC: 0x88-0x8B)
constexpr uint32_t VECTOR = 0x8C;         // vector: element type, one row
constexpr uint32_t LREC = 0x98;           // recursive definitions
constexpr uint32_t LREC_BODIES_MARK = LREC | 1;  // on M while the bodies of a group are preprocessed
constexpr uint32_t TVECTOR = 0x9C;        // transposed vector: element type, one column
constexpr uint32_t EXPONENT = 0xBC;       // exponent part of a number text
constexpr uint32_t CASEREC = 0xC8;        // recursive case: first subexpression names it
constexpr uint32_t CASE_D8 = 0xD8;        // case form evaluated through pmredsw
constexpr uint32_t PM_OTHERWISE = 0xDC;   // otherwise clause
constexpr uint32_t CASE_E8 = 0xE8;        // case form evaluated through pmredsw
constexpr uint32_t PM_WHEN = 0xEC;        // when clause: pattern, guard, body
constexpr uint32_t SWITCH_W = 0xF8;       // switch form evaluated through pmredesw

// Counting copies of constructors on M (code and counter) and the marks made of them.
constexpr uint32_t AP_IN_FUNCTION = 0x00010008;  // an AP whose function runs
constexpr uint32_t PROTECT_ONE = 0x0001001C;     // one protection bar
constexpr uint32_t TILDE_MARK = SNAP;            // an open Tilde frame (postprocessing: a TLIST block)

constexpr bool rw_case_family(uint32_t w)
{
    uint32_t c = con_code(w);
    return con_family(w) == CASE || c == CASEREC || c == CASE_D8 || c == CASE_E8 || c == SWITCH_W;
}
// The recursive forms of case_f and case_e (and the editor's code 0xDD) reach the unit as
// CASEREC with a mark in the edit field; the recursive case_e evaluates every clause.
constexpr uint32_t CASEREC_F_MARK = 0x01;
constexpr uint32_t CASEREC_E_MARK = 0x02;
constexpr uint32_t CASEREC_DD_MARK = 0x03;
constexpr bool rw_evaluating_case(uint32_t w)
{
    return con_code(w) == SWITCH_W || (con_code(w) == CASEREC && con_edit(w) == CASEREC_E_MARK);
}

// ---------------------------------------------------------------------------------------------
// Descriptor: 16 bytes, 16-byte aligned, inside the memory area.
//
//   OFFSET SIZE  FIELD
//   0      4     header: ref_count(16) | class(8) | type(8)    e.g. 0x00010102 integer scalar
//   4      4     w1   class-specific (often two 16-bit halves, high half named first)
//   8      4     w2   class-specific
//   12     4     w3   class-specific; in a free descriptor the link to the next free one
//
// Fields by class/type (owns = released with the descriptor; heap = a heap block offset):
//   scalar int    w1 int32 value
//   scalar real   w2 IEEE single
//   digit         w1 sign(16) | n(16), w2 exp int32, w3 heap: n digits, least significant first
//   list own      w1 edit | dim, w2 0, w3 heap: dim elements (owns pointers)
//   list sub      w1 offset | dim, w2 parent (owned), w3 = parent's w3 + 4 x offset
//   mat/vec/tvec  w1 rows | cols, w2 0 or parent (owned), w3 heap: rows x cols (owned if no parent)
//   SUB           w1 edit | nargs, w2 heap names [count, nest, names.., arities..], w3 heap body
//   COND          w1 edit | free, w2 heap then-vector, w3 heap else-vector
//   EXPR          w3 heap expression vector
//   NAME, FNAME   w3 heap [n, characters]
//   VAR           w2 int32 bars, w3 NAME (owned)
//   SWITCH        w1 case constructor, w2 clauses | nargs, w3 heap [count, clauses.., name]
//   MATCH         w1 heap pattern or 0, w2 heap guard or 0, w3 heap body
//   NOMAT         w1 16-byte block (last three words owned), w2 per matching, w3 SWITCH (owned)
//   LREC          w1 edit | n, w2 heap [n, names], w3 heap [n, bodies] (not released with it)
//   LREC_IND      w1 index, w2 LREC (not owned), w3 body (not owned)
//   CLOS          w1 missing | ntilde, w2 heap [count, slots.., args.., tilde..], w3 function
//   PCLOS         w1 free | missing, w2 function code, w3 heap [arity, func word, args..]
// ---------------------------------------------------------------------------------------------

struct Descriptor {
    uint32_t header;  // ref_count(16) | class(8) | type(8)
    uint32_t w1;      // class-specific word 1
    uint32_t w2;      // class-specific word 2
    uint32_t w3;      // class-specific word 3; free-list link
};
static_assert(sizeof(Descriptor) == 16);

// Classes (index into dealloc_tab).
constexpr int C_SCALAR = 1;
constexpr int C_DIGIT = 2;
constexpr int C_LIST = 3;
constexpr int C_MATRIX = 4;
constexpr int C_EXPRESSION = 6;
constexpr int C_VARIABLE = 7;
constexpr int C_VECTOR = 8;
constexpr int C_TVECTOR = 9;

// Types.
constexpr int TY_UNDEF = 0;
constexpr int TY_NIL = 1;
constexpr int TY_INTEGER = 2;
constexpr int TY_REAL = 3;
constexpr int TY_BOOL = 5;
constexpr int TY_STRING = 6;
constexpr int TY_DIGIT = 7;
constexpr int TY_SUB = 10;
constexpr int TY_COND = 11;
constexpr int TY_EXPR = 13;
constexpr int TY_VAR = 14;
constexpr int TY_NAME = 15;
constexpr int TY_MATRIX = 17;
constexpr int TY_SWITCH = 18;
constexpr int TY_MATCH = 19;
constexpr int TY_NOMAT = 21;
constexpr int TY_LREC = 22;
constexpr int TY_LREC_IND = 23;
constexpr int TY_FNAME = 25;
constexpr int TY_CLOS = 26;
constexpr int TY_PCLOS = 29;

// Element types 6 and above of classes 4, 8, 9 are owned pointers; below 6 plain data.
constexpr bool owns_elements(int type) { return type >= TY_STRING; }
constexpr bool is_mvt_class(int cls) { return cls == C_MATRIX || cls == C_VECTOR || cls == C_TVECTOR; }

constexpr uint32_t make_header(uint32_t refs, int cls, int type)
{
    return (refs << 16) | ((static_cast<uint32_t>(cls) & 0xFF) << 8) | (static_cast<uint32_t>(type) & 0xFF);
}
constexpr uint32_t hi16(uint32_t w) { return w >> 16; }
constexpr uint32_t lo16(uint32_t w) { return w & 0xFFFF; }
constexpr uint32_t pack16(uint32_t hi, uint32_t lo) { return (hi << 16) | (lo & 0xFFFF); }
inline void set_hi16(uint32_t &w, uint32_t v) { w = pack16(v, lo16(w)); }
inline void set_lo16(uint32_t &w, uint32_t v) { w = pack16(hi16(w), v); }

// ---------------------------------------------------------------------------------------------
// The memory area. Offsets below `red.heap.StHeapD` are heap blocks, offsets from `red.heap.StHeapD` to `red.heap.EnHeapD`
// descriptors. A heap block's data offset is what descriptor fields hold; its words move when the
// heap is compacted, so re-fetch `heap_at` after any call that can allocate.
// ---------------------------------------------------------------------------------------------

inline Descriptor &desc_at(uint32_t p) { return *reinterpret_cast<Descriptor *>(red.heap.base + p); }
inline uint32_t *heap_at(uint32_t off) { return reinterpret_cast<uint32_t *>(red.heap.base + off); }
inline double *heap_doubles(uint32_t off) { return reinterpret_cast<double *>(red.heap.base + off); }
// Offset of a 32-bit field inside the area (for owners of heap blocks).
inline uint32_t area_offset(const void *field)
{
    return static_cast<uint32_t>(static_cast<const unsigned char *>(field) - red.heap.base);
}

inline uint32_t ref_count(uint32_t p) { return hi16(desc_at(p).header); }
inline int desc_class(uint32_t p) { return static_cast<int8_t>((desc_at(p).header >> 8) & 0xFF); }
inline int desc_type(uint32_t p) { return static_cast<int8_t>(desc_at(p).header & 0xFF); }

// Scalars.
inline int32_t scal_int(uint32_t p) { return static_cast<int32_t>(desc_at(p).w1); }
inline void set_scal_int(uint32_t p, int32_t v) { desc_at(p).w1 = static_cast<uint32_t>(v); }
inline float scal_real(uint32_t p) { return std::bit_cast<float>(desc_at(p).w2); }
inline void set_scal_real(uint32_t p, float v) { desc_at(p).w2 = std::bit_cast<uint32_t>(v); }

// Digit numbers.
inline uint32_t dig_sign(uint32_t p) { return hi16(desc_at(p).w1); }
inline uint32_t dig_n(uint32_t p) { return lo16(desc_at(p).w1); }
inline int32_t dig_exp(uint32_t p) { return static_cast<int32_t>(desc_at(p).w2); }
inline void set_dig_exp(uint32_t p, int32_t e) { desc_at(p).w2 = static_cast<uint32_t>(e); }
inline uint32_t &dig_data(uint32_t p) { return desc_at(p).w3; }

// Lists (own vector or sub-list).
inline uint32_t list_edit(uint32_t p) { return hi16(desc_at(p).w1); }     // own vector only
inline uint32_t list_offset(uint32_t p) { return hi16(desc_at(p).w1); }   // sub-list only
inline uint32_t list_dim(uint32_t p) { return lo16(desc_at(p).w1); }
inline uint32_t &list_parent(uint32_t p) { return desc_at(p).w2; }
inline uint32_t &list_data(uint32_t p) { return desc_at(p).w3; }

// Matrices, vectors, transposed vectors.
inline uint32_t mvt_rows(uint32_t p) { return hi16(desc_at(p).w1); }
inline uint32_t mvt_cols(uint32_t p) { return lo16(desc_at(p).w1); }
inline uint32_t &mvt_parent(uint32_t p) { return desc_at(p).w2; }
inline uint32_t &mvt_data(uint32_t p) { return desc_at(p).w3; }

// Expression class.
inline uint32_t sub_edit(uint32_t p) { return hi16(desc_at(p).w1); }
inline uint32_t sub_nargs(uint32_t p) { return lo16(desc_at(p).w1); }
inline uint32_t &sub_names(uint32_t p) { return desc_at(p).w2; }
inline uint32_t &sub_body(uint32_t p) { return desc_at(p).w3; }
inline uint32_t cond_edit(uint32_t p) { return hi16(desc_at(p).w1); }
inline uint32_t cond_free(uint32_t p) { return lo16(desc_at(p).w1); }
inline uint32_t &cond_then(uint32_t p) { return desc_at(p).w2; }
inline uint32_t &cond_else(uint32_t p) { return desc_at(p).w3; }
inline uint32_t &expr_vec(uint32_t p) { return desc_at(p).w3; }
inline uint32_t &name_vec(uint32_t p) { return desc_at(p).w3; }
inline int32_t var_bars(uint32_t p) { return static_cast<int32_t>(desc_at(p).w2); }
inline uint32_t &var_name(uint32_t p) { return desc_at(p).w3; }
inline uint32_t &sw_constructor(uint32_t p) { return desc_at(p).w1; }
inline uint32_t sw_nclauses(uint32_t p) { return hi16(desc_at(p).w2); }
inline uint32_t sw_nargs(uint32_t p) { return lo16(desc_at(p).w2); }
inline uint32_t &sw_vec(uint32_t p) { return desc_at(p).w3; }
inline uint32_t &match_code(uint32_t p) { return desc_at(p).w1; }
inline uint32_t &match_guard(uint32_t p) { return desc_at(p).w2; }
inline uint32_t &match_body(uint32_t p) { return desc_at(p).w3; }
inline uint32_t &nomat_block(uint32_t p) { return desc_at(p).w1; }
inline uint32_t &nomat_switch(uint32_t p) { return desc_at(p).w3; }
inline uint32_t lrec_edit(uint32_t p) { return hi16(desc_at(p).w1); }
inline uint32_t lrec_n(uint32_t p) { return lo16(desc_at(p).w1); }
inline uint32_t &lrec_names(uint32_t p) { return desc_at(p).w2; }
inline uint32_t &lrec_bodies(uint32_t p) { return desc_at(p).w3; }
inline uint32_t &lind_index(uint32_t p) { return desc_at(p).w1; }
inline uint32_t &lind_lrec(uint32_t p) { return desc_at(p).w2; }
inline uint32_t &lind_body(uint32_t p) { return desc_at(p).w3; }
inline uint32_t clos_missing(uint32_t p) { return hi16(desc_at(p).w1); }
inline uint32_t clos_ntilde(uint32_t p) { return lo16(desc_at(p).w1); }
inline uint32_t &clos_args(uint32_t p) { return desc_at(p).w2; }
inline uint32_t &clos_fn(uint32_t p) { return desc_at(p).w3; }
inline uint32_t pclos_free(uint32_t p) { return hi16(desc_at(p).w1); }
inline uint32_t pclos_missing(uint32_t p) { return lo16(desc_at(p).w1); }
inline uint32_t &pclos_code(uint32_t p) { return desc_at(p).w2; }
inline uint32_t &pclos_args(uint32_t p) { return desc_at(p).w3; }

// ---------------------------------------------------------------------------------------------
// Reference counting. Every copy of a pointer word onto a stack or into a vector takes a
// reference; every consumer gives its reference up, and the last release calls the class's
// entry of dealloc_tab. A count that reaches 0xFFFF sticks there: such a descriptor is never
// freed, which is safe, where a wrapped count would free a value still in use.
// ---------------------------------------------------------------------------------------------

using DeallocFn = void (*)(uint32_t d);
extern const DeallocFn dealloc_tab[10];  // release function by class (0 and 5: none)

constexpr uint32_t REF_ONE = 0x10000;
constexpr uint32_t REF_STUCK = 0xFFFF;

// Takes one more reference to descriptor p. The count is the header's upper half, so the
// header compares with a count directly.
inline void ref_inc(uint32_t p)
{
    uint32_t &header = desc_at(p).header;
    if (header < (REF_STUCK << 16))
        header += REF_ONE;
}
// Takes a reference if w is a descriptor pointer.
inline void ref_inc_word(uint32_t w)
{
    if (rw_desc(w))
        ref_inc(w);
}
// Gives one reference up without releasing (the caller knows it is not the last).
inline void ref_dec(uint32_t p)
{
    uint32_t &header = desc_at(p).header;
    if (header < (REF_STUCK << 16))
        header -= REF_ONE;
}
// The release of the last reference (or of a stuck or stale one) for ref_release.
void ref_release_last(uint32_t p);
// Gives one reference to p up; the last one releases p through dealloc_tab.
inline void ref_release(uint32_t p)
{
    uint32_t &header = desc_at(p).header;
    if (header - 2 * REF_ONE < ((REF_STUCK - 2) << 16))  // a count from 2 to REF_STUCK - 1
        header -= REF_ONE;
    else
        ref_release_last(p);
}
// Gives up a reference if w is a descriptor pointer.
inline void ref_release_word(uint32_t w)
{
    if (rw_desc(w))
        ref_release(w);
}
