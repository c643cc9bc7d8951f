// What the parser's readers do to the editor stacks, so that the search can go back to a choice
// point: constructors opened and closed on M and M1 and sub-expressions counted go through here
// and are logged; B, onto which readers only push above a choice point, is cut back instead.
#pragma once
#include <cstddef>
#include "syntax/stacks.h"

// Where the stacks stood at a choice point.
struct StackMark {
    size_t log;             // entries of the undo log then
    const edword *blink;    // B's top segment then (its link) and the words in it
    int32_t bcount;
};

StackMark stack_mark();
// Back to the mark: the log undone down to it, B cut back to its height. False (nothing done)
// when B no longer holds the mark's segment.
bool back_to(const StackMark &mark);
// M and M1 as they were when the log began, which then begins anew; forget_log keeps the stacks.
void undo_log();
void forget_log();

void openconstructor(edword key, int t);    // key typed t onto M, key onto M1
void closeconstructor();                    // M's top onto B, M1's top dropped
