// Benchmarks of the expression parser: a typical definition block read at the first attempt,
// a line whose reading needs the call alternative at several levels, text left over after
// many names, where the backtracking runs into its bound on readings; and the growth of the
// parse time with the text: literal lists and programs of growing size, a list before a case,
// and the kept slow texts.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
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

std::string numbers(int n)
{
    std::string text = "< 1";
    for (int i = 2; i <= n; ++i)
        text += ", " + std::to_string(i);
    return text + " >";
}

// A program of about the given size: definitions with a case, lists, strings and arithmetic.
std::string program(size_t size)
{
    const std::string unit =
        "def F [ N, L ] = ap case when nil guard true do N, "
        "when < X, as ... T > guard ( X gt 0 ) do F [ ( N + X ), T ] otherwise N end to [ L ] "
        "in let S = 'some text`, V = vect< 1, 2.5, ~3 > in < F [ 0, < 1, 2, 3 > ], ldim(S), V >";
    std::string text = "< " + unit;
    while (text.size() < size)
        text += ", " + unit;
    return text + " >";
}

void parse_sized(benchmark::State &state, const std::string &text)
{
    parse(state, text);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_LiteralList(benchmark::State &state) { parse_sized(state, numbers(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LiteralList)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_Program(benchmark::State &state) { parse_sized(state, program(static_cast<size_t>(state.range(0)))); }
BENCHMARK(BM_Program)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One def with n recursive definitions.
void BM_Definitions(benchmark::State &state)
{
    std::string text = "def ";
    for (int64_t i = 0; i < state.range(0); ++i) {
        std::string f = "F" + std::to_string(i);
        text += (i > 0 ? ", " : "") + f + " [ N, L ] = if ( N gt 0 ) then " + f +
                " [ ( N - 1 ), < N, L > ] else L";
    }
    parse_sized(state, text + " in F1 [ 3, nil ]");
}
BENCHMARK(BM_Definitions)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_ListBeforeACase(benchmark::State &state)
{
    parse_sized(state, "< " + numbers(static_cast<int>(state.range(0))) +
                           ", def F [ L ] = ap case when nil guard true do 0 otherwise 1 end "
                           "to [ L ] in F [ nil ] >");
}
BENCHMARK(BM_ListBeforeACase)->Arg(10000)->Unit(benchmark::kMillisecond);

// A kept slow text, line ends read as blanks as velmor-run reads them.
void BM_KeptText(benchmark::State &state, const char *name)
{
    std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/tests/control/inputs/" + name);
    std::stringstream text;
    text << in.rdbuf();
    std::string line = text.str();
    for (char &c : line)
        if (static_cast<unsigned char>(c) < ' ')
            c = ' ';
    parse_sized(state, line);
}
BENCHMARK_CAPTURE(BM_KeptText, valid, "slow-parse-valid.vel")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeptText, list, "slow-parse-list.vel")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeptText, calls, "slow-parse-calls.vel")->Unit(benchmark::kMillisecond);

} // namespace
