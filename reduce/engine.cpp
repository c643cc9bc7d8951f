// The evaluation engine: ear moves the expression on E to A while reducing it, alternating two
// activities: take a word from E (beta, delta and conditional steps happen here) and close the
// constructors that are complete. Argument frames live on I, free-variable frames on Tilde; a
// frame is open while its marker (0x23 resp. 0x18) is on M. Tail calls reuse the caller's
// marker, so tail-recursive functions run in constant I and M space.
#include <algorithm>
#include <array>
#include "reduce/callouts.h"
#include "reduce/engine.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

namespace {

constexpr uint32_t AP_ONE_ARG = 0x00020008;      // an AP with one argument

enum class Next { Take, Close };

// The engine looks at the signal flags once in this many words taken from E (every closing
// follows a take): a few microseconds.
constexpr uint32_t POLL_INTERVAL = 256;

bool is_app_copy(uint32_t w) { return rw_constructor(w) && con_counter(w) == AP_IN_FUNCTION; }

void count_step()
{
    if (!red.kept.beta_count_only && red.kept.redcnt > 0)
        --red.kept.redcnt;
}

uint32_t type_of(uint32_t d) { return desc_class(d) == C_EXPRESSION ? static_cast<uint32_t>(desc_type(d)) : 0; }

// Pushes w on E, then the open Tilde frame's values from the top down and SNAP over them, and
// moves that expression to A unevaluated.
void close_syntactically(uint32_t w)
{
    push_stack(red.S_e, w);
    uint32_t k = 0;
    while (k < size_of_stack(red.S_tilde) && !rw_bottom(mid_stack(red.S_tilde, k))) {
        uint32_t t = mid_stack(red.S_tilde, k);
        ref_inc_word(t);
        push_stack(red.S_e, t);
        ++k;
    }
    push_stack(red.S_e, con_make(SNAP, k + 1));
    trav_e_a();
}

Next close_cond_over_frames(uint32_t cond)
{
    push_stack(red.S_e, cond);
    uint32_t clos = closecond();
    if (clos == 0)
        post_mortem("ear:heap out of space ");
    push_stack(red.S_a, clos);
    return Next::Close;
}

// Too few arguments for the function w of nargs parameters: it becomes a closure over the ones
// given (and the open Tilde frame), which is complete on A.
Next close_over_given(uint32_t w, uint32_t nargs)
{
    push_stack(red.S_e, w);
    uint32_t clos = st_clos(nargs, static_cast<uint32_t>(red.kept.argsneeded));
    if (clos == 0)
        post_mortem("ear : heap out of space ");
    push_stack(red.S_a, clos);
    return Next::Close;
}

// A constructor to be evaluated: one of arity 0 is complete at once, any other is opened on M
// and M1 for its subexpressions.
Next open_constructor(uint32_t w)
{
    if (con_arity(w) == 0) {
        push_stack(red.S_a, w);
        return Next::Close;
    }
    push_stack(red.S_m, w);
    push_stack(red.S_m1, w);
    return Next::Take;
}

// The constructors that activity 1 does not simply open: take_constructor's own cases, by
// constructor code.
constexpr std::array<bool, 256> TAKEN_APART = [] {
    std::array<bool, 256> apart{};
    for (uint32_t code : {SNAP, CONDSNAP, LREC, COMMENT})
        apart[code] = true;
    return apart;
}();

bool taken_apart(uint32_t w) { return TAKEN_APART[con_code(w)]; }

// A word taken while no steps are left: the traversal goes on without reducing.
Next exhausted(uint32_t w)
{
    if (rw_desc(w)) {
        uint32_t type = type_of(w);
        bool function = type == TY_SUB || type == TY_SWITCH || type == TY_MATCH || type == TY_NOMAT ||
                        type == TY_LREC_IND;
        if (function && !stack_empty(red.S_tilde)) {
            close_syntactically(w);
            return Next::Close;
        }
        if (type == TY_COND && (!stack_empty(red.S_i) || !stack_empty(red.S_tilde)))
            return close_cond_over_frames(w);
        push_stack(red.S_a, w);
        return Next::Close;
    }
    if (rw_constructor(w)) {
        uint32_t code = con_code(w);
        // A recursive definition is opened: a conditional in its goal may use the variables
        // of the frames open around it and must be closed over them like any other.
        if (code == SNAP || code == CONDSNAP) {
            push_stack(red.S_e, w);
            trav_e_a();
            return Next::Close;
        }
        return open_constructor(w);
    }
    push_stack(red.S_a, w);
    return Next::Close;
}

// Shared by beta_collect and delta_collect. Nothing here calls out, so the tops of M and M1
// stay in locals; an empty M1 is the fatal underflow that a checked pop reports.
void collect(bool count_steps)
{
    int32_t n = red.kept.argsneeded;
    uint32_t *m = red.S_m.top;
    uint32_t *m1 = red.S_m1.top;
    while (m > red.S_m.base && is_app_copy(*m)) {
        uint32_t app = m1 > red.S_m1.base ? *m1 : 0;
        if (count_steps && (app & 1) == 0) {
            if (red.kept.redcnt == 0)
                break;
            --red.kept.redcnt;
        }
        int32_t supplied = static_cast<int32_t>(con_arity(app)) - 1;
        if (m1 <= red.S_m1.base) {
            red.S_m.top = supplied > n ? m : m - 1;
            stack_error("stackmanager: Stackunderflow on Stack", red.S_m1.name);
        }
        if (supplied > n) {
            *m1 = con_set_arity(app, static_cast<uint32_t>(supplied - n + 1));
            n = -n;
            break;
        }
        --m;
        --m1;
        if (supplied == n) {
            n = 0;
            break;
        }
        n -= supplied;
    }
    red.S_m.top = m;
    red.S_m1.top = m1;
    red.kept.argsneeded = n;
}

// Opens the argument frame of an application whose arguments are on A: a tail call (a return
// marker right below the application copies on M) releases the caller's frame and keeps its
// marker, any other call puts a return marker below the copies. Then the nargs arguments move
// from A to the new frame on I.
void open_argument_frame(uint32_t nargs)
{
    uint32_t *copies = red.S_m.top;
    while (copies > red.S_m.base && is_app_copy(*copies))
        --copies;
    uint32_t apps = static_cast<uint32_t>(red.S_m.top - copies);
    if (copies > red.S_m.base && rw_return(*copies)) {
        red_pop_frame(red.S_i);
        // The copies stay where they are, written as red_push_app_copies writes them.
        std::fill(copies + 1, red.S_m.top + 1, AP_IN_FUNCTION);
    } else {
        red.S_m.top = copies;
        push_stack(red.S_m, RETURN_MARK);
        red_push_app_copies(apps);
    }
    if (!stack_room(red.S_i, nargs))
        post_mortem(INCARNATION_OVERFLOW);
    uint32_t *frame = red.S_i.top;
    *++frame = BOTTOM;
    uint32_t *a = red.S_a.top;
    for (uint32_t i = 0; i < nargs; ++i) {
        if (a <= red.S_a.base) {
            red.S_a.top = a;
            red.S_i.top = frame;
            stack_error("stackmanager: Stackunderflow on Stack", red.S_a.name);
        }
        *++frame = *a--;
    }
    red.S_a.top = a;
    red.S_i.top = frame;
}

// A SUB met on E: applied when the arguments are there, else closed.
Next apply_sub(uint32_t w)
{
    uint32_t nargs = sub_nargs(w);
    if (!in_function_position() && stack_empty(red.S_tilde)) {
        push_stack(red.S_a, w);
        return Next::Close;
    }
    red.kept.argsneeded = static_cast<int32_t>(nargs);
    collect(true);
    if (red.kept.argsneeded > 0)
        return close_over_given(w, nargs);
    open_argument_frame(nargs);
    load_expr(sub_body(w));
    ref_release(w);
    return Next::Take;
}

// A COND met on E: applied to a boolean in function position, else closed over the frames.
Next apply_cond(uint32_t w)
{
    if (in_function_position() && rw_bool(read_stack(red.S_a))) {
        count_step();
        red_consume_one_argument();
        uint32_t b = pop_stack(red.S_a);
        load_expr(rw_const_eq(b, TRUE_W) ? cond_then(w) : cond_else(w));
        ref_release(w);
        return Next::Take;
    }
    if (stack_empty(red.S_i) && stack_empty(red.S_tilde)) {
        push_stack(red.S_a, w);
        return Next::Close;
    }
    return close_cond_over_frames(w);
}

// A conditional with Tilde values: CONDSNAP(k) [k-1 values, COND].
Next apply_condsnap(uint32_t w)
{
    uint32_t k = con_arity(w);
    if (!(in_function_position() && rw_bool(read_stack(red.S_a)))) {
        push_stack(red.S_e, w);
        trav_e_a();
        return Next::Close;
    }
    count_step();
    red_consume_one_argument();
    if (!stack_room(red.S_tilde, k - 1))
        post_mortem(TILDE_OVERFLOW);
    push_stack(red.S_tilde, BOTTOM);
    for (uint32_t i = 1; i < k; ++i)
        push_stack(red.S_tilde, pop_stack(red.S_e));
    uint32_t cond = pop_stack(red.S_e);
    uint32_t b = pop_stack(red.S_a);
    load_expr(rw_const_eq(b, TRUE_W) ? cond_then(cond) : cond_else(cond));
    ref_release_word(cond);
    red_pop_frame(red.S_tilde);
    return Next::Take;
}

// SNAP(k): the k-1 values that follow on E become a new Tilde frame; the function follows.
void open_tilde_frame(uint32_t w)
{
    uint32_t k = con_arity(w);
    uint32_t apps = red_pop_tail_frames();
    push_stack(red.S_m, TILDE_MARK);
    red_push_app_copies(apps);
    if (!stack_room(red.S_tilde, k - 1))
        post_mortem(TILDE_OVERFLOW);
    push_stack(red.S_tilde, BOTTOM);
    for (uint32_t i = 1; i < k; ++i)
        push_stack(red.S_tilde, pop_stack(red.S_e));
}

// A function of a recursive group: its body, applied like a SUB when it is one.
Next apply_lrec_ind(uint32_t w)
{
    uint32_t body = lind_body(w);
    ref_inc_word(body);
    ref_release(w);
    if (rw_desc(body) && type_of(body) == TY_SUB) {
        if (!in_function_position())
            count_step();
        return apply_sub(body);
    }
    count_step();
    if (rw_desc(body) && type_of(body) == TY_EXPR) {
        load_expr(expr_vec(body));
        ref_release(body);
    } else {
        push_stack(red.S_e, body);
    }
    return Next::Take;
}

// A case or a lone when clause in function position goes to the matching machine.
Next apply_case(uint32_t w, uint32_t type)
{
    if (!in_function_position()) {
        if (stack_empty(red.S_tilde)) {
            push_stack(red.S_a, w);
            return Next::Close;
        }
        push_stack(red.S_e, w);
        uint32_t nargs = type == TY_SWITCH ? sw_nargs(w) : 1;
        uint32_t clos = st_clos(nargs, nargs);
        if (clos == 0)
            post_mortem("ear : heap out of space ");
        push_stack(red.S_a, clos);
        return Next::Close;
    }
    uint32_t nargs = type == TY_SWITCH ? sw_nargs(w) : (match_code(w) != 0 ? heap_at(match_code(w))[1] : 1);
    if (nargs > 1) {
        // The arguments of a case of several patterns are packed into one list.
        int32_t before = red.kept.redcnt;
        red.kept.argsneeded = static_cast<int32_t>(nargs);
        beta_collect();
        if (red.kept.argsneeded > 0) {
            red.kept.redcnt = before > 0 ? before - 1 : 0;
            return close_over_given(w, nargs);
        }
        ++red.kept.redcnt;
        push_stack(red.S_a, con_make(LIST, nargs));
        uint32_t list = st_arglist();
        if (list == 0)
            post_mortem("ear:heap out of space!");
        push_stack(red.S_a, list);
        push_stack(red.S_m1, AP_ONE_ARG);
        push_stack(red.S_m, AP_IN_FUNCTION);
    }
    push_stack(red.S_e, w);
    return red_apply_case(w) == 0 ? Next::Take : Next::Close;
}

// A NOMAT (a case that could not decide yet) of kind 4 is applied again to its saved argument.
Next apply_nomat(uint32_t w)
{
    if (lo16(desc_at(w).w2) != 4) {
        push_stack(red.S_a, w);
        return Next::Close;
    }
    push_stack(red.S_e, w);
    push_stack(red.S_m, AP_IN_FUNCTION);
    push_stack(red.S_m1, AP_ONE_ARG);
    uint32_t block = nomat_block(w);
    uint32_t argument = block != 0 ? heap_at(block)[heap_at(block)[0]] : 0;  // the last element
    if (argument != 0) {
        ref_inc_word(argument);
        push_stack(red.S_a, argument);
    }
    if (block != 0 && red.kept.redcnt > 0)
        return red_match.pm_red_nomat() == 0 ? Next::Take : Next::Close;
    if (red.kept.redcnt > 0 && !stack_empty(red.S_tilde)) {
        uint32_t clos = st_clos(0, 0);
        if (clos == 0)
            post_mortem(EAR_NO_SPACE);
        push_stack(red.S_a, clos);
    } else {
        push_stack(red.S_a, pop_stack(red.S_e));
    }
    return Next::Close;
}

Next take_descriptor(uint32_t w)
{
    switch (type_of(w)) {
    case TY_SUB:
        return apply_sub(w);
    case TY_COND:
        return apply_cond(w);
    case TY_EXPR:
        if (in_function_position()) {
            load_expr(expr_vec(w));
            ref_release(w);
            return Next::Take;
        }
        break;
    case TY_SWITCH:
    case TY_MATCH:
        return apply_case(w, type_of(w));
    case TY_NOMAT:
        return apply_nomat(w);
    case TY_LREC_IND:
        return apply_lrec_ind(w);
    case TY_FNAME:
        if (test_fname(w) == 0) {
            ref_release(w);
            return Next::Take;
        }
        return Next::Close;
    case TY_CLOS:
        if (in_function_position() || type_of(clos_fn(w)) == TY_NOMAT)
            return red_clos(w) ? Next::Take : Next::Close;
        break;
    case TY_PCLOS:
        if (in_function_position())
            return red_pclos(w) ? Next::Take : Next::Close;
        break;
    default:
        break;
    }
    push_stack(red.S_a, w);
    return Next::Close;
}

// A primitive function word: applied when its arguments are there.
Next take_primitive(uint32_t w)
{
    int32_t arity = static_cast<int32_t>(rw_func_arity(w));
    if (arity == 0) {
        push_stack(red.S_a, w);
        return Next::Close;
    }
    push_stack(red.S_e, w);
    red.kept.argsneeded = arity;
    collect(false);
    if (red.kept.argsneeded > 0) {
        if (red.kept.argsneeded == arity) {
            push_stack(red.S_a, pop_stack(red.S_e));
            return Next::Close;
        }
        uint32_t clos = red_prims.st_prim_clos(arity);
        if (clos == 0)
            post_mortem("ear : heap out of space ");
        push_stack(red.S_a, clos);
        return Next::Close;
    }
    return red_prims.red_apply_primitive() == HANDLED_EXPR ? Next::Take : Next::Close;
}

Next take_constructor(uint32_t w)
{
    // The constructors listed in taken_apart are the cases of this switch.
    switch (con_code(w)) {
    case SNAP:
        open_tilde_frame(w);
        return Next::Take;
    case CONDSNAP:
        return apply_condsnap(w);
    case LREC:
        // The LREC descriptor is only carried for writing back; the goal follows.
        pop_stack(red.S_e);
        return Next::Take;
    case COMMENT:
        ref_release_word(pop_stack(red.S_e));
        return Next::Take;
    default:
        break;
    }
    return open_constructor(w);
}

// Activity 1 for a word already taken from E.
Next take(uint32_t w)
{
    if (red.kept.redcnt == 0)
        return exhausted(w);
    if (rw_desc(w))
        return take_descriptor(w);
    if (rw_func(w))
        return take_primitive(w);
    if (rw_constructor(w))
        return take_constructor(w);
    push_stack(red.S_a, w);
    return Next::Close;
}

// Activity 1: take one word from E.
Next take_word() { return take(pop_stack(red.S_e)); }

// A completed application or list on A becomes one descriptor while steps are left; so does a
// constructor outside the application family (a bracket list), carried as data, so that as a
// list element or an argument it is one word like any other value.
void store_completed(uint32_t c)
{
    if (red.kept.redcnt == 0)
        return;
    uint32_t d;
    bool carried = (c & 0xE) != 0x8;
    if (con_family(c) == LIST)
        d = store_l();
    else if ((con_code(c) == AP || con_code(c) == SNAP || carried) && con_arity(c) >= 1)
        d = st_expr();
    else
        post_mortem("ear: unexpected constructor on A-stack");
    if (d == 0)
        red.kept.redcnt = 0;
    else
        push_stack(red.S_a, d);
}

// Activity 2: close what is complete. Answers true when the evaluation is finished.
bool close_constructors()
{
    for (;;) {
        uint32_t top = read_stack(red.S_m);
        if (!rw_constructor(top)) {
            pop_stack(red.S_m);
            if (rw_return(top)) {
                red_pop_frame(red.S_i);
                continue;
            }
            return true;
        }
        uint32_t code = con_code(top);
        uint32_t count = con_arity(top);
        int resumed = -1;
        if (code == PM_MATCH_MARK)
            resumed = count > 0 ? red_match.pmmat_2() : red_match.pmwhenmat_2();
        else if (code == PM_LIST_MARK)
            resumed = red_match.pm_eval_list();
        else if (code == PM_NOMAT_MARK)
            resumed = count == 0 ? red_match.pm_nomat_when() : red_match.pm_nomat_2();
        if (resumed == 0)
            return false;
        if (resumed > 0)
            continue;
        if (count >= 2) {
            write_stack(red.S_m, top - ARITY_ONE);
            return false;
        }
        if (count == 1) {
            pop_stack(red.S_m);
            uint32_t c = pop_stack(red.S_m1);
            push_stack(red.S_a, c);
            store_completed(c);
            continue;
        }
        if (top != TILDE_MARK)
            post_mortem("ear: unexpected constructor on A-stack");
        pop_stack(red.S_m);
        red_pop_frame(red.S_tilde);
    }
}

} // namespace

