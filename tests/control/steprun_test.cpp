// velmor-run -T: every step K it prints is what velmor-run -s K prints, for every example of
// examples/; the steps run from 0 without a gap, the last is the result (or the budget's
// partial result, with its exit status).
#include <gtest/gtest.h>

#include "control/velmor_process.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace velmor_test;

namespace {

namespace fs = std::filesystem;

// The examples are taken from the source tree, so a new .vel file there is tested without a change
// here. Each is run once with -T, once plainly, and once more for every step with -s, and the
// listings must agree.
const fs::path EXAMPLES = fs::path(VELMOR_SOURCE_DIR) / "examples";

struct Step {
    int number;
    std::string listing;
};

// The blocks "step K" and the listing after it.
std::vector<Step> steps_of(const std::string &out)
{
    // A line starting with "step " opens a block and later lines join its listing, each with its
    // newline, so a listing can be compared with a run's whole output. Lines before the first
    // block are dropped.
    std::vector<Step> steps;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("step ", 0) == 0)
            steps.push_back({std::stoi(line.substr(5)), ""});
        else if (!steps.empty())
            steps.back().listing += line + "\n";
    }
    return steps;
}

// An example may have a .args file beside it; its words are split at white space, without quoting,
// and no file means no arguments.
std::vector<std::string> args_of(const fs::path &base)
{
    std::vector<std::string> args;
    std::istringstream in(fs::exists(base.string() + ".args") ? read_file(base.string() + ".args") : "");
    for (std::string w; in >> w;)
        args.push_back(w);
    return args;
}

TEST(StepRun, EveryStepOfEveryExampleIsTheRunWithThatBudget)
{
    auto dir = scratch_dir(test_name());
    int examples = 0;
    for (const auto &entry : fs::directory_iterator(EXAMPLES)) {
        if (entry.path().extension() != ".vel")
            continue;
        ++examples;
        fs::path base = EXAMPLES / entry.path().stem();
        SCOPED_TRACE(base.filename().string());
        std::vector<std::string> args = args_of(base);
        std::vector<std::string> traced = args;
        traced.insert(traced.begin(), "-T");
        traced.push_back(entry.path().string());
        RunResult all = run_text(dir, traced);
        // The plain run gets the program on standard input instead of by path.
        RunResult plain = run_text(dir, {args.begin(), args.end()}, read_file(entry.path()));
        EXPECT_EQ(all.status, plain.status) << all.err;
        EXPECT_EQ(all.err, "");
        std::vector<Step> steps = steps_of(all.out);
        // Stops the test here, before back() could be called on an empty vector.
        ASSERT_GE(steps.size(), 2u);
        EXPECT_EQ(steps.back().listing, plain.out);
        for (size_t k = 0; k < steps.size(); ++k) {
            ASSERT_EQ(steps[k].number, int(k));
            // Step 0 is the unreduced program and has no budget run to compare with.
            if (k == 0)
                continue;
            std::vector<std::string> budget = args;
            budget.insert(budget.end(), {"-s", std::to_string(k), entry.path().string()});
            EXPECT_EQ(steps[k].listing, run_text(dir, budget).out) << "step " << k;
        }
    }
    // Guards against a wrong or empty directory, where the loop would check nothing and pass.
    EXPECT_GE(examples, 9);
}

TEST(StepRun, TheBudgetEndsTheStepsWithItsStatus)
{
    auto dir = scratch_dir(test_name());
    // A budget of 2 gives three blocks, 0 to 2, and status 3. The right operand is reduced first,
    // 3 + 4 to 7. Without a budget a fourth block holds 21.
    RunResult r = run_text(dir, {"-T", "-s", "2", "-e", "( ( 1 + 2 ) * ( 3 + 4 ) )"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "step 0\n( ( 1 + 2 ) * ( 3 + 4 ) )\nstep 1\n( ( 1 + 2 ) * 7 )\nstep 2\n( 3 * 7 )\n");
    r = run_text(dir, {"-T", "-e", "( ( 1 + 2 ) * ( 3 + 4 ) )"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(steps_of(r.out).size(), 4u);
    EXPECT_EQ(steps_of(r.out).back().listing, "21\n");
    // -T together with -p is refused with status 2 before anything is printed.
    r = run_text(dir, {"-T", "-p", "Inc.pre", "-e", "sub [ x ] in ( x + 1 )"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
}

}  // namespace
