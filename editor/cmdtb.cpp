// The command table and its abbreviation search. A name's lower-case part (letters, digits,
// the underscore) must be typed; its upper-case tail may be typed in part or left out. The
// table is searched in its own order, which is not quite alphabetical: the first match wins.
#include "editor/commands.h"

#include <cctype>

const CmdRow cmdtb[CMDTB_ROWS] = {
    {"abb_def", CMD_DDECL},
    {"abb_idef", CMD_DTDECL},
    {"appLY", CMD_APPLY},
    {"appEND", CMD_APPEND},
    {"archive_expr", CMD_NOT_IMPLEMENTED},
    {"arITY", CMD_ARITY},
    {"baSE", CMD_BASE},
    {"beTACOUNT", CMD_BETACOUNT},
    {"beTA_COUNT", CMD_BETACOUNT},
    {"beTA_COUNT_ONLY", CMD_BETACOUNT},
    {"calL", CMD_CALL},
    {"calLRED", CMD_CALL},
    {"cat", CMD_CAT},
    {"clearprogram", CMD_NOT_IMPLEMENTED},
    {"clr_error", CMD_CLR_ERROR},
    {"clr_stop", CMD_CLR_STOP},
    {"cmD", CMD_CMD},
    {"coMP", CMD_COMP},
    {"cuRMODE", CMD_CURMODE},
    {"ddECL", CMD_DDECL},
    {"deFKEYS", CMD_DEFKEYS},
    {"dfCT", CMD_DFCT},
    {"dgOAL", CMD_DGOAL},
    {"diVPRECISION", CMD_DIVPRECISION},
    {"diV_PRECISION", CMD_DIVPRECISION},
    {"dmODE", CMD_DMODE},
    {"doC", CMD_DOC},
    {"doUBLE", CMD_DOUBLE},
    {"dtDECL", CMD_DTDECL},
    {"edITPARMS", CMD_EDITPARMS},
    {"ed_load", CMD_NOT_IMPLEMENTED},
    {"ed_save", CMD_NOT_IMPLEMENTED},
    {"envIRONMENT", CMD_ENVIRONMENT},
    {"exit", CMD_EXIT},
    {"exitgRAPH", CMD_EXITGRAPH},
    {"ext", CMD_EXT},
    {"finD", CMD_FIND},
    {"findeXPRESSION", CMD_FINDEXPRESSION},
    {"fixFORMAT", CMD_FIXFORMAT},
    {"font", CMD_NOT_IMPLEMENTED},
    {"fuNCTION", CMD_FUNCTION},
    {"gET", CMD_GET},
    {"heapdES", CMD_HEAPDES},
    {"heapsIZE", CMD_HEAPSIZE},
    {"helP", CMD_HELP},
    {"iamODE", CMD_IAMODE},
    {"initfILE", CMD_INITFILE},
    {"initpARMS", CMD_INITPARMS},
    {"isTACKSIZE", CMD_ISTACKSIZE},
    {"gohome", CMD_NOT_IMPLEMENTED},
    {"loAD", CMD_LOAD},
    {"liB", CMD_LIB},
    {"mULTPRECISION", CMD_MULTPRECISION},
    {"mULT_PRECISION", CMD_MULTPRECISION},
    {"mSTACKSIZE", CMD_MSTACKSIZE},
    {"my_input", CMD_NOT_IMPLEMENTED},
    {"my_keymodes", CMD_NOT_IMPLEMENTED},
    {"my_special", CMD_NOT_IMPLEMENTED},
    {"my_stack", CMD_NOT_IMPLEMENTED},
    {"newS", CMD_NOT_IMPLEMENTED},
    {"nexT", CMD_NEXT},
    {"pagESIZE", CMD_PAGESIZE},
    {"paper", CMD_PAPER},
    {"parMS", CMD_HEAPDES},
    {"posITION", CMD_NOT_IMPLEMENTED},
    {"pp", CMD_PP},
    {"precISION", CMD_DIVPRECISION},
    {"prelOAD", CMD_PRELOAD},
    {"prepROCESS", CMD_PREPROCESS},
    {"priNT", CMD_PRINT},
    {"proTOCOLL", CMD_PROTOCOLL},
    {"quitgRAPH", CMD_EXITGRAPH},
    {"qsTACKSIZE", CMD_QSTACKSIZE},
    {"reaD", CMD_READ},
    {"redcmD", CMD_NOT_IMPLEMENTED},
    {"redcnT", CMD_REDCNT},
    {"redpARMS", CMD_REDPARMS},
    {"rEDUCE", CMD_REDUCE},
    {"refRESH", CMD_REFRESH},
    {"rePLACE", CMD_REPLACE},
    {"reSIZE", CMD_NOT_IMPLEMENTED},
    {"save", CMD_SAVE},
    {"savegRAPH", CMD_SAVEGRAPH},
    {"savepARMS", CMD_SAVEPARMS},
    {"scrEENSWITCH", CMD_SCREENSWITCH},
    {"set_error", CMD_SET_ERROR},
    {"set_stop", CMD_SET_STOP},
    {"set_curpos", CMD_NOT_IMPLEMENTED},
    {"setupload", CMD_NOT_IMPLEMENTED},
    {"setupsave", CMD_NOT_IMPLEMENTED},
    {"shELL", CMD_SHELL},
    {"showKEYS", CMD_NOT_IMPLEMENTED},
    {"siZE", CMD_SIZE},
    {"smALL", CMD_SMALL},
    {"spECIAL", CMD_SPECIAL},
    {"stack", CMD_STACK},
    {"stoRE", CMD_STORE},
    {"suBST", CMD_NOT_IMPLEMENTED},
    {"swITCH", CMD_SWITCH},
    {"tiME", CMD_TIME},
    {"traNSL", CMD_TRANSL},
    {"truNCATION", CMD_TRUNCATION},
    {"unLOAD", CMD_NOT_IMPLEMENTED},
    {"usER", CMD_NOT_IMPLEMENTED},
    {"vaRFORMAT", CMD_VARFORMAT},
    {"versION", CMD_VERSION},
    {"vertiCAL", CMD_VERTICAL},
    {"vert1", CMD_VERT1},
    {"vert2", CMD_VERT2},
    {"wIDTH", CMD_WIDTH},
};

namespace {

bool ends_word(char c) { return c == '\0' || c == ' '; }
bool isupperch(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The word at w names the row: both end together, or the word ends inside the optional tail.
bool names(const char *w, const char *name)
{
    int i = 0;
    while (!ends_word(w[i]) && name[i] && lower(w[i]) == lower(name[i]))
        ++i;
    if (!ends_word(w[i]))
        return false;
    return name[i] == '\0' || isupperch(name[i]) || (i > 0 && isupperch(name[i - 1]));
}

}  // namespace

int cmdsearch(const char **text, const CmdRow *table, int rows)
{
    const char *w = *text;
    while (*w == ' ')
        ++w;
    if (ends_word(*w))
        return -1;
    for (int row = 0; row < rows; ++row) {
        if (!names(w, table[row].name))
            continue;
        while (!ends_word(*w))
            ++w;
        while (*w == ' ')
            ++w;
        *text = w;
        return row;
    }
    return -1;
}
