// Fuzz target of the init-file reader: the input is read as the init file with its key
// sections; what was read is written out, read again and written again, and both writings must
// be equal byte for byte.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include "editor/params.h"
#include "fuzz_target.h"

namespace {

std::string contents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads path as the whole init file into fresh parameters, then writes it to out.
void read_and_save(const std::string &path, const std::string &out)
{
    Parms = ParmRecord{};
    long stamp = initparms(&Parms, 1, path.c_str(), 1);
    std::snprintf(initfile, sizeof initfile, "%s", out.c_str());
    if (!saveparms(stamp))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &folder = fuzz::batch_process();
    std::string in = fuzz::input_file("red.init", data, size);
    std::string first = folder + "first.init";
    std::string second = folder + "second.init";
    read_and_save(in, first);
    read_and_save(first, second);
    if (contents(first) != contents(second))
        std::abort();
    return 0;
}
