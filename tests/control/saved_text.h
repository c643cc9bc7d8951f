// Expression files for the batch-mode tests, written by the editor's own saveexpr from typed
// text (the text is parsed in batch mode at an empty expression).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/typed_save.h"

namespace velmor_test {

// Saves the expression text parses to as the Input/Output file `file`.
inline void save_text(const std::filesystem::path &file, const std::string &text)
{
    ASSERT_EQ(save_typed(file.c_str(), text), TypedSave::saved) << text;
}

}  // namespace velmor_test
