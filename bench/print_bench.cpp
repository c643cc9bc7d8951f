// Benchmark of the pretty-printer: the listing of a program of about 10^4 words at width 80,
// written to /dev/null: a `let` of 500 bindings, each a sum of a name and a list of numbers,
// so that the listing has labelled parts and list tails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "control/startup.h"
#include "syntax/parser.h"
#include "syntax/printexpr.h"
#include "terminal/session.h"
#include "terminal/terminal.h"

namespace {

void load_program()
{
    if (E.top == nullptr)
        createstacks();
    for (edstack *st : {&E, &A, &M, &M1, &M2, &B, &EADR, &AADR})
        clearstack(st);
    batch = 1;
    push(&E, EMPTY_EXPRESSION);
    std::string text = "let ";
    for (int i = 0; i < 500; ++i) {
        text += (i ? ", V" : "V") + std::to_string(i) + " = ( X + [ ";
        for (int k = 0; k < 5; ++k)
            text += (k ? ", " : "") + std::to_string(100 + i + k);
        text += " ] )";
    }
    text += " in V1";
    std::vector<char> line(text.begin(), text.end());
    line.resize(text.size() + LBUF_SIZE, '\0');
    lpos = lmxpos = static_cast<int>(text.size());
    input(line.data(), static_cast<int>(line.size()), 1);
}

void BM_PrintProgram(benchmark::State &state)
{
    load_program();
    std::FILE *sink = std::fopen("/dev/null", "w");
    for (auto _ : state)
        pp_stream(sink, 80, static_cast<int>(state.range(0)));
    std::fclose(sink);
    state.counters["words"] = static_cast<double>(exprsize(&E));
}
BENCHMARK(BM_PrintProgram)->Arg(0)->Arg(PP_EXPLICIT)->Arg(PP_PAPER)->Unit(benchmark::kMillisecond);

}  // namespace
