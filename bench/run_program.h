// Runs a program in stack form through `reduce` for every benchmark iteration and reports the
// reduction steps it took and the steps per second; a fatal end skips the benchmark with its
// message.
#pragma once
#include <benchmark/benchmark.h>
#include <string>
#include "tests/reduce/request.h"

inline void run_program(benchmark::State &state, Unit &unit, const std::string &program, int32_t budget)
{
    std::vector<uint32_t> words = asmtext::assemble(program);
    int64_t steps = 0;
    for (auto _ : state) {
        Answer a = unit.send(words, budget);
        if (a.errorflag != 0) {
            state.SkipWithError(a.errmes.c_str());
            return;
        }
        steps += a.steps;
    }
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
