// The reduce driver: the commands of the reduction unit, the run parameters taken from Parms,
// the phases of one reduction with their timing, the paged transfer of results, and the one
// place where a fatal error is caught: the stacks are emptied and the caller receives the
// one-word result NO_RESULT with the message in errmes.
#include "reduce/callouts.h"
#include "reduce/reduce.h"
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <new>
#include "reduce/engine.h"
#include "reduce/environment.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/notices.h"
#include "reduce/smallcache.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

static_assert(UNCHANGED_EXPR == BOTTOM && NO_RESULT == BOTTOM,
              "a whole-expression word of the transfer is one no expression holds");

namespace {

bool unit_ready = false;  // command 1 has succeeded
ParmRecord laid_out{};    // the sizes of the last successful command 1

double clock_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void set_number_format(const ParmRecord *parms)
{
    red_digits.digit_set_format(parms->div_precision, parms->mult_precision, parms->truncation,
                     parms->formated, parms->base);
    red.kept.heap_reserved = 0;
    red.kept.digit_recycling = 1;
}

void set_run_parameters(const ParmRecord *parms, bool with_stops)
{
    set_number_format(parms);
    red.kept.redcnt = parms->redcount;
    red.kept.beta_count_only = parms->beta_count ? 1 : 0;
    red.req.saved_redcnt = 0;
    red.req.stopped_on_error = 0;
    red.req.stopped_on_stop = 0;
    red.kept.interrupt = 0;
    if (with_stops) {
        red.req.debug_info = parms->debug_info;
        red.req.stop_on_stop = (parms->debug_info & DEBUG_STOP_AT_STOP) ? 1 : 0;
        red.req.stop_on_error = (parms->debug_info & (DEBUG_STOP_AT_STOP | DEBUG_STOP_AT_IRREDUCIBLE)) ? 1 : 0;
    }
}

// Constructors that only the unit builds, by code (either value of bit 0): closures over tilde
// values and the markers of pattern matching.
constexpr uint32_t internal_codes[] = {SNAP, CONDSNAP, PM_MATCH_MARK, PM_LIST_MARK, PM_NOMAT_MARK};
// Markers of the preprocessor's M stack, by their exact low byte: 0x0D, a SUBMARK with bit 0
// set, is a pattern form from outside.
constexpr uint32_t internal_marks[] = {SUBMARK, LREC_BODIES_MARK};

// Words an expression from outside may hold: pointers, variables, markers and closures are the
// unit's own and would make it read descriptors, frames or scopes that do not exist.
bool outside_word(uint32_t w)
{
    if (rw_constructor(w))
        return std::ranges::count(internal_codes, con_code(w)) == 0 &&
               std::ranges::count(internal_marks, w & 0xFF) == 0;
    return !rw_pointer(w) && !rw_numvar(w) && !rw_tildevar(w) && !rw_return(w);
}

// Refuses a page holding a word from inside the unit, or one that A has no room for.
void check_page(const uint32_t *Bottom, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (!outside_word(Bottom[i]))
            post_mortem("reduce: illegal word in expression");
    is_space(red.S_a, static_cast<uint32_t>(count));
}

// Pushes the buffer's words on A, word 0 first.
void load_page(const uint32_t *Bottom, int32_t count)
{
    if (count <= 0 || Bottom == nullptr)
        return;
    check_page(Bottom, count);
    for (int32_t i = 0; i < count; ++i)
        ppush_stack(red.S_a, Bottom[i]);
}

// Moves everything loaded from A to E, so that the first word loaded is on top of E. The last
// page goes to E directly, in the order it would come from A.
void load_all(const uint32_t *Bottom, int32_t count)
{
    if (count <= 0 || Bottom == nullptr)
        count = 0;
    else
        check_page(Bottom, count);
    if (count == 0 && stack_empty(red.S_a))
        post_mortem("reduce: length of expression is 0");
    is_space(red.S_e, static_cast<uint32_t>(count) + size_of_stack(red.S_a));
    for (int32_t i = count; i > 0; --i)
        ppush_stack(red.S_e, Bottom[i - 1]);
    while (!stack_empty(red.S_a))
        ppush_stack(red.S_e, pop_stack(red.S_a));
}

// Pops words from E into the buffer, word 0 first; redcmd 32 once E has been emptied before
// the page was full.
void send_page(uint32_t *Bottom, int32_t *Counter, ParmRecord *parms)
{
    int32_t pagesize = std::max(parms->pagesize, 1);
    int32_t n = 0;
    parms->redcmd = CMD_SEND;
    if (Bottom == nullptr) {
        // A caller without a buffer gets the answer in parms alone; nothing is written.
        while (!stack_empty(red.S_e))
            ref_release_word(pop_stack(red.S_e));
        parms->redcmd = CMD_DONE;
        *Counter = 0;
        return;
    }
    while (n < pagesize) {
        if (stack_empty(red.S_e)) {
            parms->redcmd = CMD_DONE;
            break;
        }
        Bottom[n++] = pop_stack(red.S_e);
    }
    *Counter = n;
}

// Loads the expression to evaluate onto E: a new one preprocessed, or the last result.
void prepare_expression()
{
    if (!rw_const_eq(read_stack(red.S_e), UNCHANGED_EXPR)) {
        // Nothing in the heap outlives a new expression but the static descriptors: the last
        // result and the preload list are given up here. Laying the heap out anew also returns
        // the recursive definitions of earlier requests, which reference counting never frees
        // (their functions and their group refer to each other).
        red.req.old_expr_p = 0;
        red.req.PRE_LIST = 0;
        red.req.anz_PRE = 0;
        ReInitHeap();
        start_PRE_LIST();
        ea_create();
        is_space(red.S_e, size_of_stack(red.S_a));
        ptrav_a_e();
        return;
    }
    if (red.req.old_expr_p == 0)
        post_mortem("reduct: There is no preprocessed Expression.");
    pop_stack(red.S_e);
    uint32_t previous = red.req.old_expr_p;
    red.req.old_expr_p = 0;
    ret_expr(previous);
}

// Keeps the result on A for a later continuation and puts it on E.
void keep_result()
{
    uint32_t expr = st_expr();
    if (expr != 0) {
        red.req.old_expr_p = expr;
        ref_inc(expr);
        ret_expr(expr);
        return;
    }
    is_space(red.S_e, size_of_stack(red.S_a));
    ptrav_a_e();
}

void finish_times()
{
    red.req.tpos = clock_seconds() - red.req.tpro;
    red.req.tpro = red.req.tpro - red.req.tpre;
    red.req.tpre = red.req.tpre - red.req.tvorher;
    red.req.tges = red.req.tpre + red.req.tpro + red.req.tpos;
}

// The phases of one reduction: preprocess (or continue), evaluate, keep, postprocess.
void reduct()
{
    red.req.tpre = red.req.tpro = red.req.tpos = red.req.tges = 0;
    red.req.preproc = 0;
    red.req.tvorher = clock_seconds();
    prepare_expression();
    red.req.tpre = clock_seconds();
    ear();
    red.req.tpro = clock_seconds();
    keep_result();
    ea_retrieve();
    finish_times();
}

void report(ParmRecord *parms)
{
    parms->tpre = red.req.tpre;
    parms->tpro = red.req.tpro;
    parms->tpos = red.req.tpos;
    parms->tges = red.req.tges;
    report_notices(parms);
    bool stopped = red.req.stopped_on_stop || red.req.stopped_on_error;
    parms->redcount = stopped ? red.req.saved_redcnt : red.kept.redcnt;
    if (red.req.stopped_on_stop)
        parms->debug_info |= DEBUG_STOP_OCCURRED;
    else if (red.req.stopped_on_error)
        parms->debug_info |= DEBUG_ERROR_OCCURRED;
}

// Empties every stack and returns the heap to its initial layout.
void reset_unit()
{
    FormatStack();
    ReInitHeap();
    red.req.old_expr_p = 0;
    red.req.PRE_LIST = 0;
    red.req.anz_PRE = 0;
}

void run_command(uint32_t *Bottom, int32_t *Counter, ParmRecord *parms)
{
    switch (parms->redcmd) {
    case CMD_INIT:
        unit_ready = false;
        set_number_format(parms);
        InitStackmanagement(parms->qstacksize, parms->mstacksize, parms->istacksize);
        set_mem_ceiling(parms->memceiling);
        set_stack_share(parms->memceiling);
        InitHeapManagement(parms->heapsize, parms->heapdes);
        assgnparms(&laid_out, parms);
        unit_ready = true;
        return;
    case CMD_STOP:
        // The unit keeps nothing that must be written or closed at the end of the editing.
        return;
    case CMD_ENVIRONMENT:
        print_environment(laid_out, *parms);
        return;
    case CMD_LOAD:
        load_page(Bottom, *Counter);
        return;
    case CMD_REDUCE:
        red.kept.redcnt = parms->redcount;      // a fatal error before the first step reports none
        load_all(Bottom, *Counter);
        set_run_parameters(parms, true);
        reduct();
        report(parms);
        send_page(Bottom, Counter, parms);
        return;
    case CMD_SEND:
        send_page(Bottom, Counter, parms);
        return;
    case CMD_FORMAT:
        set_number_format(parms);
        reset_unit();
        return;
    case CMD_PREPROCESS:
        load_all(Bottom, *Counter);
        set_run_parameters(parms, false);
        preproc(parms->prepfile);
        parms->redcount = red.kept.redcnt;
        parms->tpre = red.req.tpre;
        parms->tpro = red.req.tpro;
        parms->tpos = red.req.tpos;
        parms->tges = red.req.tges;
        return;
    default:
        post_mortem("Reduce: Unknown redcommand");
    }
}

// After a fatal error: nothing of the request survives, on the stacks or in the heap (whose
// references died with the stacks, so the heap is laid out anew and the next request finds all
// of it); the answer is the one-word expression NO_RESULT. A reduction that was under way
// reports the steps it had left, so that an interrupt tells how far it came.
void answer_fatal(uint32_t *Bottom, int32_t *Counter, ParmRecord *parms, int32_t command)
{
    parms->errorflag = 1;
    report_notices(parms);
    if (command == CMD_REDUCE)
        parms->redcount = red.kept.redcnt;
    reset_unit();
    push_stack(red.S_e, NO_RESULT);
    send_page(Bottom, Counter, parms);
}

} // namespace

