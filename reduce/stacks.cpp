// The nine reduction stacks: their memory, emptying, overflow messages, the traversals that move
// one expression between stacks, and save_state/restore_state. Pushes and pops themselves are
// inline in stacks.h; this file owns everything that is not on the fast path.
#include "reduce/stacks.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/words.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// Sets up the nine stacks and moves whole expressions between them. The records start zeroed, so a
// checked push or pop fails until InitStackmanagement has given them memory; FormatStack empties
// them but keeps the memory. A traversal holds each constructor back until its subexpressions have
// moved and pushes it last, so it is again on top of them in the destination. save_state and
// restore_state bracket a nested reduction and shift S_hilf.base around it.
StackRecord S_e{};
StackRecord S_a{};
StackRecord S_m{};
StackRecord S_m1{};
StackRecord S_i{};
StackRecord S_v{};
StackRecord S_tilde{};
StackRecord S_hilf{};
StackRecord S_pm{};

// The globals saved around a nested reduction. The jump targets of the fatal error and of the
// interrupt need no copy: they are the try blocks of the callers, which unwind in order.
struct StateRecord {
    // save_state fills this record by position, so the fields must keep the order of its
    // initializer; two int32_t fields swapped would still compile.
    int32_t redcnt;
    int32_t beta_count_only;
    char *errmes;
    int32_t formated;
    int32_t base;
    int32_t maxnum;
    int32_t prec;
    int32_t prec_mult;
    int32_t indent;
    int32_t trunc;
    int32_t bindings;
    int32_t bound;
    int32_t argsneeded;
    int32_t digit_recycling;
    std::sig_atomic_t interrupt;
    uint32_t desc;
    int32_t heap_reserved;
    uint32_t *hilf_base;
};

namespace {

struct StackEntry {
    StackRecord *record;
    const char *name;
    const char *what;  // the stack's name in the allocation message
    int size_kind;     // 0 qstacksize, 1 mstacksize, 2 istacksize
    int reserve;       // slots not available beyond the never-filled base
};

// Allocation order of the nine stacks (the order of the allocation messages).
constexpr StackEntry stack_table[] = {
    {&S_e, "e", "E-Stack", 0, 1},
    {&S_a, "a", "A-Stack", 0, 2},
    {&S_m, "m", "M-Stack", 1, 1},
    {&S_i, "i", "I-Stack", 2, 1},
    {&S_v, "v", "V-Stack", 2, 1},
    {&S_m1, "m1", "M1-Stack", 1, 1},
    {&S_pm, "pm", "Pm-Stack", 2, 1},
    {&S_tilde, "tilde", "Tilde-Stack", 2, 1},
    {&S_hilf, "hilf", "Hilf-Stack", 0, 1},
};

uint32_t *stack_memory[9];        // memory of each stack, in table order
uint32_t *hilf_memory_base = nullptr;  // the Hilf stack's own base (save_state moves S_hilf.base)

void free_stacks()
{
    for (auto &mem : stack_memory) {
        std::free(mem);
        mem = nullptr;
    }
    for (const auto &entry : stack_table)
        *entry.record = StackRecord{};
    hilf_memory_base = nullptr;
}

// Mirrors one expression from source to destination: each constructor after its subexpressions.
void move_expression(StackRecord &source, StackRecord &destination, bool checked)
{
    struct Open {
        uint32_t word;   // the constructor
        uint32_t left;   // subexpressions still to move
    };
    // Static to keep its capacity between calls; the clear drops entries left behind when a fatal
    // error ended an earlier move.
    static std::vector<Open> open;
    open.clear();
    // Both variants respect the limit: the one behind ptrav_a_e and ptrav_a_hilf compares top with
    // limit here and stops with the same message as push_stack.
    auto put = [&](uint32_t w) {
        if (checked)
            push_stack(destination, w);
        else if (destination.top < destination.limit)
            ppush_stack(destination, w);
        else
            stack_error("stackmanager: Stackoverflow on Stack", destination.name);
    };
    for (;;) {
        uint32_t w = pop_stack(source);
        if (rw_constructor(w) && con_arity(w) > 0) {
            open.push_back({w, con_arity(w)});
            continue;
        }
        put(w);
        // A finished constructor is itself a subexpression of the one below it, so one leaf can
        // close several. With C of arity 2 above a and b, the destination receives a, b, C; read
        // from its top that is C, b, a, and a second move restores the first order.
        while (!open.empty() && --open.back().left == 0) {
            put(open.back().word);
            open.pop_back();
        }
        if (open.empty())
            return;
    }
}

}  // namespace

void InitStackmanagement(int32_t qstacksize, int32_t mstacksize, int32_t istacksize)
{
    free_stacks();
    // Two slots are the least that keep limit from falling below base, since the A stack holds
    // back 2.
    if (qstacksize < 2)
        post_mortem("Stackmanager: requested Q_stacksize too small");
    if (mstacksize < 2)
        post_mortem("Stackmanager: requested M_stacksize too small");
    if (istacksize < 2)
        post_mortem("Stackmanager: requested I_stacksize too small");
    const int32_t sizes[3] = {qstacksize, mstacksize, istacksize};
    for (size_t i = 0; i < std::size(stack_table); ++i) {
        const StackEntry &entry = stack_table[i];
        auto slots = static_cast<size_t>(sizes[entry.size_kind]);
        stack_memory[i] = static_cast<uint32_t *>(std::calloc(slots, sizeof(uint32_t)));
        if (stack_memory[i] == nullptr) {
            char message[80];
            std::snprintf(message, sizeof message, "Stackmanager: Unable to allocate stackspace for %s", entry.what);
            free_stacks();
            post_mortem(message);
        }
        StackRecord &s = *entry.record;
        s.base = stack_memory[i];
        s.top = s.base;
        // With 100 slots and reserve 1 the limit is slot 99, so the stack holds 99 words; A, with
        // reserve 2, holds 98.
        s.limit = s.base + (slots - static_cast<size_t>(entry.reserve));
        std::snprintf(s.name, sizeof s.name, "%s", entry.name);
    }
    hilf_memory_base = S_hilf.base;
}

