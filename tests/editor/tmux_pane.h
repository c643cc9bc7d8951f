// Test support: a program run in a real terminal, a detached tmux session on a private server
// socket, driven by send-keys and read back by capture-pane. Every pane gets its own socket
// and scratch directory, so tests can run in parallel.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell_util.h"

struct TmuxPane {
    std::string socket;     // private tmux server
    std::string dir;        // scratch directory of the test
};

// A scratch directory for one test, named after the test and the process.
inline std::string test_dir(const std::string &area)
{
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::filesystem::path dir = std::filesystem::path(VELMOR_TEST_TMP) / area /
                                (name + "." + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Starts command under sh in a new pane of columns x lines; the shell stays afterwards for a
// while so that the pane can still be read.
inline TmuxPane start_pane(const std::string &dir, const std::string &command, int columns = 80,
                           int lines = 24)
{
    static int panes_started = 0;   // a fresh server for every pane: a killed one may linger
    TmuxPane pane{"velmor-" + std::to_string(++panes_started) + "-" +
                      std::filesystem::path(dir).filename().string(),
                  dir};
    std::string script = command + "; sleep 30";
    std::string cmd = "unset TMUX; tmux -L " + shell_quote(pane.socket) +
                      " -f /dev/null new-session -d -s probe -x " + std::to_string(columns) +
                      " -y " + std::to_string(lines) + " " +
                      shell_quote("cd " + shell_quote(dir) + " && " + script);
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return pane;
}

inline void tmux(const TmuxPane &pane, const std::string &args)
{
    std::string cmd = "tmux -L " + shell_quote(pane.socket) + " " + args;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Sends tmux key names (F1, Up, C-c, ...) or literal text, each a separate send-keys.
inline void send_keys(const TmuxPane &pane, const std::vector<std::string> &keys)
{
    for (const std::string &k : keys)
        tmux(pane, "send-keys -t probe " + shell_quote(k));
}

inline void send_text(const TmuxPane &pane, const std::string &text)
{
    tmux(pane, "send-keys -t probe -l " + shell_quote(text));
}

// Sends raw bytes given as hexadecimal numbers ("1b 4f 50").
inline void send_hex(const TmuxPane &pane, const std::string &bytes)
{
    tmux(pane, "send-keys -t probe -H " + bytes);
}

inline std::string capture(const TmuxPane &pane)
{
    return run_output("tmux -L " + shell_quote(pane.socket) + " capture-pane -p -t probe");
}

// One screen line of the pane (row counted from 0).
inline std::string screen_row(const TmuxPane &pane, int row)
{
    std::istringstream in(capture(pane));
    std::string line;
    for (int r = 0; std::getline(in, line); ++r)
        if (r == row)
            return line;
    return "";
}

inline std::string cursor_position(const TmuxPane &pane)
{
    std::string out = run_output("tmux -L " + shell_quote(pane.socket) +
                                 " display-message -p -t probe '#{cursor_y} #{cursor_x}'");
    return out.substr(0, out.find('\n'));
}

inline void stop_pane(const TmuxPane &pane)
{
    std::system(("tmux -L " + shell_quote(pane.socket) + " kill-server 2>/dev/null").c_str());
}

// Waits until pred holds (polling); false after about ten seconds.
template <class Pred>
bool eventually(Pred pred)
{
    for (int i = 0; i < 200; ++i) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pred();
}

inline bool file_contains(const std::string &path, const std::string &text)
{
    return read_file(path).find(text) != std::string::npos;
}

// The terminal probe (tests/editor/probe) running in a pane: its log and the pane's tty.
struct Probe {
    TmuxPane pane;
    std::string log;
    std::string tty;
};

// Runs the probe in a new pane under TERM=term, waits for raw mode, and notes the pane's tty.
inline Probe start_probe(const std::string &area, const std::string &term,
                         const std::string &args, int columns = 80, int lines = 24)
{
    std::string dir = test_dir(area);
    Probe p{{}, dir + "/probe.log", ""};
    p.pane = start_pane(dir, "TERM=" + term + " PROBE_LOG=probe.log " + shell_quote(TERMPROBE_BIN) +
                                 " " + args + "; echo $? > status",
                        columns, lines);
    EXPECT_TRUE(eventually([&] { return file_contains(p.log, "ready"); })) << read_file(p.log);
    std::string tty = run_output("tmux -L " + shell_quote(p.pane.socket) +
                                 " display-message -p -t probe '#{pane_tty}'");
    p.tty = tty.substr(0, tty.find('\n'));
    return p;
}

// The probe's exit status once it has ended (empty while it runs).
inline std::string probe_status(const Probe &p)
{
    return read_file(p.pane.dir + "/status");
}
