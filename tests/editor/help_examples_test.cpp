// The help file against the built system: every command of the table and every predefined
// function has its section, and every example of a function section reduces, in batch mode
// (velmor -c), to the result the section states. Both texts are typed through the parser and
// saved as expression files first. Sections whose functions wait for their reduction rules are
// listed below; the test reports them and fails when one of them starts to hold, so that the
// list is shortened as the rules arrive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/files.h"
#include "support/shell_util.h"
#include "syntax/edit_fixture.h"
#include "syntax/words.h"

namespace {

// Sections whose examples need reduction rules that are not built yet. Every rule the help file
// shows is built now; a section goes on this list when its example is written before its rule.
const std::set<std::string> WAITING = {};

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

class HelpFile : public edfix::EditStacks {
protected:
    std::string dir = std::string(VELMOR_TEST_TMP) + "/help_examples";

    // The text typed into an empty expression and saved as dir/name.ed.
    bool save_typed(const std::string &text, const std::string &name)
    {
        emptystacks_and_hole();
        if (edfix::type(text.c_str()) != 1)
            return false;
        edfix::home();
        return saveexpr(&E, (dir + "/" + name + ".ed").c_str(), 1, FK_IO) >= 0;
    }
    void emptystacks_and_hole()
    {
        edfix::emptystacks();
        push(&E, 0x02001E03);
    }
};

TEST_F(HelpFile, HasTheHelpAndNewsSectionsAndOnePerCommandAndFunction)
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

TEST_F(HelpFile, EveryFunctionExampleReducesToTheStatedResult)
{
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/quiet.hlp") << "# 0\n";
    auto all = sections();
    std::set<std::string> now_holding;
    std::vector<std::string> waiting_failures;
    int n = 0;
    for (int f = 0; f < nfunct; ++f) {
        const std::string name = functions[f].name;
        bool holds = true;
        for (const Example &e : examples(all[name])) {
            std::string ex = "ex" + std::to_string(n), res = "res" + std::to_string(n);
            ++n;
            ASSERT_TRUE(save_typed(e.expression, ex)) << name << ": " << e.expression;
            ASSERT_TRUE(save_typed(e.result, res)) << name << ": " << e.result;
            std::string out = run_output("cd " + shell_quote(dir) + " && FHELPFILE=quiet.hlp " +
                                         shell_quote(VELMOR_BIN) + " -c " + ex + ".ed " + res +
                                         ".ed 2>&1");
            bool same = out.find("Expressions in " + ex + ".ed and " + res + ".ed are identical") !=
                        std::string::npos;
            if (!same && !WAITING.count(name))
                ADD_FAILURE() << name << ": " << e.expression << " is not " << e.result << "\n" << out;
            holds = holds && same;
        }
        if (WAITING.count(name) && holds)
            now_holding.insert(name);
        if (WAITING.count(name) && !holds)
            waiting_failures.push_back(name);
    }
    std::string report;
    for (const std::string &w : waiting_failures)
        report += " " + w;
    std::printf("sections waiting for their reduction rules:%s\n", report.c_str());
    for (const std::string &w : now_holding)
        ADD_FAILURE() << w << " holds now: take it off the waiting list";
}

}  // namespace
