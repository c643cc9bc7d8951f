// Starting the revision-control tool: refuse with a message, or replace this process with the
// tool, handing on the unchanged argument vector (argument 0 included) and an empty environment,
// so that nothing in the caller's environment reaches a tool running with the owner's rights.
#include "gatekeep.h"

#include <cstdio>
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
    return execve(tool_path, argv, empty_environment);
}
