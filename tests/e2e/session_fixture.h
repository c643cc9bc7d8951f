// The editor as the terminal tests meet it: velmor started in tmux, waited for until its
// screen is up, F3 pressed, and a way to replace the whole expression by typed text.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tmux.h"

namespace e2e {

inline const std::string HOME_KEY = "1e";   // the home key's code typed as its byte (ctrl-^)

struct EditorSession : Session {
    explicit EditorSession(const Options &opt = {}) : Session(opt)
    {
        EXPECT_TRUE(wait([&] { return row(2).substr(0, 10) == "---------+"; })) << screen();
        key("F3");
    }

    // The expression as shown: rows 3 and on up to the first empty row, joined by "|".
    std::string expression() const
    {
        std::string text;
        for (int r = 3; r < 24; ++r) {
            std::string line = row(r);
            if (line.empty())
                break;
            text += (text.empty() ? "" : "|") + line;
        }
        return text;
    }

    // Replaces the whole expression by text; the cursor is left at the top.
    void enter(const std::string &text)
    {
        bytes(HOME_KEY);
        type(text);
        key("Enter");
        EXPECT_TRUE(wait([&] { return row(1).size() <= 10 && row(3) != "#"; })) << screen();
        bytes(HOME_KEY);
    }
};

}  // namespace e2e