// Releases the words of the newest frame of s, and its bottom marker.
void red_pop_frame(StackRecord &s)
{
    // A release never touches the stacks, so the top stays in a register.
    uint32_t *top = s.top;
    while (top > s.base) {
        uint32_t w = *top--;
        if (rw_bottom(w))
            break;
        ref_release_word(w);
    }
    s.top = top;
}

// Pops the application copies on top of M; answers how many there were.
uint32_t red_pop_app_copies()
{
    uint32_t n = 0;
    while (is_app_copy(read_stack(red.S_m))) {
        pop_stack(red.S_m);
        ++n;
    }
    return n;
}

// Pops the application copies on top of M, then every return marker and Tilde mark below them
// with its frame: what is applied next is in tail position of those frames. Answers the number
// of copies, for red_push_app_copies.
uint32_t red_pop_tail_frames()
{
    uint32_t apps = red_pop_app_copies();
    for (;;) {
        uint32_t top = read_stack(red.S_m);
        if (rw_return(top)) {
            pop_stack(red.S_m);
            red_pop_frame(red.S_i);
        } else if (top == TILDE_MARK) {
            pop_stack(red.S_m);
            red_pop_frame(red.S_tilde);
        } else {
            break;
        }
    }
    return apps;
}

void red_push_app_copies(uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        push_stack(red.S_m, AP_IN_FUNCTION);
}

