// The passes of one reduction as the driver, the pattern matcher and the primitives reach them:
// preprocessing (eac, ea_create), evaluation (ear and its argument collection), closures,
// postprocessing (ea_retrieve), the stop flags and phase timers of a request, and the signal
// handling of a running request. Each pass takes its expression from E; ea_create and ear leave
// their result on A, ea_retrieve on E.
#pragma once
#include <csignal>
#include <cstdint>
#include "reduce/globals.h"
#include "reduce/stacks.h"

// The request's stop options and events and its phase timers are in `red.req` (reduce/globals.h).

// Preprocessing.
void eac();
void ea_create();

// Evaluation.
void ear();
// With red.kept.argsneeded = n and an application in function position, consumes applications from M
// and M1 until n arguments are found; beta_collect also counts the beta step.
void beta_collect();
void delta_collect();
bool in_function_position();
// Frame and application-copy bookkeeping shared by the engine and the closures.
void red_pop_frame(StackRecord &s);               // releases the newest frame of I or Tilde
uint32_t red_pop_app_copies();                     // pops the AP copies on top of M; their number
uint32_t red_pop_tail_frames();                     // the same, and the frames they close in tail position
void red_push_app_copies(uint32_t n);
void red_consume_one_argument();                   // the AP in function position loses an argument
// The messages of a request ended by a full I or Tilde stack, or by no heap for a closure.
inline constexpr const char *INCARNATION_OVERFLOW = "Inkarnationstackoverflow";
inline constexpr const char *TILDE_OVERFLOW = "Tildestackoverflow";
inline constexpr const char *EAR_NO_SPACE = "ear:Heap out of space!";
// The case (SWITCH) or lone when (MATCH) on top of E applied to its argument on top of A:
// answers 0 when a body or guard is on E to be taken next, 1 when the value is on A.
int red_apply_case(uint32_t f);

// Closures. st_clos closes the function on top of E over the given arguments on A and the open
// Tilde frame; closecond closes the COND on top of E over the open I and Tilde frames. Both
// answer 0 when the heap is exhausted (the function stays on E).
uint32_t st_clos(uint32_t nargs, uint32_t missing);
uint32_t closecond();
// Apply a closure in function position; answer 1 when evaluation goes on with activity 1.
int red_clos(uint32_t clos);
int red_pclos(uint32_t pclos);

// Postprocessing. While a recursive case is written back, gen_ILIST_caserec lets its name stand
// for it (until the return marker it pushes on M is reached); test_CASE then pushes the name,
// with its bars, for the case met inside its own clauses and answers true.
void ea_retrieve();
// The message of a word that postprocessing cannot write back.
inline constexpr const char *EA_RETRIEVE_NO_MATCH = "ea_retrieve: No match successful on main_e";
void gen_ILIST_caserec(uint32_t sw, uint32_t name);
bool test_CASE(uint32_t sw);
// The clause m (the caller keeps its reference) written back with the value guard in place of
// its guard and the body as written, less the leading patterns of a merged case.
void ret_evaluated_match(uint32_t m, uint32_t guard, uint32_t leading);
// A clause of a case merged with the abstraction around it is written back from its MATCH with
// a mark above it: PM_WHEN of arity 0 whose edit field holds the number of leading patterns the
// abstraction's parameters gave it, with MERGED_OTHERWISE for the clause that was the otherwise.
constexpr uint32_t MERGED_LEADING = 0x7F;
constexpr uint32_t MERGED_OTHERWISE = 0x80;

// Signals of a running request: SIGINT ends it, SIGFPE sets red.kept.interrupt. The handlers only set
// flags; red_poll checks them at safe points and ends the request with the phase's message.
// The engine tests the flags inline at every step; only a set flag costs a call.
void red_install_signals();
void red_restore_signals();
void red_answer_signal(const char *interrupt_message);  // ends the request for a set flag
inline void red_poll(const char *interrupt_message)
{
    if (red.req.sigint || red.kept.interrupt)
        red_answer_signal(interrupt_message);
}

// The preload list of preprocessed files (preload.cpp): start_PRE_LIST at every new reduction,
// gen_PRE_LIST for every new FNAME of the constant pass, test_fname when the engine meets an
// FNAME (0: its expression is on E; 1: the name stays, pushed on A). preproc is command 64.
void start_PRE_LIST();
void extend_PRE_LIST();
void gen_PRE_LIST(uint32_t fname);
int test_fname(uint32_t fname);
void preproc(int fd);
