// Case reduction: a SWITCH (or a lone MATCH) applied to its argument tries its clauses in order
// with the matching machine. A clause that matches with a true guard (or none) reduces to its
// body; a case that cannot decide, or finds no clause, becomes a NOMAT value that remembers
// where it stopped, and a NOMAT whose guard was cut off by the step budget resumes when reduced
// again. A guard is evaluated by the engine between pmmat and pmmat_2 (marker PM_MATCH_MARK).
#include "match/match.h"
#include "match/pmint.h"
#include "reduce/engine.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

namespace {

constexpr const char *PMREDSW_NO_SPACE = "pmredsw: Heap out of Space";  // no NOMAT can be made

// NOMAT kinds.
constexpr uint32_t NO_CLAUSE = 1;       // no clause matched, or a lone when did not
constexpr uint32_t NOT_DECIDED = 2;     // a pattern met an argument not evaluated far enough
constexpr uint32_t GUARD_VALUE = 3;     // a guard evaluated to something other than a boolean
constexpr uint32_t GUARD_CUT = 4;       // a guard was cut off by the step budget

constexpr const char *NOMAT_VECTOR = "pmred-nomat: es konnte kein neuer switchdescr angelegt werden ";
constexpr const char *NOT_STORED = " pm_mat: Ausdruck konnte nicht ausgelagert werden ";

uint32_t clause_of(uint32_t sw, uint32_t i) { return heap_at(sw_vec(sw))[i]; }

// The step of an application that did not happen is given back, unless it was not counted.
void give_step_back()
{
    if ((read_stack(red.S_m) & 1u) == 0)
        ++red.kept.redcnt;
}

void take_step()
{
    if (red.kept.redcnt > 0)
        --red.kept.redcnt;
}

// A NOMAT owning guard, body (0 for none), argument and its case. A lone when that did not
// match keeps the argument only: [2, 0, argument].
uint32_t new_nomat(uint32_t kind, uint32_t index, uint32_t guard, uint32_t body, uint32_t arg,
                   uint32_t owner, const char *message)
{
    uint32_t d = new_desc_with(make_header(1, C_EXPRESSION, TY_NOMAT));
    if (d == 0)
        post_mortem(message);
    bool short_block = index == WHEN_FIRST;
    if (!newheap(short_block ? 3 : 4, &nomat_block(d))) {
        desc_at(d).header &= 0xFFFF;
        freedesc(d);
        post_mortem(NOMAT_VECTOR);
    }
    uint32_t *v = heap_at(nomat_block(d));
    if (short_block) {
        v[0] = 2;
        v[1] = guard;
        v[2] = arg;
    } else {
        v[0] = 3;
        v[1] = guard;
        v[2] = body;
        v[3] = arg;
    }
    desc_at(d).w2 = pack16(index, kind);
    nomat_switch(d) = owner;
    return d;
}

// The application became the NOMAT: its count goes down, and inside a closure's frame the
// NOMAT is closed over the free-variable values its clauses refer to.
int finish_into_nomat(uint32_t nomat)
{
    red_consume_one_argument();
    if (stack_empty(red.S_tilde)) {
        push_stack(red.S_a, nomat);
        return 1;
    }
    push_stack(red.S_e, nomat);
    uint32_t clos = st_clos(0, 0);
    if (clos == 0)
        post_mortem("pmredsw: Heap out of space ");
    push_stack(red.S_a, clos);
    return 1;
}

// The body is on E and the bindings on I under the return marker: the binding frame is closed
// only after the applications that the body's result completes.
void select_body()
{
    bool marker = rw_return(read_stack(red.S_m));
    if (marker)
        pop_stack(red.S_m);
    red_consume_one_argument();
    if (marker) {
        uint32_t apps = red_pop_app_copies();
        push_stack(red.S_m, RETURN_MARK);
        red_push_app_copies(apps);
    }
}

void take_argument(const char *message)
{
    uint32_t w = pop_stack(red.S_a);
    if (rw_constructor(w))
        post_mortem(message);
    ref_release_word(w);
}

void release_binding_frame()
{
    if (rw_return(read_stack(red.S_m))) {
        pop_stack(red.S_m);
        red_pop_frame(red.S_i);
    }
}

// The value of a guard on top of A as one word: a pointer stays, anything else is stored.
uint32_t pop_value()
{
    if (rw_desc(read_stack(red.S_a)))
        return pop_stack(red.S_a);
    uint32_t d = st_expr();
    if (d == 0)
        post_mortem(NOT_STORED);
    return d;
}

// A clause body loaded with the bindings and stored as one expression.
uint32_t stored_body(uint32_t match)
{
    load_expr(match_body(match));
    trav_e_a();
    uint32_t d = st_expr();
    if (d == 0)
        post_mortem(NOT_STORED);
    return d;
}

// A saved guard or body goes on E to be evaluated.
void push_saved(uint32_t w)
{
    if (rw_desc(w) && desc_class(w) == C_EXPRESSION && desc_type(w) == TY_EXPR) {
        p_load_expr(expr_vec(w));
    } else {
        ref_inc_word(w);
        push_stack(red.S_e, w);
    }
}

bool is_bool(uint32_t w, uint32_t b) { return !rw_desc(w) && rw_const_eq(w, b); }

// One clause attempt of a case (or of a lone when: the MATCH itself is on E).
uint32_t clause_attempt(uint32_t match, uint32_t arg)
{
    int answer = pm_am(match_code(match), arg);
    if (answer == PM_UNDECIDED)
        return UNDECIDED;
    if (answer != PM_MATCH)
        return FAILURE;
    if (match_guard(match) != 0) {
        load_expr(match_guard(match));
        return PM_GUARD;
    }
    uint32_t owner = pop_stack(red.S_e);
    load_expr(match_body(match));
    ref_release(owner);
    return SUCCESS;
}

uint32_t pmmat(uint32_t match, uint32_t arg) { return clause_attempt(match, arg); }
uint32_t pmwhenmat(uint32_t match, uint32_t arg) { return clause_attempt(match, arg); }

// Kind 3 or 4 after the guard of clause index of owner came back undecided: the value, the body
// with its bindings and the argument go into the NOMAT.
int guard_not_boolean(uint32_t index, uint32_t owner, uint32_t match)
{
    uint32_t kind = red.kept.redcnt == 0 ? GUARD_CUT : GUARD_VALUE;
    uint32_t guard = pop_value();
    uint32_t body = stored_body(match);
    release_binding_frame();
    uint32_t arg = pop_stack(red.S_a);
    return finish_into_nomat(new_nomat(kind, index, guard, body, arg, owner, PMREDSW_NO_SPACE));
}

// A case applied in tail position of a function's frame: the frame is no longer needed (the
// clauses reach the function's values through the free-variable frame), so its marker and
// words go before the case's bindings come, and recursion through cases runs in constant space.
void drop_tail_frame()
{
    uint32_t apps = red_pop_app_copies();
    if (rw_return(read_stack(red.S_m))) {
        pop_stack(red.S_m);
        red_pop_frame(red.S_i);
    }
    red_push_app_copies(apps);
}

// The clause places of sw that are tried by pattern: all but the last, and the last too when a
// merged abstraction turned the otherwise clause into one with a pattern.
uint32_t matched_places(uint32_t sw)
{
    uint32_t n = sw_nclauses(sw);
    uint32_t last = clause_of(sw, n);
    return last != 0 && match_code(last) != 0 ? n + 1 : n;
}

} // namespace

