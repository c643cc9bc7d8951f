// Expression files for the batch-mode tests, written by the editor's own saveexpr from typed
// text (the text is parsed in batch mode at an empty expression).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/startup.h"
#include "editor/files.h"
#include "syntax/parser.h"
#include "terminal/session.h"
#include "terminal/terminal.h"

namespace velmor_test {

// Saves the expression text parses to as the Input/Output file `file`.
inline void save_text(const std::filesystem::path &file, const std::string &text)
{
    if (E.top == nullptr) {
        ASSERT_EQ(createstacks(), 1);
    }
    batch = 1;
    for (edstack *st : {&E, &A, &M, &M1, &B, &U, &S0})
        clearstack(st);
    push(&E, EMPTY_EXPRESSION);
    std::vector<char> line(text.begin(), text.end());
    line.resize(LBUF_SIZE, '\0');
    lpos = lmxpos = static_cast<int>(text.size());
    ASSERT_EQ(input(line.data(), LBUF_SIZE, 1), 1) << text;
    ASSERT_EQ(saveexpr(&E, file.c_str(), 1, FK_IO), 0) << text;
}

}  // namespace velmor_test
