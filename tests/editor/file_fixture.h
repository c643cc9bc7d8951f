// What the file tests share: a scratch directory per test, the file kinds at their defaults, a
// file's whole text, and the messages an action writes to standard output (messages are lines
// on standard output in batch mode).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/params.h"

namespace filecap {

// A fresh directory VELMOR_TEST_TMP/group/<suite>.<test>.<pid> for the running test.
inline std::filesystem::path test_dir(const char *group)
{
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(VELMOR_TEST_TMP) / group /
                                (std::string(info->test_suite_name()) + "." + info->name() +
                                 "." + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Every file kind back to its default file name, no library directory and its extension.
inline void default_file_kinds()
{
    for (int k = 0; k < FILE_KINDS; ++k) {
        std::snprintf(editfil[k], EDITFIL_SIZE, "%s", filekindtb[k].default_file);
        editlib[k][0] = '\0';
        std::snprintf(editext[k], EDITEXT_SIZE, "%s", filekindtb[k].extension);
    }
}

inline std::string contents(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

template <typename F> std::string shown(F action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

}  // namespace filecap
