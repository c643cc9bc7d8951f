// Reduction speed of the whole unit through `reduce`: recursion-heavy programs in stack form,
// reported as reduction steps per second. The programs that need arithmetic are skipped while
// plus, minus and lt have no handlers.
#include <benchmark/benchmark.h>
#include "prims/prims.h"
#include "bench/run_program.h"

namespace {

// def fib n = if n < 2 then n else fib (n - 1) + fib (n - 2) in fib 25
const char *fibonacci =
    "lrec3 list1 fib list1 sub2 n ap2 ap3 2 n $lt cond n "
    "ap3 ap2 ap3 2 n $minus fib ap2 ap3 1 n $minus fib $plus ap2 25 fib";
// def loop n = if n < 1 then n else loop (n - 1) in loop 1000000
const char *counting_loop =
    "lrec3 list1 loop list1 sub2 n ap2 ap3 1 n $lt cond n ap2 ap3 1 n $minus loop ap2 1000000 loop";
// def loop b = if b then loop b else c in loop true: a tail call and a conditional per round,
// run for a budget of 10^6 steps.
const char *boolean_loop = "lrec3 list1 loop list1 sub2 b ap2 b cond ap2 b loop c ap2 true loop";

bool arithmetic_available()
{
    return red_func_tab1[1] != red_dummy && red_func_tab1[2] != red_dummy && red_func_tab1[11] != red_dummy;
}

void run_program(benchmark::State &state, const char *program, int32_t budget)
{
    Unit unit(10000, 10000, 10000, 4000000, 20000);
    run_program(state, unit, program, budget);
}

void BM_Fibonacci25(benchmark::State &state)
{
    if (!arithmetic_available()) {
        state.SkipWithError("plus, minus and lt have no handlers yet");
        return;
    }
    run_program(state, fibonacci, 100000000);
}

void BM_CountingLoop(benchmark::State &state)
{
    if (!arithmetic_available()) {
        state.SkipWithError("minus and lt have no handlers yet");
        return;
    }
    run_program(state, counting_loop, 100000000);
}

void BM_BooleanLoop(benchmark::State &state) { run_program(state, boolean_loop, 1000000); }

BENCHMARK(BM_Fibonacci25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountingLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BooleanLoop)->Unit(benchmark::kMillisecond);

} // namespace
