// Element loops of the structure primitives, called as the engine calls their handlers: the
// element-wise sum of two integer and of two real vectors, transpose of a 100 x 100 matrix, and
// lunite and reverse of lists, reported in ns per element. The operands are held by the
// benchmark, so every call builds its result anew; and lists built by repeated lunite at either
// end, whose growing operand only the application holds. bench/structures.py does the same work on
// python3 lists for comparison.
#include <benchmark/benchmark.h>
#include "prims/prims.h"
#include "prims/structs.h"
#include "tests/reduce/request.h"

namespace {

// A unit with room for the operands; its heap is the one the handlers build in.
struct BenchUnit {
    Unit unit{10000, 10000, 10000, 4000000, 20000};
};

uint32_t int_vector(uint32_t n)
{
    uint32_t v = new_mvt(C_VECTOR, TY_INTEGER, 1, n);
    for (uint32_t i = 0; i < n; ++i)
        mvt_words(v)[i] = i;
    return v;
}

uint32_t real_vector(uint32_t n)
{
    uint32_t v = new_mvt(C_VECTOR, TY_REAL, 1, n);
    for (uint32_t i = 0; i < n; ++i)
        mvt_reals(v)[i] = i + 0.5;
    return v;
}

uint32_t int_matrix(uint32_t rows, uint32_t cols)
{
    uint32_t m = new_mvt(C_MATRIX, TY_INTEGER, rows, cols);
    for (uint32_t i = 0; i < rows * cols; ++i)
        mvt_words(m)[i] = i;
    return m;
}

uint32_t list_of(uint32_t n)
{
    uint32_t l = new_list(TY_NIL, 0x68, n);
    for (uint32_t i = 0; i < n; ++i)
        list_words(l)[i] = rw_make_char('a' + i % 26, false);
    return l;
}

// Runs handler on args (each kept by the benchmark) and reports ns per element.
void run(benchmark::State &state, RedHandler handler, std::vector<uint32_t> args, uint32_t elements)
{
    args.resize(4, 0);
    for (auto _ : state) {
        for (uint32_t a : args)
            ref_inc_word(a);
        if (handler(args[0], args[1], args[2], args[3]) != 1) {
            state.SkipWithError("the handler refused its arguments");
            return;
        }
        ref_release_word(red.kept.desc);
    }
    state.counters["ns/element"] = benchmark::Counter(
        static_cast<double>(elements) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (uint32_t a : args)
        ref_release_word(a);
}

constexpr uint32_t N = 10000;

void BM_PlusIntegerVectors(benchmark::State &state)
{
    BenchUnit u;
    run(state, red_plus, {int_vector(N), int_vector(N)}, N);
}

void BM_PlusRealVectors(benchmark::State &state)
{
    BenchUnit u;
    run(state, red_plus, {real_vector(N), real_vector(N)}, N);
}

void BM_Transpose100x100(benchmark::State &state)
{
    BenchUnit u;
    run(state, red_transpose, {int_matrix(100, 100)}, 100 * 100);
}

void BM_Lunite(benchmark::State &state)
{
    BenchUnit u;
    run(state, red_lunite, {list_of(N / 2), list_of(N / 2)}, N);
}

void BM_Reverse(benchmark::State &state)
{
    BenchUnit u;
    run(state, red_reverse, {list_of(N)}, N);
}

// A list of 3 * 10^4 built by uniting one element at a time, at the end or in front, the
// growing list held by the application alone; ns per element of the result.
void repeated_lunite(benchmark::State &state, bool in_front)
{
    BenchUnit u;
    constexpr uint32_t LENGTH = 30000;
    uint32_t one = list_of(1);
    for (auto _ : state) {
        uint32_t acc = list_of(1);
        for (uint32_t k = 1; k < LENGTH; ++k) {
            ref_inc(one);
            if ((in_front ? red_lunite(one, acc, 0, 0) : red_lunite(acc, one, 0, 0)) != 1) {
                state.SkipWithError("lunite refused its arguments");
                return;
            }
            acc = red.kept.desc;
        }
        ref_release(acc);
    }
    state.counters["ns/element"] = benchmark::Counter(
        static_cast<double>(LENGTH) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ref_release(one);
}

void BM_LuniteRepeatedAtTheEnd(benchmark::State &state) { repeated_lunite(state, false); }
void BM_LuniteRepeatedInFront(benchmark::State &state) { repeated_lunite(state, true); }

BENCHMARK(BM_PlusIntegerVectors);
BENCHMARK(BM_PlusRealVectors);
BENCHMARK(BM_Transpose100x100);
BENCHMARK(BM_Lunite);
BENCHMARK(BM_Reverse);
BENCHMARK(BM_LuniteRepeatedAtTheEnd);
BENCHMARK(BM_LuniteRepeatedInFront);

} // namespace
