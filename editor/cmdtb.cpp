// The command table and its abbreviation search. A name's lower-case part (letters, digits,
// the underscore) must be typed; its upper-case tail may be typed in part or left out. The
// table is searched in its own order, which is not quite alphabetical: the first match wins.
#include "editor/commands.h"

#include <cctype>

// Turns the first word of a command line into a row of this table, whose code the caller then
// reads. cmdsearch isolates the word and tries the rows from the top, names decides whether the
// word fits one row, and the text after the word is handed back as the command's parameters. Row
// order therefore settles shared abbreviations: "app" fits both appLY and appEND and yields appLY,
// while "appe" reaches appEND. CMDTB_ROWS must equal the number of rows, since a larger value
// leaves rows with a null name that the search would read.
const CmdRow cmdtb[CMDTB_ROWS] = {
    {"abb_def", EC_DDECL},
    {"abb_idef", EC_DTDECL},
    {"appLY", EC_APPLY},
    {"appEND", EC_APPEND},
    {"archive_expr", EC_NOT_IMPLEMENTED},
    {"arITY", EC_ARITY},
    {"baSE", EC_BASE},
    {"beTACOUNT", EC_BETACOUNT},
    {"beTA_COUNT", EC_BETACOUNT},
    {"beTA_COUNT_ONLY", EC_BETACOUNT},
    {"calL", EC_CALL},
    {"calLRED", EC_CALL},
    {"cat", EC_CAT},
    {"clearprogram", EC_NOT_IMPLEMENTED},
    {"clr_error", EC_CLR_ERROR},
    {"clr_stop", EC_CLR_STOP},
    {"cmD", EC_CMD},
    {"coMP", EC_COMP},
    {"cuRMODE", EC_CURMODE},
    {"ddECL", EC_DDECL},
    {"deFKEYS", EC_DEFKEYS},
    {"dfCT", EC_DFCT},
    {"dgOAL", EC_DGOAL},
    {"diVPRECISION", EC_DIVPRECISION},
    {"diV_PRECISION", EC_DIVPRECISION},
    {"dmODE", EC_DMODE},
    {"doC", EC_DOC},
    {"doUBLE", EC_DOUBLE},
    {"dtDECL", EC_DTDECL},
    {"edITPARMS", EC_EDITPARMS},
    {"ed_load", EC_NOT_IMPLEMENTED},
    {"ed_save", EC_NOT_IMPLEMENTED},
    {"envIRONMENT", EC_ENVIRONMENT},
    {"exit", EC_EXIT},
    {"exitgRAPH", EC_EXITGRAPH},
    {"ext", EC_EXT},
    {"finD", EC_FIND},
    {"findeXPRESSION", EC_FINDEXPRESSION},
    {"fixFORMAT", EC_FIXFORMAT},
    {"font", EC_NOT_IMPLEMENTED},
    {"fuNCTION", EC_FUNCTION},
    {"gET", EC_GET},
    {"heapdES", EC_HEAPDES},
    {"heapsIZE", EC_HEAPSIZE},
    {"helP", EC_HELP},
    {"iamODE", EC_IAMODE},
    {"initfILE", EC_INITFILE},
    {"initpARMS", EC_INITPARMS},
    {"isTACKSIZE", EC_ISTACKSIZE},
    {"gohome", EC_NOT_IMPLEMENTED},
    {"loAD", EC_LOAD},
    {"liB", EC_LIB},
    {"mULTPRECISION", EC_MULTPRECISION},
    {"mULT_PRECISION", EC_MULTPRECISION},
    {"mSTACKSIZE", EC_MSTACKSIZE},
    {"my_input", EC_NOT_IMPLEMENTED},
    {"my_keymodes", EC_NOT_IMPLEMENTED},
    {"my_special", EC_NOT_IMPLEMENTED},
    {"my_stack", EC_NOT_IMPLEMENTED},
    {"newS", EC_NOT_IMPLEMENTED},
    {"nexT", EC_NEXT},
    {"pagESIZE", EC_PAGESIZE},
    {"paper", EC_PAPER},
    {"parMS", EC_HEAPDES},
    {"posITION", EC_NOT_IMPLEMENTED},
    {"pp", EC_PP},
    {"precISION", EC_DIVPRECISION},
    {"prelOAD", EC_PRELOAD},
    {"prepROCESS", EC_PREPROCESS},
    {"priNT", EC_PRINT},
    {"proTOCOLL", EC_PROTOCOLL},
    {"quitgRAPH", EC_EXITGRAPH},
    {"qsTACKSIZE", EC_QSTACKSIZE},
    {"reaD", EC_READ},
    {"redcmD", EC_NOT_IMPLEMENTED},
    {"redcnT", EC_REDCNT},
    {"redpARMS", EC_REDPARMS},
    {"rEDUCE", EC_REDUCE},
    {"refRESH", EC_REFRESH},
    {"rePLACE", EC_REPLACE},
    {"reSIZE", EC_NOT_IMPLEMENTED},
    {"save", EC_SAVE},
    {"savegRAPH", EC_SAVEGRAPH},
    {"savepARMS", EC_SAVEPARMS},
    {"scrEENSWITCH", EC_SCREENSWITCH},
    {"set_error", EC_SET_ERROR},
    {"set_stop", EC_SET_STOP},
    {"set_curpos", EC_NOT_IMPLEMENTED},
    {"setupload", EC_NOT_IMPLEMENTED},
    {"setupsave", EC_NOT_IMPLEMENTED},
    {"shELL", EC_SHELL},
    {"showKEYS", EC_SHOWKEYS},
    {"siZE", EC_SIZE},
    {"smALL", EC_SMALL},
    {"spECIAL", EC_SPECIAL},
    {"stack", EC_STACK},
    {"stoRE", EC_STORE},
    {"suBST", EC_NOT_IMPLEMENTED},
    {"swITCH", EC_SWITCH},
    {"tiME", EC_TIME},
    {"traNSL", EC_TRANSL},
    {"truNCATION", EC_TRUNCATION},
    {"unLOAD", EC_NOT_IMPLEMENTED},
    {"usER", EC_NOT_IMPLEMENTED},
    {"vaRFORMAT", EC_VARFORMAT},
    {"versION", EC_VERSION},
    {"vertiCAL", EC_VERTICAL},
    {"vert1", EC_VERT1},
    {"vert2", EC_VERT2},
    {"wIDTH", EC_WIDTH},
    {"undo", EC_UNDO},
    {"redo", EC_REDO},
    {"stepPER", EC_STEPPER},
};

