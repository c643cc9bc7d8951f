// The interactive start in a real terminal (tmux, TERM=xterm): the terminal is loaded and the
// news that a newer help file brings are recorded in the init file before the editor takes the
// screen.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "control/velmor_process.h"

using namespace velmor_test;

namespace {

std::string shell_quote(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string capture_pane(const std::string &session)
{
    std::string command = "tmux capture-pane -p -t " + session + " 2>/dev/null";
    std::string text;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, pipe))
            text += buf;
        pclose(pipe);
    }
    return text;
}

TEST(TerminalStart, NewsOfANewerHelpFileAreRecordedBeforeEditing)
{
    auto dir = scratch_dir(test_name());
    write_file(dir / "help.txt", "# 77\n^news\nsomething new\n");
    std::string session = "velmor_" + test_name() + "_" + std::to_string(getpid());
    std::string command = "cd " + shell_quote(dir.string()) + " && TERM=xterm FHELPFILE=help.txt " +
                          shell_quote(VELMOR_BIN) + "; sleep 60";
    std::string start = "tmux new-session -d -s " + session + " -x 80 -y 24 " +
                        shell_quote(command);
    ASSERT_EQ(std::system(start.c_str()), 0);

    std::string init;
    for (int wait = 0; wait < 100 && init.find("key definitions :") == std::string::npos; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        init = read_file(dir / "red.init");
    }
    std::string screen = capture_pane(session);
    std::system(("tmux kill-session -t " + session + " 2>/dev/null").c_str());

    EXPECT_NE(init.find("\nlast_date       77\nQRM 2.3 Function- Version\n"), std::string::npos)
        << "init file:\n" << init << "\nscreen:\n" << screen;
}

}  // namespace
