// Digit multiplication and division of numbers of 100 to 10^5 decimal digits, in base 10000 with
// the default settings (no multiplication limit); a quotient keeps as many decimal places as its
// operands have digits (div_precision = digits).
#include <benchmark/benchmark.h>
#include <string>
#include "digits/digits.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

namespace {

char errmes[80];

// A fresh unit with room for operands of the given size.
void start_unit(int32_t decimals)
{
    red.kept.errmes = errmes;
    digit_set_format(decimals, -1, 5, 0, 10000);
    InitStackmanagement(3 * decimals + 100, 1000, 1000);
    InitHeapManagement(8 * 1024 * 1024, 1000);
}

// A pseudo-random integer of n decimal digits, read through st_dec like any number text.
uint32_t number(int32_t n, uint32_t seed)
{
    std::string s;
    for (int32_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        s += char('0' + (seed >> 16) % 10);
    }
    s[0] = '7';
    push_stack(red.S_e, 0x002E0006);   // the closing point: an integer text
    for (size_t k = s.size(); k-- > 0;)
        push_stack(red.S_e, (uint32_t(uint8_t(s[k])) << 16) | 7u);
    push_stack(red.S_e, con_make(PLUS, 1));
    return st_dec();
}

// op on two numbers of state.range(0) decimal digits; products cut to cut_decimals (0: none).
void run(benchmark::State &state, uint32_t (*op)(uint32_t, uint32_t), int32_t cut_decimals = 0)
{
    const int32_t decimals = int32_t(state.range(0));
    start_unit(decimals);
    if (cut_decimals > 0)
        red.kept.prec_mult = digit_precision(cut_decimals, 10000) + 1;
    const uint32_t a = number(decimals, 1), b = number(decimals, 2);
    for (auto _ : state) {
        const uint32_t r = op(a, b);
        benchmark::DoNotOptimize(r);
        ref_release(r);
    }
    ref_release(a);
    ref_release(b);
}

void BM_DigitMul(benchmark::State &state) { run(state, digit_mul); }
void BM_DigitDiv(benchmark::State &state) { run(state, digit_div); }

// A product cut to as many decimals as its operands have, as the series form theirs.
void BM_DigitMulCut(benchmark::State &state) { run(state, digit_mul, int32_t(state.range(0))); }

} // namespace

// The product's growth from 10^4 to 10^5 digits shows the method above the columns' threshold.
BENCHMARK(BM_DigitMul)->Arg(100)->Arg(200)->Arg(400)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DigitMulCut)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DigitDiv)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
