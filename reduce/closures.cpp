// Closures: building them (st_clos over a function, closecond over a conditional) and applying
// them (red_clos, red_pclos). Argument vectors keep the first argument at the highest index:
// a closure of a function of n parameters holds argument i at index n + 1 - i, the empty slots
// of the missing arguments at 1 .. missing, and the captured Tilde values after index n.
#include "reduce/callouts.h"
#include "reduce/engine.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

namespace {


// Words of the newest frame of s (above its bottom marker).
uint32_t open_frame_size(const StackRecord &s)
{
    uint32_t k = 0;
    while (k < size_of_stack(s) && !rw_bottom(mid_stack(s, k)))
        ++k;
    return k;
}

// A new descriptor with a vector of size + 1 words ([0] = size), or 0 (nothing allocated).
uint32_t new_with_vector(int type, uint32_t size, uint32_t &vector)
{
    uint32_t d = new_desc_with(make_header(1, C_EXPRESSION, type));
    if (d == 0)
        return 0;
    uint32_t *field = type == TY_CLOS ? &clos_args(d) : &pclos_args(d);
    if (!newheap(size + 1, field)) {
        desc_at(d).header = make_header(0, C_EXPRESSION, type);
        freedesc(d);
        return 0;
    }
    vector = *field;
    heap_at(*field)[0] = size;
    return d;
}

void count_step()
{
    if (!red.kept.beta_count_only && red.kept.redcnt > 0)
        --red.kept.redcnt;
}

bool room_for(StackRecord &s, uint32_t n)
{
    return n == 0 || stack_room(s, n - 1);
}

// Opens a Tilde frame with the ntilde values stored from index first on (last stored deepest).
void open_tilde_from(const uint32_t vec, uint32_t first, uint32_t ntilde)
{
    if (!room_for(red.S_tilde, ntilde + 1))
        post_mortem(TILDE_OVERFLOW);
    push_stack(red.S_tilde, BOTTOM);
    for (uint32_t j = ntilde; j-- > 0;) {
        uint32_t t = heap_at(vec)[first + j];
        ref_inc_word(t);
        push_stack(red.S_tilde, t);
    }
}

// Opens an I frame with the saved arguments at indices nargs down to missing + 1, then the
// missing arguments from A (first one on top of A).
void open_arg_frame(uint32_t vec, uint32_t nargs, uint32_t missing)
{
    if (!room_for(red.S_i, nargs + 1))
        post_mortem(INCARNATION_OVERFLOW);
    push_stack(red.S_i, BOTTOM);
    for (uint32_t p = nargs; p > missing; --p) {
        uint32_t t = heap_at(vec)[p];
        ref_inc_word(t);
        push_stack(red.S_i, t);
    }
    for (uint32_t i = 0; i < missing; ++i)
        push_stack(red.S_i, pop_stack(red.S_a));
}

// A private copy of a shared closure (CLOS or PCLOS); the shared one loses our reference.
uint32_t unshare(uint32_t c)
{
    if (ref_count(c) <= 1)
        return c;
    int type = desc_type(c);
    uint32_t old_vec = type == TY_CLOS ? clos_args(c) : pclos_args(c);
    uint32_t size = heap_at(old_vec)[0];
    uint32_t vec = 0;
    uint32_t copy = new_with_vector(type, size, vec);
    if (copy == 0)
        post_mortem(EAR_NO_SPACE);
    old_vec = type == TY_CLOS ? clos_args(c) : pclos_args(c);
    uint32_t missing = type == TY_CLOS ? clos_missing(c) : pclos_missing(c);
    for (uint32_t i = 0; i <= size; ++i) {
        uint32_t w = heap_at(old_vec)[i];
        if (i > missing)
            ref_inc_word(w);
        heap_at(vec)[i] = w;
    }
    desc_at(copy).w1 = desc_at(c).w1;
    desc_at(copy).w2 = type == TY_CLOS ? vec : desc_at(c).w2;
    desc_at(copy).w3 = type == TY_CLOS ? desc_at(c).w3 : vec;
    if (type == TY_CLOS)
        ref_inc(clos_fn(copy));
    ref_release(c);
    return copy;
}

// Too few arguments for closure c: the supplied ones go into the slots below those filled.
void fill_closure(uint32_t c)
{
    c = unshare(c);
    bool clos = desc_type(c) == TY_CLOS;
    uint32_t missing = clos ? clos_missing(c) : pclos_missing(c);
    uint32_t vec = clos ? clos_args(c) : pclos_args(c);
    uint32_t now_missing = static_cast<uint32_t>(red.kept.argsneeded);
    for (uint32_t p = missing; p > now_missing; --p)
        heap_at(vec)[p] = pop_stack(red.S_a);
    if (clos)
        desc_at(c).w1 = pack16(now_missing, clos_ntilde(c));
    else
        desc_at(c).w1 = pack16(pclos_free(c), now_missing);
    push_stack(red.S_a, c);
}

// Applies a closed conditional to the boolean on A.
int apply_closed_cond(uint32_t c)
{
    uint32_t f = clos_fn(c);
    if (!(in_function_position() && rw_bool(read_stack(red.S_a)))) {
        push_stack(red.S_a, c);
        return 0;
    }
    count_step();
    red_consume_one_argument();
    uint32_t b = pop_stack(red.S_a);
    uint32_t vec = clos_args(c);
    uint32_t ntilde = clos_ntilde(c);
    uint32_t nargs = heap_at(vec)[0] - ntilde;
    uint32_t apps = red_pop_app_copies();
    if (ntilde > 0) {
        push_stack(red.S_m, TILDE_MARK);
        open_tilde_from(vec, nargs + 1, ntilde);
    }
    if (nargs > 0) {
        push_stack(red.S_m, RETURN_MARK);
        open_arg_frame(vec, nargs, 0);
    }
    red_push_app_copies(apps);
    load_expr(rw_const_eq(b, TRUE_W) ? cond_then(f) : cond_else(f));
    ref_release(c);
    return 1;
}

// A closed case (SWITCH or MATCH) with all its arguments: the saved ones join the new ones on
// A (first argument on top), several are packed into one list, and the matching machine
// applies the case to them.
int apply_closed_case(uint32_t c, uint32_t f, uint32_t nargs, uint32_t missing)
{
    uint32_t vec = clos_args(c);
    for (uint32_t p = missing + 1; p <= nargs; ++p) {
        uint32_t t = heap_at(vec)[p];
        ref_inc_word(t);
        push_stack(red.S_a, t);
    }
    if (nargs > 1) {
        push_stack(red.S_a, con_make(LIST, nargs));
        uint32_t list = st_arglist();
        if (list == 0)
            post_mortem(EAR_NO_SPACE);
        push_stack(red.S_a, list);
    }
    push_stack(red.S_m1, con_make(AP, 2));
    push_stack(red.S_m, con_make(AP, 1));
    ref_inc(f);
    push_stack(red.S_e, f);
    ref_release(c);
    return red_apply_case(f) == 0 ? 1 : 0;
}

} // namespace

