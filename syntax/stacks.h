// Editor stacks: segmented stacks of editor words, the 21 global stacks, and the
// operations that move, copy, delete and measure one whole expression (prefix order from the
// top). Popping or reading an empty stack answers 0, which is never a word.
// Moving an expression between stacks mirrors it; moving it back restores it exactly.
#pragma once
#include <cstdint>
#include "syntax/words.h"

// A segment of N cells (N = 256 for every segment made by push and for the first segment of
// every editor stack), zero-initialised, plus one spare cell so the link fits on a 64-bit host:
//
//   cell:  0 .. N-3            N-2              N-1 .. N
//         +-----------------+----------------+----------------------------+
//         | elements        | element count  | previous link (a pointer,  |
//         | (size = N-2)    | (when left)    |  memcpy'd over two cells)  |
//         +-----------------+----------------+----------------------------+
//                                              ^ `link` of the next segment
//
// When a full segment is left for a new one, cell N-2 gets its count and cells N-1.. the old
// `link`; the new segment's `link` addresses cell N-1. A stack is a chain of full segments under
// one partly filled segment. Invariants: 0 <= cnt <= size; 0 is never stored; the stack is
// empty exactly when cnt <= 0 and link is null.
struct edstack {
    edword *top;    // next free cell of the current segment (the top element is top[-1])
    int32_t cnt;    // number of elements in the current segment
    int32_t size;   // capacity of the current segment, in elements
    edword *link;   // link cell (N-1) at the end of the previous segment; null in the first
};

constexpr int SEGMENT_CELLS = 256;  // cells of every segment made by push / createstacks

// The 21 editor stacks (created by createstacks in this order).
extern edstack E, A;            // the expression on both sides of the cursor
extern edstack V, B;            // comparison and search
extern edstack U, U2, U3;       // loading and saving
extern edstack M, M1, M2;       // the cursor path; work stacks of transport
extern edstack S0, S1, S2, S3, S4, S5;  // pick buffers
extern edstack R, R1, R2;       // expressions in reduction form (transl/)
extern edstack EADR, AADR;      // screen positions going with E and A (display)

// ---- record management ----
int crstack(edstack *st, int n);    // first segment of n cells; 1, or 0 after a message
int mkstack(edstack *st, int n);    // further segment; link takes the old top; 1 or 0
int createstacks();                 // the 21 stacks with 256 cells each; 1, or 0 on failure
void clearstack(edstack *st);       // free all but the first segment, make empty
void killstack(edstack *st);        // clearstack, free the first segment, zero the record
edstack *asgnst(edstack *dst, const edstack *src);  // copy the record (fatal "c" if corrupt)

// ---- elementary operations ----
edstack *push(edstack *st, edword w);   // push w; returns st
edword pushi(edword w, edstack *st);    // push w; returns w
edword pop(edstack *st);                // remove and answer the top (0 when empty)
void ppop(edstack *st);                 // pop without a result
edword popnf(edstack *st);              // pop that never frees a segment (for record copies)
int isempty(const edstack *st);         // 1 when empty, else 0
edword topof(const edstack *st);        // the top element, 0 when empty
edword second(const edstack *st);       // the element below the top, 0 when none
edword bottom(const edstack *st);       // the first element of the stack, 0 when empty
long stacksize(const edstack *st);      // total number of elements over all segments
// Elements pushed since the top segment had link and held cnt elements (nothing popped below
// since); -1 when that is more than most or the segment is no longer in the stack.
long growth(const edstack *st, const edword *link, int32_t cnt, long most);
edword move(edstack *src, edstack *dst);                 // pop src, push non-0 on dst
edword move2(edstack *src, edstack *d1, edstack *d2);    // the same onto two stacks
edword movenf(edstack *src, edstack *dst);               // move with popnf
void incrarity(edstack *st);            // top word's arity + 1 (if not 0)
void decrarity(edstack *st);            // top word's arity - 1 (if not 0)

// The innermost open constructor (top of M) back onto E, the arity on M1 below it restored and
// its screen position back on EADR when it is shown: the cursor is then on the whole of it.
void closeenclosing();

// ---- whole-expression operations (the expression on top of the source) ----
void transport(edstack *src, edstack *dst);     // move one expression, mirrored (uses M)
void transpnf(edstack *src, edstack *dst);      // transport reading with popnf (src a copy)
void duplicate(edstack *src, edstack *dst);     // copy onto dst as transport lays it
void transp2(edstack *src, edstack *d1, edstack *d2);  // move onto two stacks at once
void rtransp(edstack *src, edstack *dst);       // iterative transport, quoted runs as blocks
void edtransp(edstack *src, edstack *dst, int mark);   // transport, words after the first
                                                // get bits 14-15 cleared and mark in 8-15
void delete_expr(edstack *st);  // `delete` (a C++ keyword): remove one expression
void deletenf(edstack *st);     // delete with popnf
int exprsize(const edstack *st);    // words of the top expression (stack unchanged)
void copyst(const edstack *src, edstack *dst);    // dst := copy of src, same order
void copysted(const edstack *src, edstack *dst);  // the same with bits 8-15 cleared
int travmastr(edstack *src, edstack *dst, char *buf, int max);  // atom -> text; columns
int travstr(edstack *src, edstack *dst, char *buf, int max);    // string -> quoted text
// dsplstack(st, title, symbolic, redraw), the listing of a whole stack, is in syntax/display.h.
