// post_mortem: the single exit of every fatal condition of the reduction unit. It never
// allocates, since the heap may be the thing that ran out; the message buffer is fixed-size.
// It throws RedFatal up to the reduce driver, which restores the unit's state in one place.
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/reduce.h"

namespace {
char fallback_errmes[ERRMES_SIZE];  // where messages go while red.kept.errmes points nowhere
}

void post_mortem(const char *message)
{
    if (red.kept.errmes == nullptr)
        red.kept.errmes = fallback_errmes;
    char *out = red.kept.errmes;
    int i = 0;
    for (; i < ERRMES_SIZE - 1 && message[i] != '\0'; ++i)
        out[i] = message[i];
    out[i] = '\0';
    throw RedFatal{};
}