void reduce(uint32_t *Bottom, int32_t *Counter, ParmRecord *parms)
{
    int32_t command = parms->redcmd;
    if (!unit_ready && (command == CMD_STOP || command == CMD_ENVIRONMENT)) {
        // An editing that never reduced has nothing to stop and no memory to list.
        if (command == CMD_ENVIRONMENT)
            std::printf("Reduction Unit Environment: not initialised\r\n");
        return;
    }
    if (!unit_ready && command != CMD_INIT) {
        std::snprintf(parms->errmes, ERRMES_SIZE, "%s", "reduce: the reduction unit is not initialised");
        parms->errorflag = 1;
        parms->redcmd = CMD_DONE;
        *Counter = 0;
        return;
    }
    if (command == CMD_INIT || command == CMD_REDUCE || command == CMD_FORMAT ||
        command == CMD_PREPROCESS) {
        parms->errorflag = 0;
        clear_notices();
        report_notices(parms);
    }
    // Initialisation replaces the stacks themselves, so there is no Hilf base to keep around it.
    // The state is saved before red.kept.errmes points at this request's message; a failure to save it
    // is reported inside the try, so that it ends as every other fatal error does.
    StateRecord *state = command == CMD_INIT ? nullptr : save_state();
    bool state_unsaved = command != CMD_INIT && state == nullptr;
    char *saved_errmes = red.kept.errmes;
    red.req.prec10 = parms->div_precision;
    red.req.prec10_mult = parms->mult_precision;
    red.kept.errmes = parms->errmes;
    red.kept.interrupt = 0;
    red_install_signals();
    try {
        try {
            if (state_unsaved)
                post_mortem("save_state: unable to alloc space for a state");
            run_command(Bottom, Counter, parms);
        } catch (const RedInterrupt &) {
            red.kept.interrupt = 0;
            post_mortem("reduce: Interrupt received");
        } catch (const std::bad_alloc &) {
            // The process itself ran out of memory (the passes' scope lists live outside the heap).
            post_mortem("reduce: no memory for the reduction");
        }
    } catch (const RedFatal &) {
        if (command == CMD_INIT || command == CMD_FORMAT)
            parms->errorflag = 1;
        else
            answer_fatal(Bottom, Counter, parms, command);
    }
    red_restore_signals();
    // Nothing of the request stays behind for the next: the cache's references are given up.
    small_cache_drop();
    if (state != nullptr)
        restore_state(state);
    else
        red.kept.errmes = saved_errmes;
}
