// Postprocessing (ea_retrieve): the result of an evaluation, in the unit's internal form on E,
// is rewritten into the stack form the editor's translator reads. Number and tilde variables
// become names again (with the protection bars that the rebuilt bindings make necessary),
// functions, conditionals, closures and recursive definitions become their source constructs;
// a second pass (A back to E) writes the remaining value descriptors as constants.
#include <vector>
#include "reduce/callouts.h"
#include "reduce/engine.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

namespace {

constexpr uint32_t SUB_BODY_LEFT = 0x00010038;  // counting copy of a SUB whose body is still to come

// ILIST: what number variables stand for, one block per rebuilt function (words[k] is number
// variable k: a name, or a value for a closed conditional), or the names of a rebuilt group.
struct IBlock {
    bool group;                  // the function names of a recursive definition
    uint32_t lrec;               // the group's LREC descriptor
    std::vector<uint32_t> words; // each holds a reference
    // A clause's pattern variables: of two with the same name the one listed later is the
    // nearer binding, as the preprocessor bound them; elsewhere the one listed first.
    bool nearest_last = false;
};

// TLIST: what tilde variables stand for, one block per SNAP or closure (entries by index).
struct TEntry {
    uint32_t word;   // a name, or a captured value (with a reference)
    int32_t bars;    // protection bars of a name when it was recorded
};
struct TBlock {
    size_t ilist_mark;            // ILIST blocks that existed when the block was recorded
    std::vector<TEntry> entries;
};

std::vector<IBlock> ilist;
std::vector<TBlock> tlist;

// Names equal to name in ILIST blocks from index first on.
int32_t names_from(size_t first, uint32_t name)
{
    int32_t n = 0;
    for (size_t b = first; b < ilist.size(); ++b)
        for (uint32_t w : ilist[b].words)
            if (same_name(w, name))
                ++n;
    return n;
}

void free_ilist_block()
{
    for (uint32_t w : ilist.back().words)
        ref_release_word(w);
    ilist.pop_back();
}

void free_tlist_block()
{
    for (const TEntry &e : tlist.back().entries)
        ref_release_word(e.word);
    tlist.pop_back();
}

void free_lists()
{
    while (!ilist.empty())
        free_ilist_block();
    while (!tlist.empty())
        free_tlist_block();
}

// Pushes name and its bars on E, so that the pass takes the occurrence next.
void push_occurrence(uint32_t word, int32_t bars)
{
    ref_inc_word(word);
    push_stack(red.S_e, word);
    for (int32_t i = 0; i < bars; ++i)
        push_stack(red.S_e, PROTECT_ONE);
}

// What number variable k stands for, with its bars.
TEntry resolve_num(uint32_t k)
{
    size_t b = ilist.size();
    while (b > 0 && ilist[b - 1].group)
        --b;
    if (b == 0 || k >= ilist[b - 1].words.size())
        post_mortem(EA_RETRIEVE_NO_MATCH);
    const IBlock &block = ilist[b - 1];
    uint32_t word = block.words[k];
    if (!is_name(word))
        return {word, 0};
    int32_t bars = names_from(b, word);
    size_t nearer_from = block.nearest_last ? k + 1 : 0, nearer_to = block.nearest_last ? block.words.size() : k;
    for (size_t i = nearer_from; i < nearer_to; ++i)
        if (same_name(block.words[i], word))
            ++bars;
    return {word, bars};
}

// What tilde variable k stands for, with its bars.
TEntry resolve_tilde(uint32_t k)
{
    if (tlist.empty() || k >= tlist.back().entries.size())
        post_mortem(EA_RETRIEVE_NO_MATCH);
    TEntry e = tlist.back().entries[k];
    if (is_name(e.word))
        e.bars += names_from(tlist.back().ilist_mark, e.word);
    return e;
}

// Records the k values that follow on E as a new TLIST block; variables among them resolve in
// the enclosing blocks first. The first value taken has the highest tilde index.
void gen_tlist_block(uint32_t k)
{
    std::vector<TEntry> entries(k);
    for (uint32_t i = k; i-- > 0;) {
        uint32_t w = pop_stack(red.S_e);
        TEntry e{w, 0};
        if (rw_numvar(w))
            e = resolve_num(rw_var_index(w));
        else if (rw_tildevar(w))
            e = resolve_tilde(rw_var_index(w));
        else if (rw_constructor(w))
            post_mortem(EA_RETRIEVE_NO_MATCH);
        if (rw_numvar(w) || rw_tildevar(w))
            ref_inc_word(e.word);
        entries[i] = e;
    }
    tlist.push_back({ilist.size(), std::move(entries)});
    push_stack(red.S_m, TILDE_MARK);
}

// A closure's captured values (indices first .. first + n - 1, tilde 0 first) as a TLIST block.
void gen_tlist_clos(uint32_t vec, uint32_t first, uint32_t n)
{
    std::vector<TEntry> entries;
    for (uint32_t j = 0; j < n; ++j) {
        uint32_t w = heap_at(vec)[first + j];
        ref_inc_word(w);
        entries.push_back({w, 0});
    }
    tlist.push_back({ilist.size(), std::move(entries)});
    push_stack(red.S_m, TILDE_MARK);
}

void open_constructor(uint32_t counter, uint32_t word)
{
    push_stack(red.S_m, counter);
    push_stack(red.S_m1, word);
}

// One more sub-expression of the open constructor whose counter top is on M is complete: the
// counter goes down, or the constructor is complete itself and moves from M1 onto done
// (answers true, so that the caller closes on).
bool complete_one(uint32_t top, StackRecord &done)
{
    if (con_arity(top) >= 2) {
        write_stack(red.S_m, top - ARITY_ONE);
        return false;
    }
    pop_stack(red.S_m);
    push_stack(done, pop_stack(red.S_m1));
    return true;
}

// A SUB descriptor becomes its abstraction constructors over the names and the body.
void ret_sub(uint32_t d)
{
    uint32_t nargs = sub_nargs(d);
    IBlock block{false, 0, {}};
    for (uint32_t k = 0; k < nargs; ++k) {
        uint32_t name = heap_at(sub_names(d))[2 + k];
        ref_inc_word(name);
        block.words.push_back(name);
    }
    ilist.push_back(std::move(block));
    push_stack(red.S_m, RETURN_MARK);
    p_load_expr(sub_body(d));
    uint32_t nest = heap_at(sub_names(d))[1];
    std::vector<uint32_t> arities;
    if (nest == 0)
        arities.push_back(nargs);
    else
        for (uint32_t i = nest; i <= heap_at(sub_names(d))[0]; ++i)
            arities.push_back(heap_at(sub_names(d))[i]);
    uint32_t index = nargs + 1;
    for (size_t a = 0; a < arities.size(); ++a) {
        for (uint32_t i = 0; i < arities[a]; ++i) {
            uint32_t name = heap_at(sub_names(d))[index--];
            ref_inc_word(name);
            push_stack(red.S_a, name);
        }
        open_constructor(SUB_BODY_LEFT, con_make(SUB, arities[a] + 1, a == 0 ? sub_edit(d) : 0));
    }
    ref_release(d);
}

// A COND descriptor: COND(2) over its branches, pushed on E to be taken next.
void ret_cond(uint32_t d)
{
    p_load_expr(cond_else(d));
    p_load_expr(cond_then(d));
    push_stack(red.S_e, con_make(COND, 2, cond_edit(d)));
    ref_release(d);
}

// LREC(2) [LREC descriptor, goal] becomes LREC(3) [LIST names, LIST bodies, goal].
void ret_lrec()
{
    uint32_t lrec = pop_stack(red.S_e);
    if (!rw_desc(lrec) || desc_type(lrec) != TY_LREC)
        post_mortem(EA_RETRIEVE_NO_MATCH);
    uint32_t n = lrec_n(lrec);
    IBlock block{true, lrec, {}};
    for (uint32_t i = 1; i <= n; ++i) {
        uint32_t name = heap_at(lrec_names(lrec))[i];
        ref_inc_word(name);
        push_stack(red.S_a, name);
        ref_inc_word(name);
        block.words.push_back(name);
    }
    push_stack(red.S_a, con_make(LIST, n));
    ilist.push_back(std::move(block));
    push_stack(red.S_m, RETURN_MARK);
    for (uint32_t i = n; i >= 1; --i) {
        uint32_t body = heap_at(lrec_bodies(lrec))[i];
        ref_inc_word(body);
        push_stack(red.S_e, body);
    }
    open_constructor(con_make(LREC, 2), con_make(LREC, 3, lrec_edit(lrec)));
    open_constructor(con_make(LIST, n), con_make(LIST, n));
}

// A function of a recursive group: its name inside the rebuilt definition, else the whole
// definition around the name.
void ret_lrec_ind(uint32_t ind)
{
    uint32_t lrec = lind_lrec(ind);
    uint32_t name = heap_at(lrec_names(lrec))[lind_index(ind)];
    for (size_t b = ilist.size(); b-- > 0;)
        if (ilist[b].group && ilist[b].lrec == lrec) {
            push_occurrence(name, names_from(b + 1, name));
            ref_release(ind);
            return;
        }
    ref_inc_word(name);
    push_stack(red.S_e, name);
    push_stack(red.S_e, lrec);
    push_stack(red.S_e, con_make(LREC, 2, lrec_edit(lrec)));
    ref_release(ind);
}

void ret_var(uint32_t var)
{
    uint32_t name = var_name(var);
    push_occurrence(name, var_bars(var) + names_from(0, name));
    ref_release(var);
}

// A closure becomes the application of its function to the arguments it holds.
void ret_clos(uint32_t c)
{
    uint32_t f = clos_fn(c);
    uint32_t vec = clos_args(c);
    uint32_t ntilde = clos_ntilde(c);
    uint32_t missing = clos_missing(c);
    uint32_t nargs = heap_at(vec)[0] - ntilde;
    gen_tlist_clos(vec, nargs + 1, ntilde);
    if (desc_type(f) == TY_COND) {
        IBlock block{false, 0, {}};
        for (uint32_t k = 1; k <= nargs; ++k) {
            uint32_t w = heap_at(vec)[k];
            ref_inc_word(w);
            block.words.push_back(w);
        }
        ilist.push_back(std::move(block));
        push_stack(red.S_m, RETURN_MARK);
        ref_inc(f);
        push_stack(red.S_e, f);
    } else {
        ref_inc(f);
        push_stack(red.S_e, f);
        for (uint32_t p = nargs; p > missing; --p) {
            uint32_t w = heap_at(vec)[p];
            ref_inc_word(w);
            push_stack(red.S_e, w);
        }
        if (nargs > missing)
            push_stack(red.S_e, con_make(AP, nargs - missing + 1));
    }
    ref_release(c);
}

// Binds the pattern variables of the clause m as number variables until the construct that
// follows closes.
void bind_pattern_variables(uint32_t m)
{
    uint32_t code = match_code(m);
    if (code == 0)
        post_mortem(EA_RETRIEVE_NO_MATCH);
    uint32_t k = heap_at(code)[2];
    IBlock block{false, 0, {}, true};
    for (uint32_t j = 0; j < heap_at(code)[k]; ++j) {
        uint32_t name = heap_at(code)[k + 1 + j];
        ref_inc_word(name);
        block.words.push_back(name);
    }
    ilist.push_back(std::move(block));
    push_stack(red.S_m, RETURN_MARK);
}

// A when clause: PM_WHEN over its patterns, its guard (true when it has none, the value given
// in evaluated_guard when the case stopped on it) and its body, with the pattern variables
// standing for the number variables of guard and body. A clause of a case merged with the
// abstraction around it drops the leading patterns the parameters gave it, and the clause that
// stood for the otherwise clause is written as PM_OTHERWISE over its body.
void ret_match(uint32_t m, uint32_t leading = 0, bool otherwise = false,
               const uint32_t *evaluated_guard = nullptr)
{
    bind_pattern_variables(m);
    uint32_t code = match_code(m);
    uint32_t npatterns = heap_at(code)[1];
    p_load_expr(match_body(m));
    if (otherwise) {
        push_stack(red.S_e, con_make(PM_OTHERWISE, 1));
        ref_release(m);
        return;
    }
    if (evaluated_guard != nullptr) {
        ref_inc_word(*evaluated_guard);
        push_stack(red.S_e, *evaluated_guard);
    } else if (match_guard(m) != 0) {
        p_load_expr(match_guard(m));
    } else {
        push_stack(red.S_e, TRUE_W);
    }
    p_load_expr(expr_vec(heap_at(code)[3]));
    if (npatterns > 1)
        pop_stack(red.S_e);  // the list the patterns were packed into
    for (uint32_t i = 0; i < leading && i < npatterns; ++i)
        ref_release_word(pop_stack(red.S_e));  // a parameter name
    push_stack(red.S_e, con_make(PM_WHEN, npatterns - leading + 2));
    ref_release(m);
}

// A primitive closure becomes the application of the function word to the given arguments.
void ret_pclos(uint32_t pc)
{
    uint32_t vec = pclos_args(pc);
    uint32_t arity = heap_at(vec)[0];
    uint32_t missing = pclos_missing(pc);
    push_stack(red.S_e, heap_at(vec)[1]);
    for (uint32_t k = arity; k > missing; --k) {
        uint32_t w = heap_at(vec)[k];
        ref_inc_word(w);
        push_stack(red.S_e, w);
    }
    push_stack(red.S_e, con_make(AP, arity - missing + 1));
    ref_release(pc);
}

// Moves the character atom starting with w from E to A so that it reads correctly from A's
// top (first character last, with the continuation bits turned around).
void move_atom_e_a(uint32_t w)
{
    if (!rw_char_more(w)) {
        push_stack(red.S_a, w);
        return;
    }
    push_stack(red.S_a, w & ~1u);
    for (;;) {
        uint32_t c = pop_stack(red.S_e);
        if (rw_char_more(c)) {
            push_stack(red.S_a, c);
            continue;
        }
        push_stack(red.S_a, c | 1u);
        return;
    }
}

// One descriptor taken by the first pass; answers true when it went to A as a value, false when
// its source form was put on E (or opened) to be taken next.
bool take_descriptor(uint32_t w)
{
    int cls = desc_class(w);
    if (cls == C_LIST) {
        ret_list(w);
        return false;
    }
    if (is_mvt_class(cls)) {
        ret_mvt(w, cls);
        return false;
    }
    if (cls != C_EXPRESSION && cls != C_VARIABLE) {
        push_stack(red.S_a, w);
        return true;
    }
    switch (desc_type(w)) {
    case TY_SUB:
        ret_sub(w);
        return false;
    case TY_COND:
        ret_cond(w);
        return false;
    case TY_EXPR:
        p_load_expr(expr_vec(w));
        ref_release(w);
        return false;
    case TY_VAR:
        ret_var(w);
        return false;
    case TY_LREC_IND:
        ret_lrec_ind(w);
        return false;
    case TY_CLOS:
        ret_clos(w);
        return false;
    case TY_PCLOS:
        ret_pclos(w);
        return false;
    case TY_SWITCH:
        red_match.switch_post(w);
        return false;
    case TY_NOMAT:
        red_match.nomat_post(w);
        return false;
    case TY_MATCH:
        ret_match(w);
        return false;
    default:
        push_stack(red.S_a, w);
        return true;
    }
}

// One word taken from E by the first pass; answers true when a complete subexpression is on A.
bool take_word()
{
    uint32_t w = pop_stack(red.S_e);
    if (rw_numvar(w)) {
        TEntry e = resolve_num(rw_var_index(w));
        push_occurrence(e.word, e.bars);
        return false;
    }
    if (rw_tildevar(w)) {
        TEntry e = resolve_tilde(rw_var_index(w));
        push_occurrence(e.word, e.bars);
        return false;
    }
    if (rw_desc(w))
        return take_descriptor(w);
    if (rw_char(w)) {
        move_atom_e_a(w);
        return true;
    }
    if (!rw_constructor(w)) {
        if (w == 0)
            post_mortem(EA_RETRIEVE_NO_MATCH);
        push_stack(red.S_a, w);
        return true;
    }
    uint32_t code = con_code(w);
    if (code == LREC && con_arity(w) == 2) {
        ret_lrec();
        return false;
    }
    if (code == SNAP && con_arity(w) >= 1) {
        gen_tlist_block(con_arity(w) - 1);
        return false;
    }
    if (code == CONDSNAP && con_arity(w) >= 1) {
        gen_tlist_block(con_arity(w) - 1);
        uint32_t cond = pop_stack(red.S_e);
        if (rw_desc(cond) && desc_type(cond) == TY_COND)
            ret_cond(cond);
        else
            push_stack(red.S_e, cond);
        return false;
    }
    if (code == PM_MATCH_MARK || code == PM_NOMAT_MARK) {
        red_match.switch_post(w);
        return false;
    }
    if (code == PM_WHEN && con_arity(w) == 0) {
        // The mark of a clause of a merged case, put above its MATCH by switch_post.
        uint32_t m = pop_stack(red.S_e);
        if (!rw_desc(m) || desc_type(m) != TY_MATCH)
            post_mortem(EA_RETRIEVE_NO_MATCH);
        ret_match(m, con_edit(w) & MERGED_LEADING, (con_edit(w) & MERGED_OTHERWISE) != 0);
        return false;
    }
    if (con_arity(w) == 0) {
        push_stack(red.S_a, w);
        return true;
    }
    open_constructor(w, w);
    return false;
}

// Closes what is complete in the first pass; answers true at the bottom marker.
bool close_first_pass()
{
    for (;;) {
        uint32_t top = read_stack(red.S_m);
        if (rw_return(top)) {
            pop_stack(red.S_m);
            free_ilist_block();
            continue;
        }
        if (top == TILDE_MARK) {
            pop_stack(red.S_m);
            free_tlist_block();
            continue;
        }
        if (!rw_constructor(top)) {
            pop_stack(red.S_m);
            return true;
        }
        if (!complete_one(top, red.S_a))
            return false;
    }
}

// A value descriptor of the second pass, written back as constants on E.
void write_value(uint32_t d)
{
    int cls = desc_class(d);
    switch (cls) {
    case C_SCALAR:
        ret_scal(d);
        return;
    case C_DIGIT:
        red_digits.ret_dec(d);
        return;
    case C_LIST:
        ret_list(d);
        return;
    case C_MATRIX:
    case C_VECTOR:
    case C_TVECTOR:
        ret_mvt(d, cls);
        return;
    case C_EXPRESSION:
        if (desc_type(d) == TY_NAME) {
            ret_name(d);
            return;
        }
        if (desc_type(d) == TY_FNAME) {
            ret_fname(d);
            return;
        }
        post_mortem("ae_retrieve:Unexpected descriptortype");
    default:
        post_mortem("ae_retrieve: Unexpected descriptorclass");
    }
}

// The second pass: A back to E, constructors kept in order, values written as constants.
void ae_retrieve()
{
    push_stack(red.S_m, BOTTOM);
    for (;;) {
        uint32_t w = pop_stack(red.S_a);
        bool named_definition = rw_constructor(w) && con_code(w) == LREC && con_arity(w) == 1 && is_name(read_stack(red.S_a));
        if (!named_definition && rw_constructor(w) && con_arity(w) > 0) {
            open_constructor(w, w);
            continue;
        }
        if (named_definition) {
            // LREC(1) over a name: the name of a preloaded definition, written as one atom.
            ret_lname(pop_stack(red.S_a));
        } else if (rw_desc(w)) {
            write_value(w);
        } else if (rw_char(w) && rw_char_more(w)) {
            push_stack(red.S_e, w & ~1u);
            for (;;) {
                uint32_t c = pop_stack(red.S_a);
                if (rw_char_more(c)) {
                    push_stack(red.S_e, c);
                    continue;
                }
                push_stack(red.S_e, c | 1u);
                break;
            }
        } else if (w == 0 || rw_numvar(w) || rw_tildevar(w)) {
            post_mortem("ae_retrieve: No match successful on main_a");
        } else {
            push_stack(red.S_e, w);
        }
        for (;;) {
            uint32_t top = read_stack(red.S_m);
            if (!rw_constructor(top)) {
                if (!rw_bottom(top))
                    post_mortem("ae_retrieve main_m: no match");
                pop_stack(red.S_m);
                return;
            }
            if (!complete_one(top, red.S_e))
                break;
        }
    }
}

} // namespace

void ret_evaluated_match(uint32_t m, uint32_t guard, uint32_t leading)
{
    ref_inc(m);
    ret_match(m, leading, false, &guard);
}

void gen_ILIST_caserec(uint32_t sw, uint32_t name)
{
    ref_inc_word(name);
    ilist.push_back({true, sw, {name}});
    push_stack(red.S_m, RETURN_MARK);
}

bool test_CASE(uint32_t sw)
{
    for (size_t b = ilist.size(); b-- > 0;)
        if (ilist[b].group && ilist[b].lrec == sw) {
            uint32_t name = ilist[b].words.front();
            push_occurrence(name, names_from(b + 1, name));
            return true;
        }
    return false;
}

void ea_retrieve()
{
    // Lists left by a pass that a fatal error stopped name descriptors of a heap that has been
    // laid out afresh since: they are forgotten, not released.
    ilist.clear();
    tlist.clear();
    push_stack(red.S_m, BOTTOM);
    for (;;) {
        red_poll("ea_retrieve: Interrupt received");
        if (take_word() && close_first_pass())
            break;
    }
    ae_retrieve();
    free_lists();
}
