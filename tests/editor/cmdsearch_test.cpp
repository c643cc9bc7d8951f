// The abbreviation rule of the command table: the lower-case part of a name must be typed, the
// upper-case tail may be typed in part or left out, and the first row that matches wins.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "editor/commands.h"

namespace {

// The row name a word selects, or "-" when none does; rest is what follows the word.
std::string selected(const char *line, std::string *rest = nullptr)
{
    const char *p = line;
    int row = cmdsearch(&p, cmdtb, CMDTB_ROWS);
    if (rest)
        *rest = p;
    if (row < 0) {
        EXPECT_EQ(p, line) << "no match leaves the text alone";
        return "-";
    }
    return cmdtb[row].name;
}

TEST(CmdSearch, AbbreviationsSelectTheFirstMatchingRow)
{
    const struct {
        const char *word;
        const char *row;
    } cases[] = {
        {"r", "rEDUCE"},        {"red", "rEDUCE"},         {"REDUCE", "rEDUCE"},
        {"rea", "reaD"},        {"redcn", "redcnT"},       {"res", "reSIZE"},
        {"m", "mULTPRECISION"}, {"ms", "mSTACKSIZE"},      {"mult_p", "mULT_PRECISION"},
        {"exi", "-"},           {"exit", "exit"},          {"exitg", "exitgRAPH"},
        {"beta_c", "beTA_COUNT"}, {"betac", "beTACOUNT"},  {"beta_count_o", "beTA_COUNT_ONLY"},
        {"parms", "parMS"},     {"finde", "findeXPRESSION"}, {"find", "finD"},
        {"findx", "-"},         {"he", "-"},               {"hel", "helP"},
        {"p", "-"},             {"pp", "pp"},              {"ppx", "-"},
        {"vert", "-"},          {"vert1", "vert1"},        {"verti", "vertiCAL"},
        {"cal", "calL"},        {"callr", "calLRED"},      {"gohome", "gohome"},
        {"12", "-"},            {"", "-"},                 {"   ", "-"},
        {"step", "stepPER"},    {"ste", "-"},              {"stepper", "stepPER"},
        {"undo", "undo"},       {"un", "unLOAD"},          {"redo", "redo"},
        {"show", "showKEYS"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(selected(c.word), c.row) << "\"" << c.word << "\"";
}

TEST(CmdSearch, TheWordAndTheBlanksAfterItAreConsumed)
{
    std::string rest;
    EXPECT_EQ(selected("  parms   5 6", &rest), "parMS");
    EXPECT_EQ(rest, "5 6");
    EXPECT_EQ(selected("cmd echo a;b", &rest), "cmD");
    EXPECT_EQ(rest, "echo a;b");
}

// Every row typed in full, in any case, reaches a row of its own code: no earlier row hides it.
TEST(CmdSearch, EveryFullNameReachesItsCommand)
{
    for (const CmdRow &row : cmdtb) {
        std::string full = row.name, upper;
        for (char &c : full)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char c : full)
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string &typed : {full, upper}) {
            const char *p = typed.c_str();
            int found = cmdsearch(&p, cmdtb, CMDTB_ROWS);
            ASSERT_GE(found, 0) << typed;
            EXPECT_EQ(cmdtb[found].code, row.code) << typed << " reaches " << cmdtb[found].name;
        }
    }
}

}  // namespace
