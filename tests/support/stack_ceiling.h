// The stacks' ceiling set for a test's scope. StackCeiling() keeps every stack at its starting
// size, so a test reaches a stack's overflow at its own size, as a stack that has grown
// reaches it at the ceiling.
#pragma once
#include <cstddef>
#include "reduce/stacks.h"

struct StackCeiling {
    size_t saved = red_stack_ceiling;
    explicit StackCeiling(size_t words = 0) { red_stack_ceiling = words; }
    ~StackCeiling() { red_stack_ceiling = saved; }
    StackCeiling(const StackCeiling &) = delete;
    StackCeiling &operator=(const StackCeiling &) = delete;
};
