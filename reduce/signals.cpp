// Signals during a request: the handlers for SIGINT and SIGFPE only set flags, and the passes
// poll them at safe points (between two words they take), so no handler ever touches the heap
// or the stacks. The previous handlers are put back when the request ends.
#include <csignal>
#include "reduce/engine.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"

namespace {

struct sigaction saved_int;                           // handlers in force before the request
struct sigaction saved_fpe;

extern "C" void on_signal(int sig)
{
    if (sig == SIGINT)
        red.req.sigint = 1;
    else
        red.kept.interrupt = 1;
}

} // namespace

void red_install_signals()
{
    red.req.sigint = 0;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &saved_int);
    sigaction(SIGFPE, &action, &saved_fpe);
}

void red_restore_signals()
{
    sigaction(SIGINT, &saved_int, nullptr);
    sigaction(SIGFPE, &saved_fpe, nullptr);
    red.req.sigint = 0;
}

void red_poll_interrupt_key()
{
    if (red.req.sigint) {
        red.req.sigint = 0;
        post_mortem(INTERRUPTED_MESSAGE);
    }
}

void red_answer_signal(const char *interrupt_message)
{
    red_poll_interrupt_key();
    if (red.kept.interrupt) {
        red.kept.interrupt = 0;
        post_mortem(interrupt_message);
    }
}
