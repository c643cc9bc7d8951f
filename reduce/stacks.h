// The nine reduction stacks: records, push/pop discipline with overflow checks, the traversals
// that move one whole expression between stacks, and the saving of the unit's global state around
// a nested reduction. Slot `base` is never filled; a push with top >= limit grows the stack, and
// overflows only when it has reached the ceiling. Growth moves a stack's memory: a pointer into
// a stack is never kept across a push.
#pragma once
#include <cstddef>
#include <cstdint>
#include "reduce/globals.h"

// The stack records themselves (`StackRecord`, `red.S_e` ... `red.S_pm`) are in reduce/globals.h.

// The most words a stack grows to; the sizes asked for at initialisation are where stacks
// start (a larger starting size is kept whole).
extern size_t red_stack_ceiling;
// The share of the memory ceiling one stack may take, in words: an eighth of it, and no
// growth at all when the memory ceiling is 0. A stack grows up to the smaller of the two.
inline size_t memory_share(int32_t megabytes)
{
    return megabytes > 0 ? (static_cast<size_t>(megabytes) << 20) / 8 / sizeof(uint32_t) : 0;
}
void set_stack_share(int32_t megabytes);
inline size_t stack_ceiling()
{
    return red_stack_ceiling < red.memory_stack_ceiling ? red_stack_ceiling : red.memory_stack_ceiling;
}
// The most words an expression sent to the unit may have with these settings: what stack E can
// grow to, or its starting size where that is more.
inline size_t expression_room(int32_t qstacksize, int32_t memceiling)
{
    size_t start = qstacksize > 0 ? static_cast<size_t>(qstacksize) : 0;
    size_t share = memory_share(memceiling);
    size_t grown = red_stack_ceiling < share ? red_stack_ceiling : share;
    return grown > start ? grown : start;
}

void InitStackmanagement(int32_t qstacksize, int32_t mstacksize, int32_t istacksize);
void FormatStack();
// Stops the reduction with message + " " + name.
[[noreturn]] void stack_error(const char *message, const char *name);

inline uint32_t size_of_stack(const StackRecord &s) { return static_cast<uint32_t>(s.top - s.base); }
inline bool stack_empty(const StackRecord &s) { return s.top == s.base; }

// Grows s (doubling) until more than n words fit; false at the ceiling or without memory.
[[gnu::cold]] [[gnu::noinline]] bool grow_stack(StackRecord &s, size_t n);
// Pushes w onto a full s after growing it, or stops the reduction with the overflow message.
// Kept out of line and apart from the push itself, so that the push keeps its top in a register.
[[gnu::cold]] [[gnu::noinline]] void grow_and_push(StackRecord &s, uint32_t w);
// True when more than n words fit on s, growing it if need be.
inline bool stack_room(StackRecord &s, size_t n)
{
    return n < static_cast<size_t>(s.limit - s.top) || grow_stack(s, n);
}
// The words s can still take up to the ceiling.
inline size_t stack_headroom(const StackRecord &s)
{
    size_t used = static_cast<size_t>(s.top - s.memory) + s.reserve;
    size_t ceiling = stack_ceiling() > s.slots ? stack_ceiling() : s.slots;
    return ceiling > used ? ceiling - used : 0;
}

inline void push_stack(StackRecord &s, uint32_t w)
{
    if (s.top >= s.limit) [[unlikely]] {
        grow_and_push(s, w);
        return;
    }
    *++s.top = w;
}
// Push without a check, after is_space made sure of the room.
inline void ppush_stack(StackRecord &s, uint32_t w) { *++s.top = w; }
// Pops the top word; popping an empty stack is a fatal error, never a read below the stack.
inline uint32_t pop_stack(StackRecord &s)
{
    if (s.top <= s.base)
        stack_error("stackmanager: Stackunderflow on Stack", s.name);
    return *s.top--;
}
// The top word (0 when the stack is empty).
inline uint32_t read_stack(const StackRecord &s) { return s.top > s.base ? *s.top : 0; }
// Replaces the top word of a non-empty stack.
inline void write_stack(StackRecord &s, uint32_t w)
{
    if (s.top <= s.base)
        stack_error("stackmanager: Stackunderflow on Stack", s.name);
    *s.top = w;
}
// The word k places below the top (k = 0 is the top); an index below the stack is fatal.
inline uint32_t mid_stack(const StackRecord &s, uint32_t k)
{
    if (k >= size_of_stack(s))
        stack_error("stackmanager: Index out of range on Stack", s.name);
    return *(s.top - k);
}
// Replaces the word k places below the top.
inline void update_stack(StackRecord &s, uint32_t k, uint32_t w)
{
    if (k >= size_of_stack(s))
        stack_error("stackmanager: Index out of range on Stack", s.name);
    *(s.top - k) = w;
}
// Drops n words (n at most the size).
inline void drop_stack(StackRecord &s, uint32_t n)
{
    if (n > size_of_stack(s))
        stack_error("stackmanager: Stackunderflow on Stack", s.name);
    s.top -= n;
}
// Makes room for n words before a bulk push: overflow when they do not fit below the ceiling.
inline void is_space(StackRecord &s, uint32_t n)
{
    if (!stack_room(s, n))
        stack_error("IS_SPACE: Stackoverflow on Stack", s.name);
}

// Traversals: each moves exactly one expression, mirroring its order.
void trav_a_e();
void trav_e_a();
void trav_a_hilf();
void trav_hilf_a();
void ptrav_a_e();         // as trav_a_e: the room was made before
void ptrav_a_hilf();      // as trav_a_hilf: the room was made before
void h_trav_a_hilf();     // HILF_END on Hilf, then trav_a_hilf
void h_ptrav_a_hilf();    // HILF_END on Hilf, then ptrav_a_hilf
// Moves one expression between any two stacks (through M and M1), keeping character atoms
// readable from the destination's top.
void trav(StackRecord &source, StackRecord &destination);
// The constructor on top of M while a preprocessing walk closes the finished ones, or 0 once the
// walk is back at its return word (then popped); any other word there is fatal with the message.
uint32_t closing_top(const char *message);

// The unit's global state around a nested reduction. save_state also makes the Hilf stack look
// empty to the nested reduction, or answers null and changes nothing when there is no memory
// for the record (it raises nothing: the driver calls it before its try); restore_state copies
// everything back and frees the record.
struct StateRecord;
StateRecord *save_state();
void restore_state(StateRecord *state);
