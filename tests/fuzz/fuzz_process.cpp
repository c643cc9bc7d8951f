// The batch-mode process of the fuzz targets and their scratch files, removed at the end; the
// watchdog that stops a request running too long.
#include "reduce/engine.h"
#include "syntax/stacks.h"
#include "terminal/session.h"
#include "fuzz_target.h"
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace fuzz {

const std::string &batch_process()
{
    static const std::string folder = [] {
        if (!std::freopen("/dev/null", "r", stdin) || !std::freopen("/dev/null", "w", stdout))
            std::abort();
        if (createstacks() != 1)
            std::abort();
        batch = 1;
        // Saving syncs every file it writes: a TMPDIR in memory makes the runs much faster.
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmor-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        // Inclusions of files by name ($x) resolve inside the folder, among the run's own files.
        if (chdir(pattern.c_str()) != 0)
            std::abort();
        return pattern + "/";
    }();
    static const bool removed_at_exit = [] {
        return std::atexit([] { std::filesystem::remove_all(folder); }) == 0;
    }();
    (void)removed_at_exit;
    return folder;
}

void empty_stacks()
{
    for (edstack *st : {&E, &A, &V, &B, &U, &U2, &U3, &M, &M1, &M2, &S0, &S1, &S2, &S3, &S4,
                        &S5, &R, &R1, &R2, &EADR, &AADR})
        clearstack(st);
}

std::string input_file(const char *name, const uint8_t *data, size_t size)
{
    std::string path = batch_process() + name;
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        std::abort();
    return path;
}

namespace {

using Clock = std::chrono::steady_clock;
std::atomic<bool> armed{false};
std::atomic<Clock::rep> deadline{0};

// Sets the unit's interrupt flag while an armed request is past its deadline, as the SIGINT
// handler would; the request ends at its next poll with the interrupt's message.
void watch()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (armed && Clock::now().time_since_epoch().count() > deadline)
            red.req.sigint = 1;
    }
}

} // namespace

RequestWatchdog::RequestWatchdog()
{
    static std::thread watcher = [] {
        std::thread t(watch);
        t.detach();
        return t;
    }();
    deadline = (Clock::now() + std::chrono::seconds(2)).time_since_epoch().count();
    armed = true;
}

RequestWatchdog::~RequestWatchdog() { armed = false; }

} // namespace fuzz
