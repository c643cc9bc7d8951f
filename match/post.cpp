// Writing cases back: a SWITCH becomes its case constructor over the clauses again, a NOMAT the
// application of its case, cut down to the clauses from where it stopped, to its argument. The
// words go on E for the postprocessor to take next; each clause stays a MATCH there, which the
// postprocessor writes back with the names of its pattern variables.
#include "match/match.h"
#include "match/pmint.h"
#include "reduce/engine.h"
#include "reduce/fatal.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

namespace {

constexpr uint32_t OTHERWISE_ONE = 0x000100DC;  // PM_OTHERWISE of arity 1

uint32_t clause_of(uint32_t sw, uint32_t i) { return heap_at(sw_vec(sw))[i]; }

void push_ref(uint32_t w)
{
    ref_inc_word(w);
    push_stack(red.S_e, w);
}


// The abstraction a case was merged with (its parameters lead every clause), or 0.
uint32_t merged_sub(uint32_t sw)
{
    const uint32_t *v = heap_at(sw_vec(sw));
    return v[0] >= 2 ? v[v[0] - 1] : 0;
}

// A clause of a merged case: the MATCH, with the mark that has the postprocessor drop the
// leading patterns (and write the otherwise clause as one).
void push_merged_clause(uint32_t match, uint32_t leading, bool otherwise)
{
    push_ref(match);
    push_stack(red.S_e, con_make(PM_WHEN, 0, leading | (otherwise ? MERGED_OTHERWISE : 0)));
}

// Clause i of a NOMAT of kind 3 or 4, written with its evaluated guard; its body is written as
// the user wrote it (the NOMAT's copy with the bindings put in serves only to resume).
struct Evaluated {
    uint32_t index;
    uint32_t guard;
};

// The case sw with the clauses from first on; a recursive case is written with its name, which
// stands for the case inside its clauses.
void push_case(uint32_t sw, uint32_t first, const Evaluated *evaluated)
{
    uint32_t n = sw_nclauses(sw);
    uint32_t constructor = sw_constructor(sw);
    uint32_t otherwise = clause_of(sw, n);
    uint32_t sub = merged_sub(sw);
    uint32_t leading = sub != 0 ? sub_nargs(sub) : 0;
    if (otherwise != 0 && match_code(otherwise) != 0) {
        push_merged_clause(otherwise, leading, true);
    } else if (otherwise != 0) {
        p_load_expr(match_body(otherwise));
        push_stack(red.S_e, OTHERWISE_ONE);
    } else {
        push_stack(red.S_e, END_W);
    }
    for (uint32_t i = n; i-- > first;) {
        if (evaluated != nullptr && evaluated->index == i)
            ret_evaluated_match(clause_of(sw, i), evaluated->guard, leading);
        else if (leading > 0)
            push_merged_clause(clause_of(sw, i), leading, false);
        else
            push_ref(clause_of(sw, i));
    }
    uint32_t places = n - first + 1;
    if (con_code(constructor) == CASEREC) {
        uint32_t name = clause_of(sw, n + 1);
        gen_ILIST_caserec(sw, name);
        push_ref(name);
        ++places;
    }
    push_stack(red.S_e, con_set_arity(constructor, places));
    if (sub != 0) {
        // The abstraction around the case again: SUB over its parameters, the first on top.
        for (uint32_t i = 2; i <= leading + 1; ++i)
            push_ref(heap_at(sub_names(sub))[i]);
        push_stack(red.S_e, con_make(SUB, leading + 1, sub_edit(sub)));
    }
}

// The argument of a NOMAT: the list a case of several patterns packed its arguments into is
// written as those arguments again.
void push_application(uint32_t arg, uint32_t nargs)
{
    if (nargs > 1 && rw_desc(arg) && desc_class(arg) == C_LIST && list_dim(arg) == nargs) {
        for (uint32_t k = 0; k < nargs; ++k)
            push_ref(heap_at(list_data(arg))[k]);
        push_stack(red.S_e, con_make(AP, nargs + 1));
        return;
    }
    push_ref(arg);
    push_stack(red.S_e, con_make(AP, 2));
}

uint32_t patterns_of(uint32_t match)
{
    return match_code(match) != 0 ? heap_at(match_code(match))[PV_PATTERNS] : 1;
}

} // namespace

void switch_post(uint32_t sw)
{
    if (!rw_desc(sw) || desc_type(sw) != TY_SWITCH)
        post_mortem(EA_RETRIEVE_NO_MATCH);
    if (con_code(sw_constructor(sw)) != CASEREC || !test_CASE(sw))
        push_case(sw, 1, nullptr);
    ref_release(sw);
}

void nomat_post(uint32_t nomat)
{
    uint32_t index = hi16(desc_at(nomat).w2);
    uint32_t kind = lo16(desc_at(nomat).w2);
    const uint32_t *block = heap_at(nomat_block(nomat));
    uint32_t guard = block[1];
    uint32_t arg = block[block[0]];
    uint32_t owner = nomat_switch(nomat);
    uint32_t nargs;
    if (desc_type(owner) == TY_MATCH) {
        nargs = patterns_of(owner);
        if (index == WHEN_GUARD)
            ret_evaluated_match(owner, guard, 0);
        else
            push_ref(owner);
    } else {
        nargs = sw_nargs(owner);
        Evaluated evaluated{index, guard};
        push_case(owner, index == 0 ? 1 : index, kind >= 3 ? &evaluated : nullptr);
    }
    push_application(arg, nargs);
    ref_release(nomat);
}
