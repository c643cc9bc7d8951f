// What every fuzz target shares: the libFuzzer entry it defines, and a process set up the way
// batch mode runs (standard input empty, standard output discarded, the editor stacks created)
// with a private scratch folder for the files a run writes, which is also the working folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fuzz {

// Sets the process up once; answers the scratch folder, ending in a slash.
const std::string &batch_process();

// Empties every editor stack.
void empty_stacks();

// Writes the input as the file name (inside the scratch folder) and answers its path.
std::string input_file(const char *name, const uint8_t *data, size_t size);

// For its lifetime, stops every request that runs longer than two seconds, as the interrupt
// key would: an input may be a sound program whose reduction takes minutes (a product of two
// numbers of 10^5 digits), which is no finding, while a loop that never looks at the interrupt
// still runs into the fuzzer's timeout.
struct RequestWatchdog {
    RequestWatchdog();
    ~RequestWatchdog();
    RequestWatchdog(const RequestWatchdog &) = delete;
    RequestWatchdog &operator=(const RequestWatchdog &) = delete;
};

} // namespace fuzz