void FormatStack()
{
    for (const auto &entry : stack_table)
        entry.record->top = entry.record->base;
    // After a fatal error inside a nested reduction the base may still be where save_state put it,
    // so base and top both return to the start of the block.
    if (hilf_memory_base != nullptr) {
        S_hilf.base = hilf_memory_base;
        S_hilf.top = hilf_memory_base;
    }
}

void stack_error(const char *message, const char *name)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s %s", message, name);
    post_mortem(text);
}

void trav_a_e() { move_expression(S_a, S_e, true); }
void trav_e_a() { move_expression(S_e, S_a, true); }
void trav_a_hilf() { move_expression(S_a, S_hilf, true); }
void trav_hilf_a() { move_expression(S_hilf, S_a, true); }
void ptrav_a_e() { move_expression(S_a, S_e, false); }
void ptrav_a_hilf() { move_expression(S_a, S_hilf, false); }

void h_trav_a_hilf()
{
    push_stack(S_hilf, HILF_END);
    trav_a_hilf();
}

void h_ptrav_a_hilf()
{
    push_stack(S_hilf, HILF_END);
    ptrav_a_hilf();
}

void trav(StackRecord &source, StackRecord &destination)
{
    // BOTTOM separates this walk's counters from what M already holds and ends the walk. M and M1
    // are work space here, so neither can be source or destination.
    push_stack(S_m, BOTTOM);
    for (;;) {
        uint32_t w = pop_stack(source);
        if (rw_constructor(w) && con_arity(w) >= 1) {
            push_stack(S_m, w);
            push_stack(S_m1, w);
            continue;
        }
        if (rw_char(w) && rw_char_more(w)) {
            // The order of the characters is reversed, so the continuation bits must be too: a, b,
            // c with bits 1, 1, 0 are pushed with bits 0, 1, 1 and read back as c, b, a with 1, 1,
            // 0.
            push_stack(destination, w & ~1u);
            for (w = pop_stack(source); rw_char_more(w); w = pop_stack(source))
                push_stack(destination, w);
            push_stack(destination, w | 1u);
        } else {
            push_stack(destination, w);
        }
        for (;;) {
            uint32_t m = read_stack(S_m);
            // The copy on M counts down while M1 keeps the word intact. A LIST of arity 3 goes
            // from 0x00030068 to 0x00010068 after two subexpressions; the third closes it, and
            // 0x00030068 from M1 is pushed. The closed constructor then counts for the one below.
            if (rw_constructor(m) && con_arity(m) == 1) {
                pop_stack(S_m);
                push_stack(destination, pop_stack(S_m1));
                continue;
            }
            if (rw_constructor(m) && con_arity(m) >= 2) {
                write_stack(S_m, m - ARITY_ONE);
                break;
            }
            if (rw_bottom(m) && !stack_empty(S_m)) {
                pop_stack(S_m);
                return;
            }
            post_mortem("trav: No match successfull on trav_m");
        }
    }
}

uint32_t closing_top(const char *message)
{
    // An empty M reads as 0, which is neither a return word nor a constructor, so it ends in the
    // fatal message too.
    uint32_t top = read_stack(S_m);
    if (rw_return(top)) {
        pop_stack(S_m);
        return 0;
    }
    if (!rw_constructor(top))
        post_mortem(message);
    return top;
}

StateRecord *save_state()
{
    auto *state = new (std::nothrow) StateRecord;
    if (state == nullptr)
        post_mortem("save_state: unable to alloc space for a state");
    *state = StateRecord{_redcnt, _beta_count_only, _errmes, _formated, _base, _maxnum, _prec,
                         _prec_mult, _indent, _trunc, _bindings, _bound, _argsneeded,
                         _digit_recycling, _interrupt, _desc, _heap_reserved, S_hilf.base};
    // The slot at base is not filled by pushes, so the outer reduction's top word survives there.
    // With 5 words on Hilf the nested reduction starts at slot 6 and has 5 slots less, as the
    // limit stays.
    S_hilf.base = S_hilf.top;
    return state;
}

void restore_state(StateRecord *state)
{
    if (state == nullptr)
        post_mortem("restore_state: unable to restore a state");
    _redcnt = state->redcnt;
    _beta_count_only = state->beta_count_only;
    _errmes = state->errmes;
    _formated = state->formated;
    _base = state->base;
    _maxnum = state->maxnum;
    _prec = state->prec;
    _prec_mult = state->prec_mult;
    _indent = state->indent;
    _trunc = state->trunc;
    _bindings = state->bindings;
    _bound = state->bound;
    _argsneeded = state->argsneeded;
    _digit_recycling = state->digit_recycling;
    _interrupt = state->interrupt;
    _desc = state->desc;
    _heap_reserved = state->heap_reserved;
    // Only the base is put back, not the top: words a nested reduction leaves on Hilf would end up
    // above the outer reduction's own.
    S_hilf.base = state->hilf_base;
    delete state;
}
