// Fuzz target of the word-file loader: the input is loaded as the command line loads a file, the
// expression translated for the reduction unit, reduced with a small step budget and written
// back, and the result saved (with its read-back check), as `velmor -o` does, and drawn as
// `velmor-run -g` draws a result.
#include <cstdio>

#include "control/startup.h"
#include "editor/files.h"
#include "editor/redcall.h"
#include "reduce/reduce.h"
#include "syntax/graph.h"
#include "syntax/stacks.h"
#include "terminal/session.h"
#include "fuzz_target.h"

namespace {

constexpr int BUDGET = 300;

bool unit_ready()
{
    static const bool ready = [] {
        fuzz::batch_process();
        Parms.heapsize = 100000;
        Parms.heapdes = 200;
        Parms.memceiling = 8;  // megabytes: the heap grows, well inside the fuzzer's memory limit
        return batch_initred() == 0;
    }();
    return ready;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!unit_ready())
        return 0;
    std::string in = fuzz::input_file("in.ed", data, size);
    fuzz::empty_stacks();
    init_back(0);
    push(&E, EMPTY_EXPRESSION);
    if ((cmdline_load(in.c_str()) & 0xF) == 0) {
        Changes = 1;
        Parms.redcount = BUDGET;
        fuzz::RequestWatchdog watchdog;
        if (redc(BUDGET, RS_NORMAL) == 0) {
            save_result((fuzz::batch_process() + "out.ed").c_str());
            static FILE *const drawing = std::fopen("/dev/null", "w");
            graph_stream(drawing, &E, "result");
        }
    }
    fuzz::empty_stacks();
    return 0;
}
