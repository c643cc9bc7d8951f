// Watching a reduction step by step. Step k of an expression is the partial result of reducing
// it with a budget of k steps, so every step agrees with what F1 and redcount give. `stepper`
// is the step view of the editor (budget.cpp has the reduction it repeats, velmor-run -T uses
// the same).
#pragma once
#include "syntax/words.h"

#include <string>
#include <vector>

using ExprWords = std::vector<edword>;  // one expression in E's reading order, unmarked

ExprWords words_at_cursor();            // the expression at the cursor, display marks cleared
void put_at_cursor(const ExprWords &words);     // it replaces the expression at the cursor

// Reduces the expression at the cursor with a budget of `budget` steps without a word on the
// screen (nor in the protocol file), the result then at the cursor. Answers the steps
// performed, or -1 with the reason in msg (the expression put back as it was).
int budget_reduce(int budget);

// The step view of the expression at the cursor (the F8 command stepper and its key): answers
// 1 when the user took a step's expression, 0 when the original stayed, -1 when the cursor is
// on no reducible expression.
int stepper();
