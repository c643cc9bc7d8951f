// Primitive dispatch: the engine's call of a handler with its answer protocol, primitive
// closures and the undoing of a refused application. A refused application goes back onto the
// stacks exactly as it stood before its arguments were collected, with every argument keeping
// its reference; only the answers HANDLED_VALUE and HANDLED_EXPR count a step.
#include "prims/prims.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

namespace {

// The undoing of a refused application met a count or stacks it cannot stand for.
constexpr const char *FAILURE_COUNT = "failure: count out of range";
constexpr const char *FAILURE_STACKS = "failure: unexpected situation.";

// The handler of a function word; interactions and codes outside the tables are refused.
RedHandler handler_of(uint32_t fword)
{
    uint32_t code = rw_func_code(fword);
    if (rw_func_interacts(fword) || code == 0 || code >= RED_FUNC_TAB_SIZE)
        return red_dummy;
    return red_func_tab1[code];
}

void count_delta_step()
{
    if (!red.kept.beta_count_only)
        --red.kept.redcnt;
}

// The handler's answer, an interrupt inside it counting as a refusal.
Handled call_handler(uint32_t fword, const uint32_t args[4])
{
    red.kept.desc = 0;
    try {
        return handler_of(fword)(args[0], args[1], args[2], args[3]);
    } catch (const RedInterrupt &) {
        // Heap exhausted inside the handler: the application stays as it was.
        if (red.kept.desc != 0)
            ref_release_word(red.kept.desc);
        red.kept.desc = 0;
        red.kept.interrupt = 0;
        red.kept.digit_recycling = 1;
        return HANDLED_NO;
    }
}

// The application of a two-argument function word answered before its arguments are popped:
// the result replaces them on A and the word leaves E.
bool applied_quickly(uint32_t fword)
{
    if (size_of_stack(red.S_a) < 2)
        return false;
    const uint32_t result = prim_quick_result(fword, mid_stack(red.S_a, 0), mid_stack(red.S_a, 1));
    if (result == 0)
        return false;
    red.kept.desc = result;
    drop_stack(red.S_a, 1);
    write_stack(red.S_a, result);
    pop_stack(red.S_e);
    count_delta_step();
    return true;
}

} // namespace

Handled red_call_handler(uint32_t fword, const uint32_t args[4])
{
    red.kept.desc = 0;
    if (prim_quick_answer(fword, args[0], args[1]) == HANDLED_VALUE)
        return HANDLED_VALUE;
    return call_handler(fword, args);
}

Handled red_apply_primitive()
{
    uint32_t fword = read_stack(red.S_e);
    int arity = static_cast<int>(rw_func_arity(fword));
    if (arity < 1 || arity > 4)
        post_mortem(FAILURE_COUNT);
    if (arity == 2 && applied_quickly(fword))
        return HANDLED_VALUE;
    uint32_t args[4] = {0, 0, 0, 0};
    for (int i = 0; i < arity - 1; ++i)
        args[i] = pop_stack(red.S_a);
    args[arity - 1] = read_stack(red.S_a);
    // A two-argument word has had its quick answer already.
    Handled answer = arity == 2 ? call_handler(fword, args) : red_call_handler(fword, args);
    red.kept.interrupt = 0;
    if (answer == HANDLED_VALUE) {
        pop_stack(red.S_e);
        write_stack(red.S_a, red.kept.desc);
    } else if (answer == HANDLED_EXPR) {
        // The handler consumed its arguments: the expression replaces the application.
        pop_stack(red.S_a);
        write_stack(red.S_e, red.kept.desc);
    } else {
        failure(arity, args[0], args[1], args[2], args[3]);
        return HANDLED_NO;
    }
    count_delta_step();
    return answer;
}

uint32_t st_prim_clos(int arity)
{
    uint32_t d = new_desc_with(make_header(1, C_EXPRESSION, TY_PCLOS));
    if (d == 0)
        return 0;
    desc_at(d).w1 = pack16(0, lo16(static_cast<uint32_t>(red.kept.argsneeded)));
    uint32_t fword = pop_stack(red.S_e);
    pclos_code(d) = rw_func_code(fword);
    if (!newheap(static_cast<uint32_t>(arity) + 1, &pclos_args(d))) {
        push_stack(red.S_e, fword);
        desc_at(d).header = make_header(0, C_EXPRESSION, TY_PCLOS);
        freedesc(d);
        return 0;
    }
    uint32_t *v = heap_at(pclos_args(d));
    v[0] = static_cast<uint32_t>(arity);
    v[1] = fword;
    for (int k = arity; k > red.kept.argsneeded; --k)
        v[k] = pop_stack(red.S_a);
    return d;
}

int failure(int count, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t)
{
    if (count < 1 || count > 4)
        post_mortem(FAILURE_COUNT);
    if (a1 != 0) {
        if (count == 4)
            push_stack(red.S_a, a3);
        if (count >= 3)
            push_stack(red.S_a, a2);
        if (count >= 2)
            push_stack(red.S_a, a1);
    }
    int n = count;
    while (red.kept.argsneeded < 0) {
        write_stack(red.S_m1, read_stack(red.S_m1) + ARITY_ONE);
        --n;
        ++red.kept.argsneeded;
    }
    while (n > 0) {
        // The count word the collection popped lies just above the top of M1.
        if (red.S_m1.top + 1 > red.S_m1.limit)
            post_mortem(FAILURE_STACKS);
        uint32_t app = *(red.S_m1.top + 1);
        if (con_code(app) != AP || static_cast<int>(con_arity(app)) > n + 1)
            post_mortem(FAILURE_STACKS);
        n = n + 1 - static_cast<int>(con_arity(app));
        push_stack(red.S_m1, app);
        push_stack(red.S_m, AP_IN_FUNCTION);
    }
    push_stack(red.S_a, pop_stack(red.S_e));
    return n;
}

int pfail(int count, const uint32_t *args, int code)
{
    if (count < 1 || count > 4)
        post_mortem(FAILURE_COUNT);
    if (args[0] != 0)
        for (int i = count - 1; i >= 0; --i)
            push_stack(red.S_a, args[i]);
    int n = count;
    while (red.kept.argsneeded < 0) {
        write_stack(red.S_m1, read_stack(red.S_m1) + ARITY_ONE);
        --n;
        ++red.kept.argsneeded;
    }
    push_stack(red.S_m1, con_make(AP, static_cast<uint32_t>(n) + 1));
    push_stack(red.S_m, AP_IN_FUNCTION);
    // A code without a canonical word still gets a well-formed word of its arity.
    uint32_t fword = code > 0 && code < RED_FUNC_TAB_SIZE ? red_func_tab2[code] : 0;
    if (fword == 0)
        fword = rw_make_func(static_cast<uint32_t>(code) & 0xFF, static_cast<uint32_t>(count));
    push_stack(red.S_a, fword);
    return n;
}
