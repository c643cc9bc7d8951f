// The independent oracle of the digit tests: the calculator bc, run on a script of one
// expression per line. Tests that need it are skipped when bc is not installed.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

inline bool bc_available() { return std::system("command -v bc >/dev/null 2>&1") == 0; }

// bc's number in the notation of DigitTest::exact: a leading 0 before the point, no trailing
// fraction zeros, "0" for zero.
inline std::string bc_normal(std::string s)
{
    bool neg = !s.empty() && s[0] == '-';
    if (neg)
        s.erase(0, 1);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    if (s.empty() || s[0] == '.')
        s.insert(0, "0");
    if (s == "0")
        neg = false;
    return neg ? "-" + s : s;
}

// Runs the script (one result per line expected) and answers the normalised results; with_math
// loads bc's mathematical library (s, c, a, l, e) first.
inline std::vector<std::string> bc_run(const std::string &script, bool with_math = false)
{
    char path[] = "/tmp/velmor_bc_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return {};
    close(fd);
    std::ofstream(path) << script << "\nquit\n";
    const std::string command = std::string("BC_LINE_LENGTH=0 bc -q ") + (with_math ? "-l " : "") + path;
    std::vector<std::string> lines;
    if (FILE *p = popen(command.c_str(), "r")) {
        std::string line;
        for (int c; (c = std::fgetc(p)) != EOF;) {
            if (c == '\n') {
                lines.push_back(bc_normal(line));
                line.clear();
            } else if (c != '\\') {
                line += char(c);
            }
        }
        pclose(p);
    }
    unlink(path);
    return lines;
}
