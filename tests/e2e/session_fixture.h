// The editor as the terminal tests meet it: velmor started in tmux and waited for until its
// screen is up (Velmor), then F3 pressed past the version message (EditorSession), with ways
// to answer a prompt, enter a line and replace the whole expression by typed text.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/tmux.h"

namespace e2e {

inline const std::string HOME_KEY = "1e";   // the home key's code typed as its byte (ctrl-^)

// A window of 40 columns and 12 lines.
inline Options small_window()
{
    Options opt;
    opt.columns = 40;
    opt.lines = 12;
    return opt;
}

// velmor started on a copy of examples/sum.ed (55 after 53 steps).
inline Options on_sum(int columns = 80, const std::string &term = "xterm")
{
    Options opt;
    opt.columns = columns;
    opt.term = term;
    opt.files = {{"sum.ed", read_file(std::string(VELMOR_SOURCE_DIR) + "/examples/sum.ed")}};
    opt.args = "sum.ed";
    return opt;
}

struct Velmor : Session {
    explicit Velmor(const Options &opt = {}) : Session(opt)
    {
        EXPECT_TRUE(wait([&] { return row(2).substr(0, 10) == "---------+"; })) << screen();
    }

    // The expression as shown: rows 3 and on up to the first empty row, joined by "|".
    std::string expression() const
    {
        std::string text;
        for (int r = 3; r < 40; ++r) {
            std::string line = row(r);
            if (line.empty())
                break;
            text += (text.empty() ? "" : "|") + line;
        }
        return text;
    }
    bool wait_expression(const std::string &text) const
    {
        return wait([&] { return expression() == text; });
    }

    // Types text and Enter, as the answer to a prompt or a line of input.
    void answer(const std::string &text) const
    {
        type(text);
        key("Enter");
    }

    // Types a line at the cursor and waits until the input line is empty again.
    void enter_line(const std::string &text) const
    {
        answer(text);
        EXPECT_TRUE(wait_row(1, "Input   :")) << screen();
    }
};

struct EditorSession : Velmor {
    explicit EditorSession(const Options &opt = {}) : Velmor(opt) { key("F3"); }

    // Replaces the whole expression by text; the cursor is left at the top.
    void enter(const std::string &text)
    {
        bytes(HOME_KEY);
        type(text);
        key("Enter");
        EXPECT_TRUE(wait([&] { return row(1).size() <= 10 && row(3) != "#"; })) << screen();
        bytes(HOME_KEY);
    }

    // F8, the line typed, Enter: waits until the command line is gone.
    void command(const std::string &line) const
    {
        key("F8");
        EXPECT_TRUE(wait_text("Please enter comm")) << screen();   // narrow windows cut it
        type(line);
        key("Enter");
        EXPECT_TRUE(wait([&] { return row(0).find("Please enter command") == std::string::npos; }))
            << screen();
    }

    // F2 or S-F2, and the answer typed at its prompt.
    void file_dialogue(const std::string &file_key, const std::string &text) const
    {
        key(file_key);
        ASSERT_TRUE(wait_text(file_key == "F2" ? "Enter input-filename" : "Enter output-filename")) << screen();
        answer(text);
    }

    // F1 on the whole of sum.ed: its report stays on the message line.
    void reduce_sum() const
    {
        key("F1");
        ASSERT_TRUE(wait_row(0, "Message : Performed 53 reduction steps")) << screen();
        ASSERT_TRUE(wait_expression("55")) << screen();
    }

    bool exists(const std::string &file) const { return std::filesystem::exists(dir() + "/" + file); }

    // F1, then the report on the message line; a key ends the wait.
    bool reduce_reports(const std::string &report)
    {
        key("F1");
        bool seen = wait_row(0, "Message : " + report);
        key("F3");
        EXPECT_TRUE(wait_row(0, "Message :")) << screen();
        return seen;
    }
};

}  // namespace e2e