// The application in function position loses the argument a conditional consumed.
void red_consume_one_argument()
{
    if (con_counter(read_stack(red.S_m1)) == AP_ONE_ARG) {
        pop_stack(red.S_m);
        pop_stack(red.S_m1);
    } else {
        write_stack(red.S_m1, read_stack(red.S_m1) - ARITY_ONE);
    }
}

bool in_function_position() { return is_app_copy(read_stack(red.S_m)); }

int red_apply_case(uint32_t f)
{
    if (desc_type(f) == TY_SWITCH && rw_evaluating_case(sw_constructor(f))) {
        red_match.pmredesw(f, read_stack(red.S_a), 1);
        return 0;
    }
    if (desc_type(f) == TY_SWITCH)
        return red_match.pmredsw(f, read_stack(red.S_a), 1);
    return red_match.pmredwhen(f, read_stack(red.S_a));
}

void beta_collect() { collect(true); }
void delta_collect() { collect(false); }

// The tops of E, A, M and M1 while ear runs the common words in locals; they go back to the
// stack records before any call that may read or push the stacks.
struct EngineTops {
    uint32_t *e, *a, *m, *m1;
};

EngineTops load_tops() { return {red.S_e.top, red.S_a.top, red.S_m.top, red.S_m1.top}; }

void store_tops(const EngineTops &t)
{
    red.S_e.top = t.e;
    red.S_a.top = t.a;
    red.S_m.top = t.m;
    red.S_m1.top = t.m1;
}

