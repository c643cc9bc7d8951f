// The reduction the step view repeats: the expression at the cursor reduced with a given step
// budget in batch mode, its messages dropped, so that it shows nothing and waits for nothing.
// The interrupt key stops it on the editor's screen as it stops any reduction.
#include "editor/stepper.h"

#include "editor/editstate.h"
#include "editor/params.h"
#include "editor/redcall.h"
#include "reduce/reduce.h"
#include "syntax/edit.h"
#include "syntax/stacks.h"
#include "terminal/session.h"
#include "terminal/terminal.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

ExprWords words_at_cursor()
{
    edstack copy{};
    asgnst(&copy, &E);
    ExprWords words;
    for (int n = exprsize(&E); n > 0; --n)
        words.push_back(popnf(&copy) & ~DISPLAY_MARKS);
    return words;
}

void put_at_cursor(const ExprWords &words)
{
    discard_at_cursor();
    for (auto w = words.rbegin(); w != words.rend(); ++w)
        push(&E, *w);
}

int budget_reduce(int budget)
{
    int kept_batch = batch;
    bool editing = batch == 0;
    int kept_protocoll = protocoll;
    std::fflush(stdout);
    int screen = dup(STDOUT_FILENO);
    int null_fd = open("/dev/null", O_WRONLY);
    if (screen < 0 || null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0) {
        std::snprintf(msg, sizeof msg, "%s", "can't set the screen aside for the reduction");
        if (screen >= 0)
            close(screen);
        if (null_fd >= 0)
            close(null_fd);
        return -1;
    }
    close(null_fd);
    if (editing)
        linemode(1);
    batch = 1;
    protocoll = 0;
    Changes = 1;
    RedAnswer answer = redc(budget, RS_NORMAL);
    std::fflush(stdout);
    dup2(screen, STDOUT_FILENO);
    close(screen);
    protocoll = kept_protocoll;
    batch = kept_batch;
    if (editing)
        linemode(0);
    Changes = 1;
    if (Parms.errorflag) {
        std::snprintf(msg, sizeof msg, "%s", Parms.errmes);
        return -1;
    }
    if (answer != RED_OK) {
        if (msg[0] == '\0')
            std::snprintf(msg, sizeof msg, "%s", REDUCE_FAILED);
        return -1;
    }
    return budget - Parms.redcount;
}
