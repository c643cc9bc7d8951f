// A small reduction unit for tests: tiny stacks and a small heap "to give bugs a chance", the
// heap checker run after every test, and helpers to catch a fatal error's message.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/heapcheck.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

// Runs f and answers the message of the fatal error it ended in, or "<no error>".
template <typename F>
std::string fatal_message(F &&f)
{
    try {
        f();
    } catch (const RedFatal &) {
        return red.kept.errmes;
    }
    return "<no error>";
}

struct UnitSizes {
    int32_t qstack = 200;
    int32_t mstack = 200;
    int32_t istack = 200;
    int32_t heapsize = 16000;
    int32_t heapdes = 120;
    int32_t memceiling = 0;  // megabytes the heap may grow to; 0 keeps it fixed, whatever ran before
};

inline void init_unit(const UnitSizes &sizes = {})
{
    heap_test = HeapTestSwitches{};
    heap_test.quiet = true;
    red.kept.formated = 0;
    red.kept.base = 10000;
    red.kept.maxnum = 9999;
    red.req.prec10 = 5;
    red.kept.prec = 2;
    red.kept.prec_mult = 0;
    red.kept.trunc = 5;
    red.kept.digit_recycling = 1;
    red.req.preproc = 0;
    set_mem_ceiling(sizes.memceiling);
    InitStackmanagement(sizes.qstack, sizes.mstack, sizes.istack);
    InitHeapManagement(sizes.heapsize, sizes.heapdes);
}

class SmallUnit : public ::testing::Test {
protected:
    void SetUp() override { init_unit(); }
    void TearDown() override
    {
        heap_test.compact_always = false;
        heap_test.fail_countdown = 0;
        EXPECT_EQ(heap_check(), "");
    }
};

// Pushes words so that the first one ends on top of the stack.
inline void push_top_first(StackRecord &s, std::initializer_list<uint32_t> words)
{
    for (auto it = std::rbegin(words); it != std::rend(words); ++it)
        push_stack(s, *it);
}

// Pops every word of a stack, top first.
inline std::vector<uint32_t> drain_stack(StackRecord &s)
{
    std::vector<uint32_t> out;
    while (!stack_empty(s))
        out.push_back(pop_stack(s));
    return out;
}