int pmredsw(uint32_t sw, uint32_t arg, int first)
{
    uint32_t n = matched_places(sw);
    uint32_t i = static_cast<uint32_t>(first);
    if (red.kept.redcnt == 0 && i < n) {
        // Continued after a false guard with no step left: the rest of the case waits.
        pop_stack(red.S_e);
        uint32_t a = pop_stack(red.S_a);
        return finish_into_nomat(new_nomat(NOT_DECIDED, i, 0, 0, a, sw, PMREDSW_NO_SPACE));
    }
    bool counted = red.kept.redcnt > 0;
    take_step();
    drop_tail_frame();
    for (; i < n; ++i) {
        uint32_t code = pmmat(clause_of(sw, i), arg);
        if (code == FAILURE)
            continue;
        if (code == PM_GUARD) {
            push_stack(red.S_m, con_make(PM_MATCH_MARK, i));
            return 0;
        }
        if (code == SUCCESS) {
            select_body();
            take_argument("pmredswi: Argument fuer das Switch war kein Single-Atom oder Pointer");
            return 0;
        }
        if (code != UNDECIDED)
            post_mortem("pmredsw: pmmat liefert weder FAILURE                              SUCCESS noch UNDECIDED ");
        pop_stack(red.S_e);
        if (counted)
            give_step_back();
        uint32_t a = pop_stack(red.S_a);
        release_binding_frame();
        return finish_into_nomat(new_nomat(NOT_DECIDED, i, 0, 0, a, sw, PMREDSW_NO_SPACE));
    }
    pop_stack(red.S_e);
    uint32_t otherwise = n == sw_nclauses(sw) ? clause_of(sw, n) : 0;
    if (otherwise != 0) {
        load_expr(match_body(otherwise));
        take_argument("pmredswi: Argument fuer das Switch war kein Single-Atom");
        red_consume_one_argument();
        ref_release(sw);
        return 0;
    }
    if (counted)
        ++red.kept.redcnt;
    uint32_t a = pop_stack(red.S_a);
    return finish_into_nomat(new_nomat(NO_CLAUSE, 0, 0, 0, a, sw, "pm_st_switch: Heap out of Space"));
}

