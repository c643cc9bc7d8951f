// The help file against the built system: every command of the table and every predefined
// function has its section with an example (tests/e2e/help_examples_test.cpp types and reduces
// each one in the editor), and every line fits an 80-column screen.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "syntax/words.h"

namespace {

struct Example {
    std::string expression, result;
};

// The sections of the help file: keyword -> text (circumflex escapes are not needed here).
std::map<std::string, std::string> sections()
{
    std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/doc/cvelmor.hlp");
    std::map<std::string, std::string> out;
    std::string line, key;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '^') {
            key = line.substr(1, line.find(' ') == std::string::npos ? std::string::npos : line.find(' ') - 1);
            out[key];
        } else if (!key.empty()) {
            out[key] += line + "\n";
        }
    }
    return out;
}

std::vector<Example> examples(const std::string &text)
{
    std::vector<Example> out;
    std::istringstream in(text);
    const std::string ex = "  Example: ", res = "  Result:  ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(ex, 0) == 0)
            out.push_back({line.substr(ex.size()), ""});
        else if (line.rfind(res, 0) == 0 && !out.empty())
            out.back().result = line.substr(res.size());
    }
    return out;
}

std::string lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(HelpFile, HasTheHelpAndNewsSectionsAndOnePerCommandAndFunction)
{
    auto all = sections();
    EXPECT_TRUE(all.count("help") && all.count("news"));
    std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/doc/cvelmor.hlp");
    std::string stamp;
    std::getline(in, stamp);
    EXPECT_EQ(stamp.rfind("# ", 0), 0u) << stamp;
    for (const CmdRow &row : cmdtb)
        EXPECT_TRUE(all.count(lower(row.name))) << "no section for the command " << row.name;
    for (int f = 0; f < nfunct; ++f) {
        EXPECT_TRUE(all.count(functions[f].name)) << "no section for the function " << functions[f].name;
        EXPECT_FALSE(examples(all[functions[f].name]).empty()) << "no example for " << functions[f].name;
    }
}

// The help viewer shows a line as it stands: a line wider than 79 columns would break on an
// 80-column terminal, mid-word.
TEST(HelpFile, EveryLineFitsAnEightyColumnScreen)
{
    std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/doc/cvelmor.hlp");
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        EXPECT_LE(line.size(), 79u) << "line " << number << ": " << line;
    }
    EXPECT_GT(number, 0);
}

}  // namespace
