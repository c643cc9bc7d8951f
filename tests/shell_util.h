// Test support shared by the terminal-driven tests: quoting for the shell, the output of a
// command, the whole text of a file (empty when it cannot be read), a help file without news.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline std::string shell_quote(const std::string &s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string run_output(const std::string &command)
{
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0)
            out.append(chunk, n);
        pclose(p);
    }
    return out;
}

inline std::string read_file(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The assignment that gives velmor a help file without news (its stamp is 0), so that a start
// in a terminal goes straight to the editor. The file lives in the test folder's scratch root.
inline std::string no_news_env(const std::string &scratch_root)
{
    std::string path = scratch_root + "/quiet.hlp";
    if (read_file(path).empty()) {
        std::system(("mkdir -p " + shell_quote(scratch_root)).c_str());
        std::ofstream(path) << "# 0\n";
    }
    return "FHELPFILE=" + shell_quote(path) + " ";
}