namespace {

// Only a blank or the end of the text closes a word, so a tab counts as part of it.
bool ends_word(char c) { return c == '\0' || c == ' '; }
// The cast keeps characters above 127 from reaching the ctype functions as negative values, which
// they don't accept.
bool isupperch(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The word at w names the row: both end together, or the word ends inside the optional tail.
bool names(const char *w, const char *name)
{
    int i = 0;
    // Stopping at the end of the name as well keeps the index inside it when the typed word is
    // longer.
    while (!ends_word(w[i]) && name[i] && lower(w[i]) == lower(name[i]))
        ++i;
    // Typed characters are left over, by mismatch or extra length: "exitg" fails on "exit" here
    // and goes on to match exitgRAPH.
    if (!ends_word(w[i]))
        return false;
    // The last test serves tails containing an underscore, which is not upper case: "mult" stops
    // before the '_' of mULT_PRECISION and is accepted because the 'T' before it is a capital.
    return name[i] == '\0' || isupperch(name[i]) || (i > 0 && isupperch(name[i - 1]));
}

}  // namespace

int cmdsearch(const char **text, const CmdRow *table, int rows)
{
    // The scan moves a copy, so *text stays as it was on both paths that return -1.
    const char *w = *text;
    while (*w == ' ')
        ++w;
    // An empty word would otherwise match a row whose name begins with a capital.
    if (ends_word(*w))
        return -1;
    for (int row = 0; row < rows; ++row) {
        if (!names(w, table[row].name))
            continue;
        while (!ends_word(*w))
            ++w;
        // With these blanks gone, a command can test for missing parameters by looking for the
        // terminating null alone; "callr 50" leaves "50".
        while (*w == ' ')
            ++w;
        *text = w;
        return row;
    }
    return -1;
}