// What activity 1 does with a word whatever the budget, where ear can do it in its locals.
enum class Common { ToA, Open, Other };

Common common_kind(uint32_t w)
{
    if (rw_pointer(w))
        // A descriptor that is not an expression is a value.
        return w == 0 || desc_class(w) != C_EXPRESSION ? Common::ToA : Common::Other;
    if (rw_constructor(w)) {
        if (taken_apart(w))
            return Common::Other;
        return con_arity(w) == 0 ? Common::ToA : Common::Open;
    }
    return rw_func(w) ? Common::Other : Common::ToA;
}

// A primitive of at least one argument in function position of an application that supplies
// exactly its arguments.
bool takes_whole_application(uint32_t w, const EngineTops &t)
{
    uint32_t arity = rw_func_arity(w);
    return arity != 0 && t.m > red.S_m.base && is_app_copy(*t.m) && t.m1 > red.S_m1.base &&
           con_arity(*t.m1) == arity + 1;
}

void ear()
{
    push_stack(red.S_m, BOTTOM);
    EngineTops t = load_tops();
    bool taking = true;
    uint32_t until_poll = 1;
    for (;;) {
        if (taking) {
            if (--until_poll == 0) {
                until_poll = POLL_INTERVAL;
                if (red.req.sigint || red.kept.interrupt) {
                    store_tops(t);
                    red_answer_signal("reduce: Interrupt received");
                }
            }
            if (t.e > red.S_e.base) {
                uint32_t w = *t.e;
                Common kind = common_kind(w);
                if (kind == Common::ToA && t.a < red.S_a.limit) {
                    --t.e;
                    *++t.a = w;
                    taking = false;
                    continue;
                }
                if (kind == Common::Open && t.m < red.S_m.limit && t.m1 < red.S_m1.limit) {
                    --t.e;
                    *++t.m = w;
                    *++t.m1 = w;
                    continue;
                }
                if (rw_func(w) && red.kept.redcnt != 0 && takes_whole_application(w, t)) {
                    // As take_primitive with delta_collect: the application is used up and
                    // the primitive, still on E, applied.
                    --t.m;
                    --t.m1;
                    red.kept.argsneeded = 0;
                    store_tops(t);
                    taking = red_prims.red_apply_primitive() == HANDLED_EXPR;
                    t = load_tops();
                    continue;
                }
            }
            store_tops(t);
            taking = take_word() == Next::Take;
            t = load_tops();
            continue;
        }
        // A constructor of the application family still waiting for subexpressions counts one
        // down; a marker of the matching machine is never of that family.
        uint32_t top = t.m > red.S_m.base ? *t.m : 0;
        taking = true;
        if ((top & 0xE) == 0x8 && con_arity(top) >= 2) {
            *t.m = top - ARITY_ONE;
            continue;
        }
        store_tops(t);
        if (close_constructors())
            return;
        t = load_tops();
    }
}
