// The nine reduction stacks: their memory, emptying, overflow messages, the traversals that move
// one expression between stacks, and save_state/restore_state. Pushes and pops themselves are
// inline in stacks.h; this file owns everything that is not on the fast path.
#include "reduce/stacks.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/words.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
#include <unistd.h>

namespace {

// A sixty-fourth of the machine's memory, and at most 2^28 words, so that every position on a
// stack stays a 32-bit count.
size_t default_stack_ceiling()
{
    constexpr size_t most = size_t{1} << 28;
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0)
        return most;
    size_t words = static_cast<size_t>(pages) / 64 * static_cast<size_t>(page_size) / sizeof(uint32_t);
    return std::min(words, most);
}

} // namespace

size_t red_stack_ceiling = default_stack_ceiling();

void set_stack_share(int32_t megabytes)
{
    red.memory_stack_ceiling = memory_share(megabytes);
}

// The state saved around a nested reduction. The jump targets of the fatal error and of the
// interrupt need no copy: they are the try blocks of the callers, which unwind in order.
struct StateRecord {
    KeptState kept;
    size_t hilf_base;  // red.S_hilf.base as a distance from its memory, which growth may move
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
    {&red.S_e, "e", "E-Stack", 0, 1},
    {&red.S_a, "a", "A-Stack", 0, 2},
    {&red.S_m, "m", "M-Stack", 1, 1},
    {&red.S_i, "i", "I-Stack", 2, 1},
    {&red.S_v, "v", "V-Stack", 2, 1},
    {&red.S_m1, "m1", "M1-Stack", 1, 1},
    {&red.S_pm, "pm", "Pm-Stack", 2, 1},
    {&red.S_tilde, "tilde", "Tilde-Stack", 2, 1},
    {&red.S_hilf, "hilf", "Hilf-Stack", 0, 1},
};

void free_stacks()
{
    for (const auto &entry : stack_table) {
        std::free(entry.record->memory);
        *entry.record = StackRecord{};
    }
}

