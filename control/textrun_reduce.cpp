// velmor-run's reduction: a budget given on the command line is one request; without one, each
// request gets the most steps a request can count, and a result that used them all is
// continued where it stopped (the unit keeps it, the unchanged expression asks for it) until a
// request ends with steps to spare. A fatal error or the interrupt key ends the loop at once.
#include "control/textrun_reduce.h"
#include "editor/redcall.h"
#include "reduce/reduce.h"
#include <cstdint>
#include <limits>

ProgramRun reduce_program(std::optional<int> budget)
{
    const int per_request = budget.value_or(std::numeric_limits<int32_t>::max());
    ProgramRun run{0, 0, false};
    for (;;) {
        run.answer = redc(per_request, RS_NORMAL);
        if (run.answer < 0 || Parms.errorflag)
            return run;
        run.steps += per_request - Parms.redcount;
        run.stopped = Parms.redcount == 0;
        if (budget || !run.stopped)
            return run;
    }
}
