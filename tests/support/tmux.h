// Driving a program in a real terminal: a detached tmux session on a private server socket, in
// a scratch directory of its own. Keys go in with send-keys, the screen comes back with
// capture-pane, the cursor with display-message. Every pane has its own socket and directory,
// so tests run in parallel. The pane functions below are the whole harness; e2e::Session runs
// the built velmor on them (HOME is its directory, so no init file interferes), start_probe the
// terminal probe of tests/e2e/probe.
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
#include <utility>
#include <vector>

#include "support/shell_util.h"

struct TmuxPane {
    std::string socket;     // private tmux server
    std::string dir;        // scratch directory of the test
};

// The running test's name, with the slashes of parameterised names made plain.
inline std::string test_name()
{
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char &c : name)
        if (c == '/')
            c = '_';
    return name;
}

// A fresh scratch directory for one test, under area, named after the test and the process.
inline std::string test_dir(const std::string &area, const std::string &suffix = "")
{
    std::filesystem::path dir = std::filesystem::path(VELMOR_TEST_TMP) / area /
                                (test_name() + "." + std::to_string(getpid()) + suffix);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Starts script under sh in dir, in a new pane of columns x lines on the private server socket.
inline TmuxPane start_pane(const std::string &socket, const std::string &dir,
                           const std::string &script, int columns = 80, int lines = 24)
{
    TmuxPane pane{socket, dir};
    std::string cmd = "unset TMUX; tmux -L " + shell_quote(pane.socket) +
                      " -f /dev/null new-session -d -s main -x " + std::to_string(columns) +
                      " -y " + std::to_string(lines) + " " +
                      shell_quote("cd " + shell_quote(dir) + " && " + script);
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return pane;
}

// Starts command in a pane of its own; the shell stays a while afterwards so that the pane can
// still be read.
inline TmuxPane start_pane(const std::string &dir, const std::string &command, int columns = 80,
                           int lines = 24)
{
    static int panes_started = 0;   // a fresh server for every pane: a killed one may linger
    std::string socket = "velmor-" + std::to_string(++panes_started) + "-" +
                         std::filesystem::path(dir).filename().string();
    return start_pane(socket, dir, command + "; sleep 30", columns, lines);
}

inline void tmux(const TmuxPane &pane, const std::string &args)
{
    std::string cmd = "tmux -L " + shell_quote(pane.socket) + " " + args;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Sends tmux key names (F1, Up, C-c, ...), each a separate send-keys.
inline void send_keys(const TmuxPane &pane, const std::vector<std::string> &keys)
{
    for (const std::string &k : keys)
        tmux(pane, "send-keys -t main " + shell_quote(k));
}

// Sends literal text.
inline void send_text(const TmuxPane &pane, const std::string &text)
{
    tmux(pane, "send-keys -t main -l " + shell_quote(text));
}

// Sends raw bytes given as hexadecimal numbers ("1b 4f 50").
inline void send_hex(const TmuxPane &pane, const std::string &bytes)
{
    tmux(pane, "send-keys -t main -H " + bytes);
}

inline std::string capture(const TmuxPane &pane)
{
    return run_output("tmux -L " + shell_quote(pane.socket) + " capture-pane -p -t main");
}

// One value of the pane that display-message knows ("#{cursor_y}", "#{pane_tty}").
inline std::string pane_value(const TmuxPane &pane, const std::string &format)
{
    std::string out = run_output("tmux -L " + shell_quote(pane.socket) +
                                 " display-message -p -t main " + shell_quote(format));
    return out.substr(0, out.find('\n'));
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

// The cursor as "row column".
inline std::string cursor_position(const TmuxPane &pane)
{
    return pane_value(pane, "#{cursor_y} #{cursor_x}");
}

// Ends the pane. The program under the pane's shell goes first, by a signal it cannot catch: a
// program still running when its terminal hangs up must never outlive the test (a sanitizer
// build's leak check at such an exit can wait for ever on a stop the hangup cancelled).
inline void stop_pane(const TmuxPane &pane)
{
    std::string shell = pane_value(pane, "#{pane_pid}");
    if (!shell.empty())
        std::system(("pkill -KILL -P " + shell + " 2>/dev/null").c_str());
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

// ---- the terminal probe (tests/e2e/probe) ----

// The probe running in a pane: its log and the pane's tty.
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
    p.tty = pane_value(p.pane, "#{pane_tty}");
    return p;
}

// The probe's exit status once it has ended (empty while it runs).
inline std::string probe_status(const Probe &p)
{
    return read_file(p.pane.dir + "/status");
}

// ---- velmor ----

namespace e2e {

struct Options {
    int columns = 80;
    int lines = 24;
    std::string term = "xterm";
    std::string env;            // further assignments, "NAME=value ..."
    std::string args;           // arguments of the program
    std::vector<std::pair<std::string, std::string>> files;  // written into the directory first
};

// One program in one tmux session. The shell that ran it stays a while after it ends, so the
// screen can still be read and commands (stty) run in the pane. Unless a test names its own
// FHELPFILE, the help file is the system's own without news, so no start shows them.
class Session {
public:
    // Starts program (VELMOR_BIN unless given) in a fresh directory named after the test.
    explicit Session(const Options &opt = {}, const std::string &program = VELMOR_BIN)
    {
        std::string suffix = "." + std::to_string(++counter());
        std::string dir = test_dir("e2e", suffix);
        for (const auto &[file, text] : opt.files)
            std::ofstream(dir + "/" + file) << text;
        std::string env = opt.env;
        if (env.find("FHELPFILE=") == std::string::npos) {
            quiet_helpfile(dir + "/quiet.hlp");
            env += " FHELPFILE=" + shell_quote(dir + "/quiet.hlp");
        }
        std::string script = "HOME=" + shell_quote(dir) + " TERM=" + opt.term + " " + env +
                             " " + shell_quote(program) + " " + opt.args +
                             "; echo $? > status; stty -a > stty; exec sleep 300";
        pane_ = start_pane("vel-" + test_name() + "." + std::to_string(getpid()) + suffix, dir,
                           script, opt.columns, opt.lines);
    }
    ~Session() { kill(); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    const std::string &dir() const { return pane_.dir; }

    // tmux key names (Right, F3, C-c, Enter ...), one send-keys each.
    void keys(const std::vector<std::string> &names) const { send_keys(pane_, names); }
    void key(const std::string &name) const { keys({name}); }
    // Literal text.
    void type(const std::string &text) const { send_text(pane_, text); }
    // Raw bytes as hexadecimal numbers ("1e", "1b 5b 41").
    void bytes(const std::string &hex) const { send_hex(pane_, hex); }

    // The window at a new size, as a user's terminal window resized.
    void resize(int columns, int lines) const
    {
        tmux(pane_, "resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(lines));
    }
    // Text pasted as a terminal pastes it (line ends as carriage returns), bracketed when the
    // program asked for bracketed paste.
    void paste(const std::string &text) const
    {
        tmux(pane_, "set-buffer -b paste " + shell_quote(text));
        tmux(pane_, "paste-buffer -p -b paste -t main");
    }
    // The process id of the program (the child of the pane's shell), or 0.
    int pid() const
    {
        return std::atoi(run_output("pgrep -P " + pane_value(pane_, "#{pane_pid}")).c_str());
    }

    std::string screen() const { return capture(pane_); }
    // The screen with its attributes as escape sequences (standout, colours).
    std::string styled_screen() const
    {
        return run_output("tmux -L " + shell_quote(pane_.socket) + " capture-pane -p -e -t main");
    }
    // One row of the screen, trailing blanks removed.
    std::string row(int r) const
    {
        std::string line = screen_row(pane_, r);
        return line.erase(line.find_last_not_of(' ') + 1);
    }
    // The cursor as "column row".
    std::string cursor() const { return pane_value(pane_, "#{cursor_x} #{cursor_y}"); }

    // Waits (about ten seconds at most) until pred holds.
    template <class Pred>
    bool wait(Pred pred) const
    {
        return eventually(pred);
    }
    bool wait_text(const std::string &text) const
    {
        return wait([&] { return screen().find(text) != std::string::npos; });
    }
    bool wait_row(int r, const std::string &text) const
    {
        return wait([&] { return row(r) == text; });
    }
    // Waits until row r holds text somewhere.
    bool shows(int r, const std::string &text) const
    {
        return wait([&] { return row(r).find(text) != std::string::npos; });
    }
    bool wait_cursor(const std::string &place) const
    {
        return wait([&] { return cursor() == place; });
    }
    // The program's exit status once it has ended; empty while it runs.
    std::string status() const
    {
        std::string s = read_file(dir() + "/status");
        return s.substr(0, s.find('\n'));
    }
    bool wait_end() const
    {
        return wait([&] { return !status().empty(); });
    }

    void kill() const { stop_pane(pane_); }

private:
    // The system's help file with the date stamp 0: a start shows no news.
    static void quiet_helpfile(const std::string &path)
    {
        std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/doc/cvelmor.hlp");
        std::string line;
        std::getline(in, line);
        std::ofstream out(path);
        out << "# 0\n" << in.rdbuf();
    }
    static int &counter()
    {
        static int n = 0;
        return n;
    }

    TmuxPane pane_;
};

}  // namespace e2e
