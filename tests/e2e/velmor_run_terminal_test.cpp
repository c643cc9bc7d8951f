// velmor-run on a real terminal: the result is the only output, no screen is drawn and the
// terminal keeps its settings (never switched to raw mode).
#include <gtest/gtest.h>

#include "support/tmux.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

TEST(VelmorRunTerminal, PrintsTheResultAndLeavesTheTerminalAlone)
{
    e2e::Options opt;
    opt.args = "-e " + shell_quote("def F [ N ] = if ( N le 1 ) then 1 else ( N * F [ ( N - 1 ) ] ) "
                                   "in F [ 20 ]");
    opt.env = "stty -a > stty.before;";
    e2e::Session s(opt, VELMOR_RUN_BIN);
    ASSERT_TRUE(s.wait_end()) << s.screen();
    EXPECT_EQ(s.status(), "0");
    EXPECT_EQ(s.row(0), "2432902008176640000");
    EXPECT_EQ(s.row(1), "");
    EXPECT_EQ(s.screen().find("Message :"), std::string::npos) << s.screen();
    std::string before = read_file(s.dir() + "/stty.before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(read_file(s.dir() + "/stty"), before);
}

// Without a step budget only the interrupt key stops an endless program: its message on
// standard error and the status of a reduction that did not end.
TEST(VelmorRunTerminal, TheInterruptKeyStopsAProgramWithoutABudget)
{
    e2e::Options opt;
    opt.args = "-e " + shell_quote("def L [ N ] = L [ N ] in L [ 1 ]");
    e2e::Session s(opt, VELMOR_RUN_BIN);
    std::this_thread::sleep_for(std::chrono::seconds(1));   // well past the init file's redcount
    ASSERT_EQ(s.status(), "") << "still reducing: " << s.screen();
    s.key("C-c");
    ASSERT_TRUE(s.wait_end()) << s.screen();
    EXPECT_EQ(s.status(), "3");
    EXPECT_EQ(s.row(0), "^C-e:1:1: reduction process interrupted") << s.screen();
}

}  // namespace
