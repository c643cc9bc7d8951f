// The commands that run the reduction unit: reduce, prepare for the main loop, save for the
// outside, preload, the special reduction with trace settings, and translate only.
// Their numbers are the step count, the division precision and the truncation.
#include "editor/editstate.h"
#include "terminal/session.h"
#include "editor/commands.h"
#include "editor/keyloop.h"
#include "editor/params.h"
#include "editor/redcall.h"
#include "terminal/terminal.h"

#include <cstdio>

namespace {

void illegal(char c)
{
    char text[32];
    std::snprintf(text, sizeof text, "Illegal parameter %c", c);
    message(MSG_ROW, TEXT_COL, text);
}

// [count [div_precision [truncation]]]: false after "Invalid Parameters" (nothing changed).
// A negative precision is refused with the bell.
bool reduction_numbers(const char *par, int *count)
{
    *count = def_redcnt;
    int precision = Parms.div_precision, truncation = Parms.truncation;
    bool ok = true;
    if (param_number(&par, count) && param_number(&par, &precision))
        param_number(&par, &truncation);
    if (precision < 0) {
        putch(BELL);
        ok = false;
    }
    if (*par != '\0' || !ok) {
        message(MSG_ROW, TEXT_COL, INVALID_PARAMETERS);
        return false;
    }
    Parms.div_precision = precision;
    Parms.truncation = truncation;
    return true;
}

// A failed reduction whose message redc has not left on the screen.
int reduction_answer(RedAnswer r)
{
    if (r == RED_FAILED)
        message(MSG_ROW, TEXT_COL, msg[0] ? msg : REDUCE_FAILED);
    return r;
}

// The cursor not at the top: "You selected a subexpression ! Are you sure ?" until y or n.
bool sure_of_subexpression()
{
    if (istop())
        return true;
    message(MSG_ROW, TEXT_COL, "You selected a subexpression ! Are you sure ?");
    for (;;) {
        int k = getkey();
        if (k == 'y')
            return true;
        if (k == 'n' || k == KEYCODE_EOF)
            return false;
    }
}

}  // namespace

int cmd_reduction(CmdCode code, const char *par)
{
    int count;
    if (!reduction_numbers(par, &count))
        return -1;
    switch (code) {
    case EC_CALL:
        {
            RedAnswer r = redc(count, RS_CALL);
            return r == RED_OK ? REQ_REDUCE : reduction_answer(r);
        }
    case EC_SAVEGRAPH:
        {
            if (!sure_of_subexpression()) {
                clrmsg(MSG_ROW, TEXT_COL);
                return -1;
            }
            Changes = 1;
            RedAnswer r = redc(count, RS_SAVEGRAPH);
            return r == RED_OK ? REQ_SAVEGRAPH : reduction_answer(r);
        }
    case EC_PRELOAD: return reduction_answer(redc(count, RS_PRELOAD));
    default: return reduction_answer(redc(count, RS_NORMAL));
    }
}

int cmd_special(const char *par)
{
    int count = 1;
    RedOptions options;
    for (int *x : {&count, &options.edition, &options.trace, &options.display, &options.ftrace})
        if (!param_number(&par, x))
            break;
    if (*par != '\0') {
        illegal(*par);
        return -1;
    }
    return reduction_answer(redc(count, RS_NORMAL, options));
}

int cmd_transl(const char *par)
{
    if (*par != '\0') {
        illegal(*par);
        return -1;
    }
    RedAnswer r = redc(-1, RS_TRANSL);
    if (r != RED_OK)
        return reduction_answer(r);
    vers_msg();
    return 0;
}
