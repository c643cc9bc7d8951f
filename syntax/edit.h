// Structural edit operations on whole expressions: the pick buffers S0-S5 with pick, put and
// delete, the removal of declarations and calls that the parser also uses, the comparison of two
// expressions with holes as wildcards, and the check for names defined twice.
// All of them keep the cursor model (E, A, M, M1 and the screen positions EADR, AADR) intact.
#pragma once
#include "syntax/stacks.h"

// ---- pick, put, delete (pickput.cpp) ----
int pickexpr(edstack *s);       // SHIFT-F5..F7: pick with its messages; 1, or -2 on NOPAR
int pick(edstack *s);           // copy the expression at the cursor into s; 0, or -2 on NOPAR
int putexpr(edstack *s);        // F5..F7: 0 put, -1 type conflict (reported), -2 nothing to put
int delexp();                   // the delete key: 0 something changed, -2 no rule applies
void delfdec(int keep);         // remove the declaration whose name is at the cursor
void deldecl();                 // remove the declarations of the def at the cursor
void delfcn(int keep);          // remove the call whose function name is at the cursor
void copywhole(edstack *st);    // copy E from the cursor on (with a transparent parent) onto st

// Copies of expressions never carry display marks: the marks belong to the screen.
void transport_unmarked(edstack *src, edstack *dst);    // transport, marks cleared
void duplicate_unmarked(const edstack *src, edstack *dst);  // duplicate, marks cleared
void retype_expr(edstack *st, int t);   // type t for the top expression (every word of an atom)
void discard_at_cursor();               // drop the expression at the cursor with its positions
void take_at_cursor(edstack *dst);      // move it to dst (unmarked), dropping its positions

// ---- comparison (compare.cpp) ----
int findp(edstack *p, edstack *x);      // 1 when x's top expression matches pattern p's
void stransp(edstack *src, edstack *dst);   // one expression word by word (undone the same way)

// ---- double definitions (doubledef.cpp) ----
extern int trace;               // trace switch of the last reduction request; from 7 on the
                                // check lists both stacks
int chkdopp(edstack *st, edstack *aux); // 1 when the names under st's top are all different