int pmmat_2()
{
    uint32_t i = con_arity(pop_stack(red.S_m));
    uint32_t sw = read_stack(red.S_e);
    uint32_t g = read_stack(red.S_a);
    if (is_bool(g, FALSE_W)) {
        pop_stack(red.S_a);
        release_binding_frame();
        return pmredsw(sw, read_stack(red.S_a), static_cast<int>(i) + 1);
    }
    if (is_bool(g, TRUE_W)) {
        pop_stack(red.S_a);
        pop_stack(red.S_e);
        load_expr(match_body(clause_of(sw, i)));
        take_argument("pmredswi: Argument fuer das Switch war kein Single-Atom oder Pointer");
        select_body();
        ref_release(sw);
        return 0;
    }
    pop_stack(red.S_e);
    return guard_not_boolean(i, sw, clause_of(sw, i));
}

int pmredwhen(uint32_t match, uint32_t arg)
{
    bool counted = red.kept.redcnt > 0;
    take_step();
    drop_tail_frame();
    uint32_t code = pmwhenmat(match, arg);
    if (code == PM_GUARD) {
        push_stack(red.S_m, con_make(PM_MATCH_MARK, 0));
        return 0;
    }
    if (code == SUCCESS) {
        select_body();
        take_argument("pmredwhen: Argument fuer das when war kein Single-Atom oder Pointer");
        return 0;
    }
    if (code != FAILURE && code != UNDECIDED)
        post_mortem("pmredwhen: pmwhenmat liefert weder FAILURE                              SUCCESS noch UNDECIDED ");
    pop_stack(red.S_e);
    if (counted)
        give_step_back();
    uint32_t a = pop_stack(red.S_a);
    uint32_t kind = code == FAILURE ? NO_CLAUSE : NOT_DECIDED;
    return finish_into_nomat(new_nomat(kind, WHEN_FIRST, 0, 0, a, match, PMREDSW_NO_SPACE));
}

int pmwhenmat_2()
{
    pop_stack(red.S_m);
    uint32_t match = read_stack(red.S_e);
    uint32_t g = read_stack(red.S_a);
    if (is_bool(g, TRUE_W)) {
        pop_stack(red.S_a);
        pop_stack(red.S_e);
        load_expr(match_body(match));
        take_argument("pmredwhen: Argument fuer das when war kein Single-Atom oder Pointer");
        select_body();
        ref_release(match);
        return 0;
    }
    pop_stack(red.S_e);
    if (is_bool(g, FALSE_W)) {
        pop_stack(red.S_a);
        release_binding_frame();
        uint32_t a = pop_stack(red.S_a);
        return finish_into_nomat(new_nomat(NO_CLAUSE, WHEN_FIRST, 0, 0, a, match, PMREDSW_NO_SPACE));
    }
    return guard_not_boolean(WHEN_GUARD, match, match);
}

int pm_red_nomat()
{
    uint32_t nomat = read_stack(red.S_e);
    uint32_t index = hi16(desc_at(nomat).w2);
    push_saved(heap_at(nomat_block(nomat))[1]);
    push_stack(red.S_m, con_make(PM_NOMAT_MARK, index >= WHEN_GUARD ? 0 : index));
    return 0;
}

namespace {

// After the guard of a resumed NOMAT: true reduces to the saved body, anything but false makes
// a new NOMAT sharing the case and the body; answers what the engine does next, or -1 for false.
int resume_guard(uint32_t nomat, uint32_t index)
{
    uint32_t g = read_stack(red.S_a);
    if (is_bool(g, FALSE_W)) {
        pop_stack(red.S_a);
        return -1;
    }
    uint32_t body = heap_at(nomat_block(nomat))[2];
    if (is_bool(g, TRUE_W)) {
        pop_stack(red.S_a);
        ref_release_word(pop_stack(red.S_a));
        red_consume_one_argument();
        push_saved(body);
        ref_release(nomat);
        return 0;
    }
    uint32_t kind = red.kept.redcnt == 0 ? GUARD_CUT : GUARD_VALUE;
    uint32_t guard = pop_value();
    uint32_t arg = pop_stack(red.S_a);
    uint32_t owner = nomat_switch(nomat);
    ref_inc_word(body);
    ref_inc(owner);
    ref_release(nomat);
    return finish_into_nomat(new_nomat(kind, index, guard, body, arg, owner, PMREDSW_NO_SPACE));
}

} // namespace

int pm_nomat_2()
{
    uint32_t i = con_arity(pop_stack(red.S_m));
    uint32_t nomat = pop_stack(red.S_e);
    int answer = resume_guard(nomat, i);
    if (answer >= 0)
        return answer;
    uint32_t sw = nomat_switch(nomat);
    ref_inc(sw);
    push_stack(red.S_e, sw);
    ref_release(nomat);
    return pmredsw(sw, read_stack(red.S_a), static_cast<int>(i) + 1);
}

int pm_nomat_when()
{
    pop_stack(red.S_m);
    uint32_t nomat = pop_stack(red.S_e);
    int answer = resume_guard(nomat, WHEN_GUARD);
    if (answer >= 0)
        return answer;
    uint32_t match = nomat_switch(nomat);
    ref_inc(match);
    ref_release(nomat);
    uint32_t a = pop_stack(red.S_a);
    return finish_into_nomat(new_nomat(NO_CLAUSE, WHEN_FIRST, 0, 0, a, match, PMREDSW_NO_SPACE));
}
