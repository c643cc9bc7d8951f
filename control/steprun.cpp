// velmor-run -T: step k is the partial result of reducing the program with a budget of k
// steps, as the editor's step view has it, so each step agrees with a run of velmor-run -s k.
// The steps end at the first budget the reduction does not use up.
#include "control/steprun.h"

#include "control/run_messages.h"
#include "control/textrun.h"
#include "editor/editstate.h"
#include "editor/stepper.h"

#include <cstdio>

int run_steps(int budget, const std::function<bool(int step)> &print_step)
{
    ExprWords program = words_at_cursor();
    if (!print_step(0))
        return RUN_FAILED;
    for (int k = 1; k <= budget; ++k) {
        put_at_cursor(program);
        int performed = budget_reduce(k);
        if (performed < 0) {
            report_concerned(msg);
            return RUN_FAILED;
        }
        if (performed < k)
            return RUN_DONE;
        if (!print_step(k))
            return RUN_FAILED;
    }
    return RUN_BUDGET;
}
