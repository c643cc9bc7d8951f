// Loading and storing expressions: stack expressions into descriptors (expression vectors, lists,
// strings, matrices, names, variables), stored expressions back onto E, and value descriptors
// written back in the stack form the editor's translator reads. Storing answers descriptors with
// ref_count 1; writing back gives up the caller's reference.
#pragma once
#include <cstdint>
#include "reduce/words.h"

constexpr uint32_t SEP_INT = 0x00210004;  // character word of "!", the separator inside names
constexpr uint32_t SEP_EXT = 0x005F0004;  // character word of "_", its external form
constexpr int NAME_LIMIT = 79;             // characters of a name

// Storing. mvheap, st_expr, store_l, st_arglist and st_list restore the stacks and answer 0 when
// the heap is full; the others end in post_mortem with their message.
int mvheap(uint32_t *field);
uint32_t st_expr();
uint32_t st_cond();
uint32_t store_l();
uint32_t st_arglist();
uint32_t st_list();
uint32_t st_string(uint32_t constructor);
uint32_t st_mvt(int cls);
uint32_t st_name();
uint32_t st_vare();
uint32_t nst_var(uint32_t name, int32_t bars);
bool is_name(uint32_t w);                  // a pointer to a NAME descriptor
bool same_name(uint32_t a, uint32_t b);    // the same word, or NAMEs with equal characters
bool same_characters(uint32_t a, uint32_t b);  // NAMEs or FNAMEs with equal characters

// Loading onto E. vec is the offset of an expression vector [n, w1 .. wn] (0: nothing).
void load_expr(uint32_t vec);
void p_load_expr(uint32_t vec);
void ret_expr(uint32_t expr);
void ret_pexpr(uint32_t d);

// Writing back onto E.
void ret_list(uint32_t list);
void ret_mvt(uint32_t d, int cls);
void ret_scal(uint32_t scalar);
void ret_name(uint32_t name);
void ret_fname(uint32_t fname);
void ret_lname(uint32_t name);
