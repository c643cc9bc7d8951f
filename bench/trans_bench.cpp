// ln 2, exp 1 and sin 1 to 1000 and 2000 decimals, side by side: velmor's series (each on a
// fresh heap, so pi and ln 2 are computed too, as for a new expression; and warm, with them
// made already), `bc -l` (the process's
// time less that of a bc that computes nothing), and Python's decimal module (its own ln and
// exp, the Taylor sine of its documentation; timed inside Python). Skips a tool that is missing.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "digits/digits.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/stacks.h"

namespace {

char errmes[80];

enum Function { LN2, EXP1, SIN1 };

uint32_t (*const DIGIT_FUNCTION[])(uint32_t) = {digit_ln, digit_exp, digit_sin};
const char *const ARGUMENT[] = {"2", "1", "1"};
const char *const BC_CALL[] = {"l(2)", "e(1)", "s(1)"};
const char *const PYTHON_CALL[] = {"D(2).ln()", "D(1).exp()", "taylor_sin(D(1))"};
const char *const NAME[] = {"ln2", "exp1", "sin1"};

// fresh: every run on a new heap, pi and ln 2 made by their series as for a new expression;
// otherwise they are made once before the runs, which time the function's own series alone.
void velmor(benchmark::State &state, Function f, bool fresh)
{
    const int32_t decimals = int32_t(state.range(0));
    red.kept.errmes = errmes;
    digit_set_format(decimals, -1, decimals, 0, 10000);
    InitStackmanagement(1000, 1000, 1000);
    InitHeapManagement(4 * 1024 * 1024, 20000);
    const uint32_t x = sts_dec(ARGUMENT[f], 0);
    ref_release(DIGIT_FUNCTION[f](x));
    for (auto _ : state) {
        if (fresh)
            ReInitHeap();
        const uint32_t arg = fresh ? sts_dec(ARGUMENT[f], 0) : x;
        const uint32_t r = DIGIT_FUNCTION[f](arg);
        benchmark::DoNotOptimize(r);
        ref_release(r);
    }
}

void velmor_fresh(benchmark::State &state, Function f) { velmor(state, f, true); }
void velmor_warm(benchmark::State &state, Function f) { velmor(state, f, false); }

// Wall time of a shell command, in seconds; negative when it failed.
double seconds_of(const std::string &command)
{
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return status == 0 ? took.count() : -1.0;
}

void bc(benchmark::State &state, Function f)
{
    const std::string scale = "scale=" + std::to_string(state.range(0)) + "; ";
    const auto run = [&](const std::string &what) {
        return seconds_of("echo '" + scale + what + "' | BC_LINE_LENGTH=0 bc -l >/dev/null 2>&1");
    };
    if (run("1") < 0) {
        state.SkipWithError("bc is not installed");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(std::max(run(BC_CALL[f]) - run("1"), 0.0));
}

// The Python program prints the seconds its computation took.
void python(benchmark::State &state, Function f)
{
    const std::string program =
        "from decimal import Decimal as D, getcontext\n"
        "import time\n"
        "def taylor_sin(x):\n"
        "    getcontext().prec += 2\n"
        "    i, last, s, fact, num, sign = 1, 0, x, 1, x, 1\n"
        "    while s != last:\n"
        "        last = s; i += 2; fact *= i * (i - 1); num *= x * x; sign *= -1\n"
        "        s += num / fact * sign\n"
        "    getcontext().prec -= 2\n"
        "    return +s\n"
        "getcontext().prec = " + std::to_string(state.range(0) + 1) + "\n"
        "t = time.perf_counter(); r = " + PYTHON_CALL[f] + "\n"
        "print(time.perf_counter() - t)\n";
    const std::string command = "python3 -c '" + program + "' 2>/dev/null";
    for (auto _ : state) {
        double took = -1.0;
        if (FILE *p = popen(command.c_str(), "r")) {
            if (std::fscanf(p, "%lf", &took) != 1)
                took = -1.0;
            pclose(p);
        }
        if (took < 0) {
            state.SkipWithError("python3 with its decimal module is not available");
            return;
        }
        state.SetIterationTime(took);
    }
}

void register_all()
{
    for (Function f : {LN2, EXP1, SIN1}) {
        const std::string name = NAME[f];
        benchmark::RegisterBenchmark(("Trans/" + name + "/velmor").c_str(), velmor_fresh, f)
            ->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Trans/" + name + "/velmor_warm").c_str(), velmor_warm, f)
            ->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Trans/" + name + "/bc").c_str(), bc, f)
            ->Arg(1000)->Arg(2000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Trans/" + name + "/python").c_str(), python, f)
            ->Arg(1000)->Arg(2000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    }
}

const bool registered = (register_all(), true);

} // namespace
