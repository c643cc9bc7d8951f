// The gallery of examples/: every text program NAME.vel run through the built velmor-run (with
// the options of NAME.args, if any) prints NAME.out; a result continued (NAME.continued.out)
// is NAME.out run again, and each example of the editor holds its text program's expression. Examples of what is not built yet are listed as pending: they must
// not give their expected output yet, so an example that starts to work is noticed and joins.
#include <gtest/gtest.h>

#include "control/velmor_process.h"
#include "editor/files.h"
#include "syntax/edit_fixture.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace velmor_test;

namespace {

namespace fs = std::filesystem;

// Examples whose language feature is not built yet, with what they wait for (none now).
const std::map<std::string, std::string> PENDING = {};

const fs::path EXAMPLES = fs::path(VELMOR_SOURCE_DIR) / "examples";

std::vector<std::string> words(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> list;
    for (std::string w; in >> w;)
        list.push_back(w);
    return list;
}

std::vector<std::string> example_names()
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(EXAMPLES))
        if (entry.path().extension() == ".vel")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Examples, EveryProgramPrintsItsExpectedOutput)
{
    auto dir = scratch_dir(test_name());
    std::vector<std::string> names = example_names();
    ASSERT_GE(names.size(), 9u);
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        fs::path base = EXAMPLES / name;
        ASSERT_TRUE(fs::exists(base.string() + ".out"));
        std::string expected = read_file(base.string() + ".out");
        std::vector<std::string> args;
        if (fs::exists(base.string() + ".args"))
            args = words(read_file(base.string() + ".args"));
        bool budget = std::find(args.begin(), args.end(), "-s") != args.end();
        args.push_back((base.string() + ".vel"));
        RunResult r = run_text(dir, args);
        if (PENDING.count(name)) {
            EXPECT_NE(r.out, expected)
                << name << " gives its expected output now: take it off the pending lists of "
                << "tests/control/examples_test.cpp and examples/README.md";
            continue;
        }
        EXPECT_EQ(r.status, budget ? 3 : 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, expected);
        fs::path continued = base.string() + ".continued.out";
        if (fs::exists(continued)) {
            r = run_text(dir, {}, expected);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, read_file(continued)) << "the partial result run again";
        }
    }
    for (const auto &[name, what] : PENDING)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// Every example of the editor, NAME.ed, holds the very expression its text program NAME.vel
// reads to.
class EditorExamples : public edfix::EditStacks {};

TEST_F(EditorExamples, MatchTheirTextPrograms)
{
    int found = 0;
    for (const auto &entry : fs::directory_iterator(EXAMPLES)) {
        if (entry.path().extension() != ".ed")
            continue;
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++found;
        std::string text = read_file(EXAMPLES / (name + ".vel"));
        std::replace(text.begin(), text.end(), '\n', ' ');
        load(text.c_str());
        std::string typed = edfix::whole();
        edfix::emptystacks();
        push(&E, EMPTY_EXPRESSION);
        EXPECT_EQ(cmdline_load(entry.path().c_str()) & 0xF, 0);
        EXPECT_EQ(edfix::whole(), typed);
    }
    EXPECT_EQ(found, 2);
}

}  // namespace