uint32_t st_clos(uint32_t nargs, uint32_t missing)
{
    uint32_t ntilde = open_frame_size(red.S_tilde);
    uint32_t vec = 0;
    uint32_t d = new_with_vector(TY_CLOS, nargs + ntilde, vec);
    if (d == 0)
        return 0;
    uint32_t *v = heap_at(vec);
    for (uint32_t i = 1; i <= missing; ++i)
        v[i] = 0;
    for (uint32_t p = nargs; p > missing; --p)
        v[p] = pop_stack(red.S_a);
    for (uint32_t j = 0; j < ntilde; ++j) {
        uint32_t t = mid_stack(red.S_tilde, j);
        ref_inc_word(t);
        v[nargs + 1 + j] = t;
    }
    desc_at(d).w1 = pack16(missing, ntilde);
    clos_fn(d) = pop_stack(red.S_e);
    return d;
}

uint32_t closecond()
{
    uint32_t k = open_frame_size(red.S_i);
    uint32_t ntilde = open_frame_size(red.S_tilde);
    uint32_t vec = 0;
    uint32_t d = new_with_vector(TY_CLOS, k + ntilde, vec);
    if (d == 0)
        return 0;
    uint32_t *v = heap_at(vec);
    for (uint32_t i = 0; i < k; ++i) {
        uint32_t t = mid_stack(red.S_i, i);
        ref_inc_word(t);
        v[1 + i] = t;
    }
    for (uint32_t j = 0; j < ntilde; ++j) {
        uint32_t t = mid_stack(red.S_tilde, j);
        ref_inc_word(t);
        v[k + 1 + j] = t;
    }
    desc_at(d).w1 = pack16(0, ntilde);
    clos_fn(d) = pop_stack(red.S_e);
    return d;
}

