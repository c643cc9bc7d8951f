// The interactive start in a real terminal (tmux, TERM=xterm): the version message on the
// drawn screen, the end by the stop key with status 0, and the news that a newer help file
// brings, recorded in the init file before the editor takes the screen.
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

// Polls the pane until it shows text; answers the last capture.
std::string wait_for_screen(const std::string &session, const std::string &text)
{
    std::string screen;
    for (int wait = 0; wait < 100; ++wait) {
        screen = capture_pane(session);
        if (screen.find(text) != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return screen;
}

// Starts velmor with args in a detached tmux session of 80x24; the pane stays after the run,
// showing "EXIT=<status>".
std::string start_in_tmux(const std::filesystem::path &dir, const std::string &env,
                          const std::string &args)
{
    std::string session = "velmor_" + test_name() + "_" + std::to_string(getpid());
    std::string command = "cd " + shell_quote(dir.string()) + " && TERM=xterm " + env + " " +
                          shell_quote(VELMOR_BIN) + " " + args + "; echo EXIT=$?; sleep 60";
    std::string start = "tmux new-session -d -s " + session + " -x 80 -y 24 " +
                        shell_quote(command);
    EXPECT_EQ(std::system(start.c_str()), 0);
    return session;
}

void kill_session(const std::string &session)
{
    std::system(("tmux kill-session -t " + session + " 2>/dev/null").c_str());
}

TEST(TerminalStart, StopKeyRightAfterStartEndsWithStatus0)
{
    auto dir = scratch_dir(test_name());
    write_file(dir / "quiet.hlp", "# 0\n");
    std::string session = start_in_tmux(dir, "FHELPFILE=quiet.hlp", "");
    std::string screen = wait_for_screen(session, "Message : QRM 2.3 Function- Version");
    EXPECT_NE(screen.find("Message : QRM 2.3 Function- Version"), std::string::npos) << screen;
    std::system(("tmux send-keys -t " + session + " C-z").c_str());
    screen = wait_for_screen(session, "EXIT=");
    kill_session(session);
    EXPECT_NE(screen.find("EXIT=0"), std::string::npos) << screen;
}

TEST(TerminalStart, NewsOfANewerHelpFileAreRecordedBeforeEditing)
{
    auto dir = scratch_dir(test_name());
    write_file(dir / "help.txt", "# 77\n^news\nsomething new\n");
    std::string session = start_in_tmux(dir, "FHELPFILE=help.txt", "");

    std::string init;
    for (int wait = 0; wait < 100 && init.find("key definitions :") == std::string::npos; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        init = read_file(dir / "red.init");
    }
    std::string screen = capture_pane(session);
    kill_session(session);

    EXPECT_NE(init.find("\nlast_date       77\nQRM 2.3 Function- Version\n"), std::string::npos)
        << "init file:\n" << init << "\nscreen:\n" << screen;
}

}  // namespace
