// The reduction unit's one way out: every fatal condition ends in `post_mortem`, which copies its
// message into the fixed-size `red.kept.errmes` (no allocation: the heap may be full) and throws
// `RedFatal`; the reduce driver catches it and restores the unit's state in one place.
#pragma once
#include "reduce/globals.h"

struct RedFatal {};      // thrown by post_mortem; the message is already in red.kept.errmes
struct RedInterrupt {};  // thrown at a safe point when the interrupt flag was found set

// Copies message into red.kept.errmes (cut to ERRMES_SIZE - 1 characters) and unwinds to the driver.
[[noreturn]] void post_mortem(const char *message);
inline constexpr const char *INTERRUPTED_MESSAGE = "reduction process interrupted";

// Ends the request with INTERRUPTED_MESSAGE when the interrupt key was pressed
// during it; a long computation inside a primitive calls it between two of its steps.
void red_poll_interrupt_key();
