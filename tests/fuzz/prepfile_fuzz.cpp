// Fuzz target of the preprocessed-file reader: the input is the file of an at-sign name that a
// reduction applies to a list, so that whatever the reader accepts is also evaluated and written
// back. Each run must end in a message or a result, with the heap checker content afterwards.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "reduce/heapcheck.h"
#include "reduce/reduce.h"
#include "fuzz_target.h"

namespace {

ParmRecord parms;

bool unit_ready()
{
    static const bool ready = [] {
        fuzz::batch_process();
        heap_test.quiet = true;
        parms.qstacksize = 4000;
        parms.mstacksize = 4000;
        parms.istacksize = 4000;
        parms.heapsize = 200000;
        parms.heapdes = 1000;
        parms.memceiling = 8;  // megabytes: the heap grows, well inside the fuzzer's memory limit
        parms.pagesize = 256;
        parms.redcmd = CMD_INIT;
        std::vector<uint32_t> buffer(16);
        int32_t counter = 0;
        reduce(buffer.data(), &counter, &parms);
        return parms.errorflag == 0;
    }();
    return ready;
}

// ap @in.pre to [ < 1, 2 > ], first word first.
std::vector<uint32_t> request()
{
    std::vector<uint32_t> w = {0x00020008, 0x00020068, 0x0001002C, 0x00310007, 0x002E0006,
                               0x0001002C, 0x00320007, 0x002E0006};
    const char name[] = "@in.pre";
    for (size_t i = 0; i + 1 < sizeof name; ++i)
        w.push_back((uint32_t(uint8_t(name[i])) << 16) | 0x4 | (i + 2 < sizeof name ? 1u : 0u));
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!unit_ready())
        return 0;
    fuzz::input_file("in.pre", data, size);
    std::vector<uint32_t> words = request();
    std::vector<uint32_t> buffer(static_cast<size_t>(parms.pagesize));
    std::copy(words.begin(), words.end(), buffer.begin());
    int32_t counter = static_cast<int32_t>(words.size());
    parms.redcount = 2000;
    parms.redcmd = CMD_REDUCE;
    fuzz::RequestWatchdog watchdog;
    reduce(buffer.data(), &counter, &parms);
    for (int guard = 0; parms.redcmd == CMD_SEND && guard < 100000; ++guard)
        reduce(buffer.data(), &counter, &parms);
    if (parms.errorflag != 0 && parms.errmes[0] == '\0')
        std::abort();
    std::string why = heap_check();
    if (!why.empty()) {
        std::fprintf(stderr, "heap: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
