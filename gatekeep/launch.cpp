// Starting the revision-control tool: refuse with a message, or replace this process with the
// tool, handing on the unchanged argument vector (argument 0 included) and an empty environment,
// so that nothing in the caller's environment reaches a tool running with the owner's rights.
// A tool that cannot be started is named on standard error with the reason.
#include "gatekeep.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The environment the tool sees: no variables at all.
char* const empty_environment[] = {nullptr};

} // namespace

int gk_run(int argc, char* argv[], const char* tool_path)
{
    // Without argument 0 there is no name to hand on; never start the tool with an empty vector.
    if (argc < 1 || argv[0] == nullptr)
        return gk_refused_status;
    if (int refused = gk_first_refused(argc, argv); refused != 0) {
        std::fprintf(stderr, "%s: illegal suid option: %s\nAccess denied!\n", argv[0], argv[refused]);
        return gk_refused_status;
    }
    int started = execve(tool_path, argv, empty_environment);
    std::fprintf(stderr, "%s: can't start %s: %s\n", argv[0], tool_path, std::strerror(errno));
    return started;
}
