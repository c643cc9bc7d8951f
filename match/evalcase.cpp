// The evaluating case (case_e, and the recursive caserec_e): every clause is tried, and the case
// evaluates to the list of one triple per clause: its answer (fail, ok or undecided), its guard
// and its body with the pattern's values bound (true where there is none). The list is built
// first with the guards and bodies stored; its elements are then evaluated one after the other,
// the engine coming back to pm_eval_list at the marker PM_LIST_MARK after each.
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

uint32_t element_of(uint32_t list, uint32_t k) { return heap_at(list_data(list))[k]; }

// The expression on top of A as one word: a single word stays, a constructor is stored.
uint32_t one_word()
{
    if (!rw_constructor(read_stack(red.S_a)))
        return pop_stack(red.S_a);
    uint32_t d = st_expr();
    if (d == 0)
        post_mortem(" pm_mat: Ausdruck konnte nicht ausgelagert werden ");
    return d;
}

// The expression vec loaded with the bindings, as one word.
uint32_t stored(uint32_t vec)
{
    load_expr(vec);
    trav_e_a();
    return one_word();
}

// One clause attempt: the triple of the clause at elements first .. first + 2 of the list.
void pmemat(uint32_t match, uint32_t arg, uint32_t list, uint32_t first)
{
    uint32_t triple[3] = {FAILURE, TRUE_W, TRUE_W};
    int answer = pm_am(match_code(match), arg);
    if (answer == PM_UNDECIDED) {
        triple[0] = UNDECIDED;
    } else if (answer == PM_MATCH) {
        triple[0] = SUCCESS;
        if (match_guard(match) != 0)
            triple[1] = stored(match_guard(match));
        triple[2] = stored(match_body(match));
        pop_stack(red.S_m);
        red_pop_frame(red.S_i);
    }
    uint32_t *v = heap_at(list_data(list));
    for (uint32_t k = 0; k < 3; ++k)
        v[first + k] = triple[k];
}

// Puts element k of the list on E to be evaluated, with the marker that brings the engine back.
void push_element(uint32_t list, uint32_t k)
{
    uint32_t w = element_of(list, k);
    if (rw_desc(w) && desc_class(w) == C_EXPRESSION && desc_type(w) == TY_EXPR) {
        load_expr(expr_vec(w));
    } else {
        ref_inc_word(w);
        push_stack(red.S_e, w);
    }
    push_stack(red.S_m, con_make(PM_LIST_MARK, k));
}

void pm_start_eval_list(uint32_t list)
{
    push_stack(red.S_e, list);
    if (list_dim(list) > 0)
        push_element(list, 0);
}

} // namespace

int pmredesw(uint32_t sw, uint32_t arg, int first)
{
    if (red.kept.redcnt > 0)
        --red.kept.redcnt;
    uint32_t clauses = sw_nclauses(sw) - 1;
    uint32_t count = clauses >= static_cast<uint32_t>(first) ? clauses - static_cast<uint32_t>(first) + 1 : 0;
    uint32_t list = new_desc_with(make_header(1, C_LIST, TY_NIL));
    if (list == 0)
        post_mortem(" rredswi: kein Platz fuer Anlegen eines Decr.");
    if (!newheap(3 * count, &list_data(list))) {
        desc_at(list).header &= 0xFFFF;
        freedesc(list);
        post_mortem(" rredswi: kein Platz fuer Listdescr.");
    }
    desc_at(list).w1 = pack16(0, 3 * count);
    for (uint32_t i = 0; i < count; ++i)
        pmemat(heap_at(sw_vec(sw))[static_cast<uint32_t>(first) + i], arg, list, 3 * i);
    red_consume_one_argument();
    ref_release_word(pop_stack(red.S_a));
    ref_release(pop_stack(red.S_e));
    pm_start_eval_list(list);
    return 0;
}

int pm_eval_list()
{
    uint32_t k = con_arity(pop_stack(red.S_m));
    uint32_t value = one_word();
    uint32_t list = read_stack(red.S_e);
    uint32_t old = element_of(list, k);
    heap_at(list_data(list))[k] = value;
    ref_release_word(old);
    if (k + 1 < list_dim(list)) {
        push_element(list, k + 1);
        return 0;
    }
    push_stack(red.S_a, pop_stack(red.S_e));
    return 1;
}
