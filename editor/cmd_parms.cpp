// The parameter commands: the numbers of the reduction unit (step count, precisions, sizes,
// base), the number format, the on/off switches of reduction and translation, the cursor mode,
// and the listings of the parameters and of the last run's times.
// A number the setter cannot use rings the bell and leaves the value as it was.
#include "editor/editstate.h"
#include "terminal/session.h"
#include "editor/commands.h"
#include "editor/keyloop.h"
#include "editor/params.h"
#include "terminal/terminal.h"
#include "terminal/pager.h"
#include "transl/transl.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr int BASE_MIN = 10, BASE_MAX = 65535;

// One numeric setter: the field it sets, the lowest value it takes, its report, and whether a
// refusal rings the bell (the sizes only show their value).
struct NumberSetter {
    CmdCode code;
    int ParmRecord::*field;
    int lowest;
    int highest;
    bool bell;
    bool changes;                       // the new value counts as a change of the expression
    bool memory;                        // a memory size: the unit is laid out anew before its next use
    const char *report;
};

constexpr int ANY = -2147483647 - 1, MOST = 2147483647;

constexpr NumberSetter settertb[] = {
    {EC_DIVPRECISION, &ParmRecord::div_precision, 0, MOST, true, false, false, "precision = %d"},
    {EC_MULTPRECISION, &ParmRecord::mult_precision, -1, MOST, true, false, false, "mult_precision = %d"},
    {EC_TRUNCATION, &ParmRecord::truncation, ANY, MOST, true, true, false, "truncation = %d"},
    {EC_PAGESIZE, &ParmRecord::pagesize, ANY, MOST, true, false, false, "pagesize = %d"},
    {EC_HEAPDES, &ParmRecord::heapdes, ANY, MOST, false, false, true, "heapdes = %d"},
    {EC_HEAPSIZE, &ParmRecord::heapsize, ANY, MOST, false, false, true, "heapsize = %d"},
    {EC_QSTACKSIZE, &ParmRecord::qstacksize, ANY, MOST, false, false, true, "qstacksize = %d"},
    {EC_MSTACKSIZE, &ParmRecord::mstacksize, ANY, MOST, false, false, true, "mstacksize = %d"},
    {EC_ISTACKSIZE, &ParmRecord::istacksize, ANY, MOST, false, false, true, "istacksize = %d"},
    {EC_BASE, &ParmRecord::base, BASE_MIN, BASE_MAX, true, true, false, "base = %d"},
};

// A number within [lowest, highest] into value; else the bell when asked, value unchanged.
void set_number(const char *par, int *value, int lowest, int highest, bool bell)
{
    int n;
    if (param_number(&par, &n) && *par == '\0' && n >= lowest && n <= highest)
        *value = n;
    else if (bell)
        putch(BELL);
}

// An on/off switch: set when the text says on or off, then report its state.
void switch_flag(int *flag, const char *par, const char *report, bool changes)
{
    int v = on_off_value(par);
    if (v >= 0) {
        *flag = v;
        if (changes)
            Changes = 1;
    }
    show_message(report, on_off(*flag));
}

void set_debug_bit(int32_t bit, bool on)
{
    Parms.debug_info = on ? (Parms.debug_info | bit) : (Parms.debug_info & ~bit);
    show_number("debug_info = %d", Parms.debug_info);
}

// Lists with print a page at a time on a cleared screen, waits for a key and redraws.
int listing(void (*print)())
{
    if (page_text(captured(print)))
        wait_and_redraw();
    else
        clear_and_redraw();
    return 1;
}

void editor_parameters() { editparms(stdout); }

// What a changed value of s means: a change of the expression, or memory laid out anew.
void note_change(const NumberSetter &s, int before)
{
    if (Parms.*s.field == before)
        return;
    if (s.changes)
        Changes = 1;
    if (s.memory) {
        // The unit's last result goes with its old memory, so the expression is sent again.
        initialize = 1;
        Changes = 1;
    }
}

// Reads the init file again; its values count as if each had been set by hand.
void reread_init_file()
{
    ParmRecord before = Parms;
    initparms(&Parms, 1, initfile, 1);
    for (const NumberSetter &s : settertb)
        note_change(s, before.*s.field);
    if (Parms.memceiling != before.memceiling) {
        initialize = 1;
        Changes = 1;
    }
}

}  // namespace

int cmd_parameter(CmdCode code, const char *par)
{
    for (const NumberSetter &s : settertb) {
        if (s.code != code)
            continue;
        int before = Parms.*s.field;
        set_number(par, &(Parms.*s.field), s.lowest, s.highest, s.bell);
        note_change(s, before);
        show_number(s.report, Parms.*s.field);
        return 0;
    }
    switch (code) {
    case EC_REDCNT:
        set_number(par, &def_redcnt, ANY, MOST, true);
        Parms.redcount = def_redcnt;
        show_number("redcnt = %d", def_redcnt);
        return 0;
    case EC_FIXFORMAT:
    case EC_VARFORMAT:
        Parms.formated = code == EC_FIXFORMAT ? 1 : 0;
        Changes = 1;
        message(MSG_ROW, TEXT_COL,
                Parms.formated ? "scalar format = fixformat" : "scalar format = varformat");
        return 0;
    case EC_BETACOUNT:
        switch_flag(&Parms.beta_count, par, "beta_count = %s", true);
        return 0;
    case EC_DOUBLE:
        switch_flag(&doub_def, par, "double definition allowed = %s", true);
        return 0;
    case EC_IAMODE:
        switch_flag(&interact_in_subexpr, par, "iamode is %s", false);
        return 0;
    case EC_SET_STOP: set_debug_bit(DEBUG_STOP_AT_STOP, true); return 0;
    case EC_CLR_STOP: set_debug_bit(DEBUG_STOP_AT_STOP, false); return 0;
    case EC_SET_ERROR: set_debug_bit(DEBUG_STOP_AT_IRREDUCIBLE, true); return 0;
    case EC_CLR_ERROR: set_debug_bit(DEBUG_STOP_AT_IRREDUCIBLE, false); return 0;
    case EC_CURMODE:
        {
            char word[8];
            bool off = param_word(&par, word, sizeof word - 1) > 0 && std::string_view(word) == "off";
            XUDI_up = XUDI_down = off ? 0 : XUDI_LINE;
            message(MSG_ROW, TEXT_COL,
                    off ? "Cursormode is expressionoriented" : "Cursormode is lineoriented");
            return 0;
        }
    case EC_INITPARMS:
        reread_init_file();
        return 0;
    case EC_EDITPARMS: return listing(editor_parameters);
    case EC_REDPARMS: return listing(redparms);
    case EC_TIME: return listing(proc_time);
    default: return -1;
    }
}
