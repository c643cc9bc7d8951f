// Benchmarks of the expression display: a redraw of a long list (most of it elided into a list
// tail, but every word's marks are cleared and moved) and a cursor walk over every shown word.
// Screen output goes to /dev/null while the benchmark runs; no terminal is loaded.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "terminal/session.h"
#include "syntax/display.h"

namespace {

// Standard output to /dev/null for the lifetime of the object.
struct Quiet {
    int keep;
    Quiet()
    {
        std::fflush(stdout);
        keep = dup(STDOUT_FILENO);
        int fd = open("/dev/null", O_WRONLY);
        dup2(fd, STDOUT_FILENO);
        close(fd);
    }
    ~Quiet()
    {
        std::fflush(stdout);
        dup2(keep, STDOUT_FILENO);
        close(keep);
    }
};

// The whole expression: a list `[ 10, 11, ... ]` of n two-digit numbers.
void load_list(int n)
{
    if (E.top == nullptr)
        createstacks();
    for (edstack *st : {&E, &A, &M, &M1, &M2, &EADR, &AADR})
        clearstack(st);
    for (int i = 0; i < n; ++i) {
        push(&E, mkdigit('0' + i % 10, false) | (ET_EXPR_LIST << ETYPE_SHIFT));
        push(&E, mkdigit('1' + i % 9, true) | (ET_EXPR_LIST << ETYPE_SHIFT));
    }
    push(&E, mkconstr(0x3F, static_cast<edword>(n)) | (ET_EXPR_OR_DEF << ETYPE_SHIFT));
}

void BM_RedrawLongList(benchmark::State &state)
{
    load_list(static_cast<int>(state.range(0)));
    batch = 0;
    Quiet quiet;
    for (auto _ : state)
        display(0);
    batch = 1;
}
BENCHMARK(BM_RedrawLongList)->Arg(100)->Arg(10000);

void BM_CursorRoundTrip(benchmark::State &state)
{
    load_list(static_cast<int>(state.range(0)));
    batch = 0;
    Quiet quiet;
    display(0);
    for (auto _ : state)
        for (long n = stacksize(&EADR); n > 0; --n)
            scrollright(0);
    batch = 1;
}
BENCHMARK(BM_CursorRoundTrip)->Arg(100)->Arg(10000);

}  // namespace
