// Entry points into subsystems that are not built yet: the batch printing of -p and -P.
// Each one ends the run honestly: the terminal back in its normal mode, a plain message on
// standard output saying what is missing, and status 1.
// Whoever builds a subsystem replaces its entry here by a call of the real function.
#include "control/pending.h"
#include "control/startup.h"
#include "terminal/terminal.h"
#include <cstdlib>

namespace {

[[noreturn]] void not_built(const char *what)
{
    switchterm(0);
    std::printf("%s: %s is not built yet\n", exednm, what);
    std::fflush(stdout);
    std::exit(1);
}

}  // namespace

int print_file(const char *, int) { not_built("the pretty-printer"); }