// Mirrors one expression from source to destination: each constructor after its subexpressions.
void move_expression(StackRecord &source, StackRecord &destination)
{
    struct Open {
        uint32_t word;   // the constructor
        uint32_t left;   // subexpressions still to move
    };
    static std::vector<Open> open;
    open.clear();
    for (;;) {
        uint32_t w = pop_stack(source);
        if (rw_constructor(w) && con_arity(w) > 0) {
            open.push_back({w, con_arity(w)});
            continue;
        }
        push_stack(destination, w);
        while (!open.empty() && --open.back().left == 0) {
            push_stack(destination, open.back().word);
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
    if (qstacksize < 2)
        post_mortem("Stackmanager: requested Q_stacksize too small");
    if (mstacksize < 2)
        post_mortem("Stackmanager: requested M_stacksize too small");
    if (istacksize < 2)
        post_mortem("Stackmanager: requested I_stacksize too small");
    const int32_t sizes[3] = {qstacksize, mstacksize, istacksize};
    for (const StackEntry &entry : stack_table) {
        auto slots = static_cast<size_t>(sizes[entry.size_kind]);
        auto *memory = static_cast<uint32_t *>(std::calloc(slots, sizeof(uint32_t)));
        if (memory == nullptr) {
            char message[80];
            std::snprintf(message, sizeof message, "Stackmanager: Unable to allocate stackspace for %s", entry.what);
            free_stacks();
            post_mortem(message);
        }
        StackRecord &s = *entry.record;
        s.memory = memory;
        s.slots = slots;
        s.reserve = static_cast<size_t>(entry.reserve);
        s.base = memory;
        s.top = memory;
        s.limit = memory + (slots - s.reserve);
        std::snprintf(s.name, sizeof s.name, "%s", entry.name);
    }
}

bool grow_stack(StackRecord &s, size_t n)
{
    size_t used = static_cast<size_t>(s.top - s.memory);
    size_t needed = used + n + s.reserve + 1;
    size_t ceiling = std::max(stack_ceiling(), s.slots);
    if (s.memory == nullptr || needed > ceiling)
        return false;
    size_t slots = s.slots;
    while (slots < needed)
        slots = std::min(slots * 2, ceiling);
    auto *memory = static_cast<uint32_t *>(std::realloc(s.memory, slots * sizeof(uint32_t)));
    if (memory == nullptr)
        return false;
    std::memset(memory + s.slots, 0, (slots - s.slots) * sizeof(uint32_t));
    s.base = memory + (s.base - s.memory);
    s.top = memory + used;
    s.limit = memory + (slots - s.reserve);
    s.memory = memory;
    s.slots = slots;
    return true;
}

void grow_and_push(StackRecord &s, uint32_t w)
{
    if (!grow_stack(s, 0))
        stack_error("stackmanager: Stackoverflow on Stack", s.name);
    *++s.top = w;
}

void FormatStack()
{
    for (const auto &entry : stack_table)
        entry.record->top = entry.record->base;
    if (red.S_hilf.memory != nullptr) {
        red.S_hilf.base = red.S_hilf.memory;
        red.S_hilf.top = red.S_hilf.memory;
    }
}

void stack_error(const char *message, const char *name)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s %s", message, name);
    post_mortem(text);
}

void trav_a_e() { move_expression(red.S_a, red.S_e); }
void trav_e_a() { move_expression(red.S_e, red.S_a); }
void trav_a_hilf() { move_expression(red.S_a, red.S_hilf); }
void trav_hilf_a() { move_expression(red.S_hilf, red.S_a); }
void ptrav_a_e() { move_expression(red.S_a, red.S_e); }
void ptrav_a_hilf() { move_expression(red.S_a, red.S_hilf); }

void h_trav_a_hilf()
{
    push_stack(red.S_hilf, HILF_END);
    trav_a_hilf();
}

void h_ptrav_a_hilf()
{
    push_stack(red.S_hilf, HILF_END);
    ptrav_a_hilf();
}

void trav(StackRecord &source, StackRecord &destination)
{
    push_stack(red.S_m, BOTTOM);
    for (;;) {
        uint32_t w = pop_stack(source);
        if (rw_constructor(w) && con_arity(w) >= 1) {
            push_stack(red.S_m, w);
            push_stack(red.S_m1, w);
            continue;
        }
        if (rw_char(w) && rw_char_more(w)) {
            push_stack(destination, w & ~1u);
            for (w = pop_stack(source); rw_char_more(w); w = pop_stack(source))
                push_stack(destination, w);
            push_stack(destination, w | 1u);
        } else {
            push_stack(destination, w);
        }
        for (;;) {
            uint32_t m = read_stack(red.S_m);
            if (rw_constructor(m) && con_arity(m) == 1) {
                pop_stack(red.S_m);
                push_stack(destination, pop_stack(red.S_m1));
                continue;
            }
            if (rw_constructor(m) && con_arity(m) >= 2) {
                write_stack(red.S_m, m - ARITY_ONE);
                break;
            }
            if (rw_bottom(m) && !stack_empty(red.S_m)) {
                pop_stack(red.S_m);
                return;
            }
            post_mortem("trav: No match successfull on trav_m");
        }
    }
}

uint32_t closing_top(const char *message)
{
    uint32_t top = read_stack(red.S_m);
    if (rw_return(top)) {
        pop_stack(red.S_m);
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
        return nullptr;
    *state = StateRecord{red.kept, static_cast<size_t>(red.S_hilf.base - red.S_hilf.memory)};
    red.S_hilf.base = red.S_hilf.top;
    return state;
}

void restore_state(StateRecord *state)
{
    if (state == nullptr)
        post_mortem("restore_state: unable to restore a state");
    red.kept = state->kept;
    red.S_hilf.base = red.S_hilf.memory + state->hilf_base;
    delete state;
}
