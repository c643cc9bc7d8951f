// Driving the built velmor in a real terminal: a detached tmux session on a private server
// socket, in a fresh scratch directory that is also HOME (so no init file interferes). Keys go
// in with send-keys, the screen comes back with capture-pane, the cursor with display-message.
// Every session has its own socket and directory, so tests run in parallel. Unless a test names
// its own FHELPFILE, the help file is the system's own without news, so no start shows them.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shell_util.h"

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
// screen can still be read and commands (stty) run in the pane.
class Session {
public:
    // Starts program (VELMOR_BIN unless given) in a fresh directory named after the test.
    explicit Session(const Options &opt = {}, const std::string &program = VELMOR_BIN)
    {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + "." +
                           std::to_string(getpid()) + "." + std::to_string(++counter());
        for (char &c : name)
            if (c == '/')
                c = '_';
        dir_ = (std::filesystem::path(VELMOR_TEST_TMP) / "e2e" / name).string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        for (const auto &[file, text] : opt.files)
            std::ofstream(dir_ + "/" + file) << text;
        std::string env = opt.env;
        if (env.find("FHELPFILE=") == std::string::npos) {
            quiet_helpfile(dir_ + "/quiet.hlp");
            env += " FHELPFILE=quiet.hlp";
        }
        socket_ = "vel-" + name;
        std::string script = "cd " + shell_quote(dir_) + " && HOME=" + shell_quote(dir_) +
                             " TERM=" + opt.term + " " + env + " " +
                             shell_quote(program) + " " + opt.args +
                             "; echo $? > status; stty -a > stty; exec sleep 300";
        std::string cmd = "unset TMUX; tmux -L " + shell_quote(socket_) +
                          " -f /dev/null new-session -d -s main -x " +
                          std::to_string(opt.columns) + " -y " + std::to_string(opt.lines) +
                          " " + shell_quote(script);
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    ~Session() { kill(); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    const std::string &dir() const { return dir_; }

    // tmux key names (Right, F3, C-c, Enter ...), one send-keys each.
    void keys(const std::vector<std::string> &names) const
    {
        for (const std::string &k : names)
            tmux("send-keys -t main " + shell_quote(k));
    }
    void key(const std::string &name) const { keys({name}); }
    // Literal text.
    void type(const std::string &text) const { tmux("send-keys -t main -l " + shell_quote(text)); }
    // Raw bytes as hexadecimal numbers ("1e", "1b 5b 41").
    void bytes(const std::string &hex) const { tmux("send-keys -t main -H " + hex); }

    std::string screen() const
    {
        return run_output("tmux -L " + shell_quote(socket_) + " capture-pane -p -t main");
    }
    // One row of the screen, trailing blanks removed.
    std::string row(int r) const
    {
        std::istringstream in(screen());
        std::string line;
        for (int i = 0; std::getline(in, line); ++i)
            if (i == r)
                return line.erase(line.find_last_not_of(' ') + 1);
        return "";
    }
    // The cursor as "column row".
    std::string cursor() const
    {
        std::string out = run_output("tmux -L " + shell_quote(socket_) +
                                    " display-message -p -t main '#{cursor_x} #{cursor_y}'");
        return out.substr(0, out.find('\n'));
    }

    // Waits (about ten seconds at most) until pred holds.
    template <class Pred>
    bool wait(Pred pred) const
    {
        for (int i = 0; i < 200; ++i) {
            if (pred())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return pred();
    }
    bool wait_text(const std::string &text) const
    {
        return wait([&] { return screen().find(text) != std::string::npos; });
    }
    bool wait_row(int r, const std::string &text) const
    {
        return wait([&] { return row(r) == text; });
    }
    bool wait_cursor(const std::string &place) const
    {
        return wait([&] { return cursor() == place; });
    }
    // The program's exit status once it has ended; empty while it runs.
    std::string status() const
    {
        std::string s = read_file(dir_ + "/status");
        return s.substr(0, s.find('\n'));
    }
    bool wait_end() const
    {
        return wait([&] { return !status().empty(); });
    }

    void kill() const
    {
        std::system(("tmux -L " + shell_quote(socket_) + " kill-server 2>/dev/null").c_str());
    }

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
    void tmux(const std::string &args) const
    {
        std::string cmd = "tmux -L " + shell_quote(socket_) + " " + args;
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    static int &counter()
    {
        static int n = 0;
        return n;
    }

    std::string dir_;
    std::string socket_;
};

}  // namespace e2e
