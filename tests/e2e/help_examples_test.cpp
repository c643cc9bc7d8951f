// Every example of a function section of the help file, as its reader tries it: typed at the
// cursor of the built velmor in tmux and reduced with F1, then compared on the screen with the
// section's result typed the same way. One test per section, so that CTest runs them side by
// side.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "e2e/session_fixture.h"
#include "syntax/words.h"

namespace {

struct Example {
    std::string expression, result;
};

// The examples of every section: keyword -> its "Example:" lines with their "Result:" lines.
std::map<std::string, std::vector<Example>> help_examples()
{
    std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/doc/cvelmor.hlp");
    std::map<std::string, std::vector<Example>> out;
    const std::string ex = "  Example: ", res = "  Result:  ";
    std::string key;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '^')
            key = line.substr(1, line.find(' ') == std::string::npos ? std::string::npos : line.find(' ') - 1);
        else if (line.rfind(ex, 0) == 0)
            out[key].push_back({line.substr(ex.size()), ""});
        else if (line.rfind(res, 0) == 0 && !out[key].empty())
            out[key].back().result = line.substr(res.size());
    }
    return out;
}

std::vector<std::string> function_names()
{
    std::vector<std::string> names;
    for (int f = 0; f < nfunct; ++f)
        names.push_back(functions[f].name);
    return names;
}

class HelpExample : public testing::TestWithParam<std::string> {};

TEST_P(HelpExample, TypedAndReducedShowsTheStatedResult)
{
    std::vector<Example> examples = help_examples()[GetParam()];
    ASSERT_FALSE(examples.empty()) << "no example for " << GetParam();
    e2e::EditorSession ed;
    for (const Example &e : examples) {
        SCOPED_TRACE(e.expression);
        ed.enter(e.expression);
        ed.key("F1");
        ASSERT_TRUE(ed.shows(0, "Performed")) << ed.screen();
        std::string reduced = ed.expression();
        ed.key("F3");
        ASSERT_TRUE(ed.wait_row(0, "Message :")) << ed.screen();
        ed.enter(e.result);
        EXPECT_EQ(reduced, ed.expression()) << "the result typed: " << e.result;
    }
}

INSTANTIATE_TEST_SUITE_P(Functions, HelpExample, testing::ValuesIn(function_names()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

}  // namespace
