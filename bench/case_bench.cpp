// Reduction speed of programs written by cases, through `reduce`: a list sum and a list
// reversal by accumulator over 10^4 numbers, each element one case match and one tail call, and
// the engine's counting loop with a match in place of its conditional, reported as reduction
// steps per second beside the engine's own programs.
#include <benchmark/benchmark.h>
#include <string>
#include "bench/programs.h"
#include "bench/run_program.h"

namespace {

// def rev [ l, a ] = ap case when nil do a, when < x, as ... t > do rev [ t, < x, a > ] end to [ l ]
// in rev [ <1 .. 10^4>, nil ]: the reversed list as nested pairs.
std::string list_reversal()
{
    return "lrec3 list1 rev list1 sub3 l a ap2 l case3 when3 nil true a "
           "when3 list2 x #000200a8 #07050003 t true ap3 list2 x a t rev end ap3 nil " +
           number_list(10000) + " rev";
}

// def loop [ n ] = ap case when 0 do 0 otherwise loop [ ( n - 1 ) ] end to [ n ] in loop [ 10^6 ]:
// the engine's counting loop with the conditional and the comparison replaced by one match.
const char *case_counting_loop =
    "lrec3 list1 loop list1 sub2 n ap2 n case2 when3 0 true 0 otherwise1 ap2 ap3 1 n $minus loop ap2 1000000 loop";

void run_program(benchmark::State &state, const std::string &program)
{
    Unit unit(200000, 200000, 20000, 8000000, 100000);
    run_program(state, unit, program, 100000000);
}

void BM_CaseListSum(benchmark::State &state) { run_program(state, list_sum(number_list(10000))); }
void BM_CaseListReversal(benchmark::State &state) { run_program(state, list_reversal()); }

void BM_CaseCountingLoop(benchmark::State &state) { run_program(state, case_counting_loop); }

BENCHMARK(BM_CaseCountingLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaseListSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaseListReversal)->Unit(benchmark::kMillisecond);

} // namespace
