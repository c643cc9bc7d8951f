// A library used through its preprocessed file against the same library sent as text: the sum
// of 10^4 numbers by a case, once with the numbers in the program (each a number text that the
// unit converts and stores anew), once with them read from a file written by the preprocess
// command (the reader rebuilds the stored list) under the at-sign name @Nums.pre.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "bench/programs.h"
#include "bench/run_program.h"

namespace {

Unit &bench_unit()
{
    static Unit unit(200000, 200000, 20000, 8000000, 100000);
    return unit;
}

// The scratch folder of the numbers' file, the working folder while it exists; removed at exit.
struct ScratchFolder {
    std::filesystem::path path;
    ~ScratchFolder()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
};

// Writes the numbers' file into a scratch folder, which becomes the working folder.
bool write_numbers_file()
{
    static ScratchFolder folder;
    static bool written = [] {
        char dir[] = "/tmp/velmor_bench.XXXXXX";
        if (!mkdtemp(dir) || chdir(dir) != 0)
            return false;
        folder.path = dir;
        int fd = open("Nums.pre", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0)
            return false;
        bench_unit().parms.prepfile = fd;
        Answer a = bench_unit().send(asmtext::assemble(number_list(10000)), 0, CMD_PREPROCESS);
        close(fd);
        return a.errorflag == 0;
    }();
    return written;
}

void BM_SumOfNumbersSent(benchmark::State &state)
{
    run_program(state, bench_unit(), list_sum(number_list(10000)), 100000000);
}

void BM_SumOfNumbersFromFile(benchmark::State &state)
{
    if (!write_numbers_file()) {
        state.SkipWithError("the numbers' file could not be written");
        return;
    }
    run_program(state, bench_unit(), list_sum("@Nums.pre"), 100000000);
}

BENCHMARK(BM_SumOfNumbersSent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumOfNumbersFromFile)->Unit(benchmark::kMillisecond);

} // namespace
