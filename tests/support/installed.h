// Test helper: the build installed with cmake --install into a fresh prefix of a scratch
// directory, as a user installs it.
#pragma once
#include <gtest/gtest.h>

#include "control/velmor_process.h"

#include <filesystem>

namespace velmor_test {

// Installs the build into dir/prefix and answers the prefix.
inline std::filesystem::path install_prefix(const std::filesystem::path &dir)
{
    std::filesystem::path prefix = dir / "prefix";
    RunResult r = run_program(CMAKE_COMMAND, "cmake", dir,
                              {"--install", VELMOR_BUILD_DIR, "--prefix", prefix.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return prefix;
}

}  // namespace velmor_test
