// Fuzz target of the key reader: the input is what the terminal sends (escape sequences of
// every kind, sequences cut short, bracketed pastes, bytes of any value), read key by key to
// its end under xterm's key table. Every key must be read in a bounded number of calls.
#include <cstdlib>
#include <unistd.h>
#include "terminal/terminal.h"
#include "fuzz_target.h"

namespace {

constexpr size_t INPUT_MAX = 60000;     // what a pipe takes without a reader

bool load_xterm()
{
    setenv("TERM", "xterm", 1);
    return termcaps(0) == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::batch_process();
    static const bool loaded = load_xterm();
    (void)loaded;
    size = size < INPUT_MAX ? size : INPUT_MAX;
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    if (write(fds[1], data, size) != static_cast<ssize_t>(size))
        std::abort();
    close(fds[1]);
    int saved = dup(STDIN_FILENO);
    if (saved < 0 || dup2(fds[0], STDIN_FILENO) < 0)
        std::abort();
    close(fds[0]);
    // Each call reads at least one byte or gives one character of a paste, which is never
    // longer than what was read: twice the input's length and the end suffice.
    for (size_t calls = 0; calls < 2 * size + 2; ++calls)
        getkey();
    for (int k = 0; k < 8; ++k)         // nothing is left over: only the end of the input
        if (getkey() != KEYCODE_EOF || key_was_pasted())
            std::abort();
    if (dup2(saved, STDIN_FILENO) < 0)
        std::abort();
    close(saved);
    return 0;
}
