// Runs a fuzz target over stored inputs outside libFuzzer: every file named on the command line,
// and every file inside a folder named there. Ends with status 0 when each input ran to its end.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include "fuzz_target.h"

namespace {

void run_file(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s\n", path.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
    // The targets change the working folder, so the names are made absolute first.
    std::vector<std::filesystem::path> paths;
    for (int a = 1; a < argc; ++a)
        paths.push_back(std::filesystem::absolute(argv[a]));
    int runs = 0;
    for (const std::filesystem::path &path : paths) {
        if (!std::filesystem::is_directory(path)) {
            run_file(path);
            ++runs;
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto &entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto &file : files) {
            run_file(file);
            ++runs;
        }
    }
    std::fprintf(stderr, "%d inputs ran\n", runs);
    return runs > 0 ? 0 : 1;
}