int red_clos(uint32_t c)
{
    uint32_t f = clos_fn(c);
    int type = desc_type(f);
    if (type == TY_COND)
        return apply_closed_cond(c);
    if (type == TY_NOMAT) {
        if (lo16(desc_at(f).w2) == 4) {
            // The clauses still to try reach the values the case was closed over.
            uint32_t ntilde = clos_ntilde(c);
            if (ntilde > 0) {
                push_stack(red.S_m, TILDE_MARK);
                open_tilde_from(clos_args(c), heap_at(clos_args(c))[0] - ntilde + 1, ntilde);
            }
            ref_inc(f);
            push_stack(red.S_e, f);
            ref_release(c);
            return 1;
        }
        push_stack(red.S_a, c);
        return 0;
    }
    uint32_t missing = clos_missing(c);
    red.kept.argsneeded = static_cast<int32_t>(missing);
    beta_collect();
    if (red.kept.argsneeded > 0) {
        fill_closure(c);
        return 0;
    }
    uint32_t vec = clos_args(c);
    uint32_t ntilde = clos_ntilde(c);
    uint32_t nargs = heap_at(vec)[0] - ntilde;
    // Tail position: the frames under the application copies are no longer needed.
    uint32_t apps = red_pop_tail_frames();
    if (ntilde > 0) {
        push_stack(red.S_m, TILDE_MARK);
        open_tilde_from(vec, nargs + 1, ntilde);
    }
    if (type != TY_SUB) {
        red_push_app_copies(apps);
        return apply_closed_case(c, f, nargs, missing);
    }
    push_stack(red.S_m, RETURN_MARK);
    red_push_app_copies(apps);
    open_arg_frame(vec, nargs, missing);
    load_expr(sub_body(f));
    ref_release(c);
    return 1;
}

int red_pclos(uint32_t pc)
{
    uint32_t missing = pclos_missing(pc);
    red.kept.argsneeded = static_cast<int32_t>(missing);
    delta_collect();
    if (red.kept.argsneeded > 0) {
        fill_closure(pc);
        return 0;
    }
    uint32_t vec = pclos_args(pc);
    uint32_t arity = heap_at(vec)[0];
    uint32_t fword = heap_at(vec)[1];
    uint32_t args[4] = {0, 0, 0, 0};
    uint32_t n = 0;
    for (uint32_t k = arity; k > missing && n < 4; --k) {
        uint32_t t = heap_at(vec)[k];
        ref_inc_word(t);
        args[n++] = t;
    }
    for (uint32_t i = 0; i < missing && n < 4; ++i)
        args[n++] = i + 1 < missing ? pop_stack(red.S_a) : read_stack(red.S_a);
    // The handler runs with the function word on top of E, as in a direct application.
    push_stack(red.S_e, fword);
    Handled answer = red_prims.red_call_handler(fword, args);
    red.kept.interrupt = 0;
    int code = static_cast<int>(pclos_code(pc));
    if (answer == HANDLED_VALUE) {
        pop_stack(red.S_e);
        if (missing > 0)
            write_stack(red.S_a, red.kept.desc);
        else
            push_stack(red.S_a, red.kept.desc);
    } else if (answer == HANDLED_EXPR) {
        if (missing > 0)
            pop_stack(red.S_a);
        write_stack(red.S_e, red.kept.desc);
    } else {
        pop_stack(red.S_e);
        if (missing > 0)
            pop_stack(red.S_a);
        red_prims.pfail(static_cast<int>(arity), args, code);
        ref_release(pc);
        return 0;
    }
    count_step();
    ref_release(pc);
    return answer == HANDLED_EXPR ? 1 : 0;
}

