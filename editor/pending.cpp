// What is not built yet: the pretty-printer of the batch modes. It ends the run honestly: the
// terminal back in its normal mode, a plain message on standard output saying what is missing,
// and status 1. Whoever builds it replaces its entry here by the real call.
#include "editor/pending.h"
#include "terminal/session.h"
#include "terminal/terminal.h"

#include <cstdio>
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
