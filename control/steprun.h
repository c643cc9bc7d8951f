// velmor-run -T: the expression at the cursor after each step of its reduction, step 0 (the
// program as read) first. Defined in control/steprun.cpp.
#pragma once
#include <functional>

// Calls print_step(k) with the expression after k steps at the cursor, for k from 0 up to the
// result or the budget. Answers the exit status: RUN_DONE after the result, RUN_BUDGET when
// the budget ran out first, RUN_FAILED after a failed reduction (its message on standard
// error) or when print_step answered false.
int run_steps(int budget, const std::function<bool(int step)> &print_step);
