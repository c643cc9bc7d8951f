// Benchmarks of the expression parser: a typical definition block read at the first attempt,
// a line whose reading needs the call alternative at several levels, and text left over after
// many names, where the backtracking runs into its bound on readings.
#include <benchmark/benchmark.h>

#include <string>

#include "terminal/session.h"
#include "control/startup.h"
#include "syntax/parser.h"

namespace {

void parse(benchmark::State &state, const std::string &text)
{
    if (E.top == nullptr)
        createstacks();
    batch = 1;
    edstack dst{};
    crstack(&dst, SEGMENT_CELLS);
    clearstack(&E);
    push(&E, EMPTY_EXPRESSION);
    for (auto _ : state)
        benchmark::DoNotOptimize(ext_input(text.c_str(), static_cast<int>(text.size()) + 1, 1, &dst));
    killstack(&dst);
}

void BM_DefinitionBlock(benchmark::State &state)
{
    parse(state, "def F [ N ] = if eq(N, 0) then 1 else mult(N, F [ minus(N, 1) ]), "
                 "G [ X, Y ] = let A = plus(X, Y) in ( A * A ) in F [ G [ 2, 3 ] ]");
}
BENCHMARK(BM_DefinitionBlock);

void BM_NestedCalls(benchmark::State &state)
{
    parse(state, "f [ g [ h [ k [ 1, 2 ], 3 ] ], q [ r [ s [ 4 ] ] ] ]");
}
BENCHMARK(BM_NestedCalls);

void BM_TextLeftOverAfterNames(benchmark::State &state)
{
    std::string text = "[ a";
    for (char c = 'b'; c <= 'z'; ++c)
        text += std::string(", ") + c;
    parse(state, text + " ] ]");
}
BENCHMARK(BM_TextLeftOverAfterNames)->Unit(benchmark::kMillisecond);

} // namespace
