// Test fixture: runs the built velmor as a real process in a scratch directory of its own, with
// a chosen argument vector and environment additions (velmor-run with a text on its standard
// input), and collects its standard output, standard error and exit status.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace velmor_test {

struct RunResult {
    std::string out;    // standard output
    std::string err;    // standard error
    int status = -1;    // exit status, or -1 when the process did not exit normally
};

inline std::string read_file(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The blank-separated words of a file: a saved expression, word by word.
inline std::vector<std::string> file_words(const std::filesystem::path &path)
{
    std::vector<std::string> words;
    std::istringstream in(read_file(path));
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

inline void write_file(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh scratch directory under VELMOR_TEST_TMP, named after the running test.
inline std::filesystem::path scratch_dir(const std::string &name)
{
    std::filesystem::path dir = std::filesystem::path(VELMOR_TEST_TMP) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs the program at bin (argument 0 is name) with args in dir, standard input the text of
// input. env entries with an empty value are removed from the environment; by default TERM is
// removed and FHELPFILE names a help file without news (its stamp is 0), kept outside dir.
inline RunResult run_program(const std::string &bin, const std::string &name,
                             const std::filesystem::path &dir, const std::vector<std::string> &args,
                             std::map<std::string, std::string> env = {},
                             const std::string &input = "")
{
    env.emplace("TERM", "");
    std::filesystem::path quiet = dir.parent_path() / "quiet.hlp";
    if (!std::filesystem::exists(quiet))
        std::ofstream(quiet) << "# 0\n";
    env.emplace("FHELPFILE", quiet.string());
    env.emplace("FEDITLIB", "");
    std::filesystem::path in_path = dir / ".stdin", out_path = dir / ".stdout",
                          err_path = dir / ".stderr";
    write_file(in_path, input);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        int in = open(in_path.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (const auto &[var, value] : env) {
            if (value.empty())
                unsetenv(var.c_str());
            else
                setenv(var.c_str(), value.c_str(), 1);
        }
        std::vector<char *> argv{const_cast<char *>(name.c_str())};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    RunResult result;
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    std::filesystem::remove(in_path);
    return result;
}

// Runs the built velmor with args in dir; standard input is empty.
inline RunResult run_velmor(const std::filesystem::path &dir, const std::vector<std::string> &args,
                            std::map<std::string, std::string> env = {})
{
    return run_program(VELMOR_BIN, "velmor", dir, args, std::move(env));
}

// Runs the built velmor-run with args in dir and input on its standard input.
inline RunResult run_text(const std::filesystem::path &dir, const std::vector<std::string> &args,
                          const std::string &input = "", std::map<std::string, std::string> env = {})
{
    return run_program(VELMOR_RUN_BIN, "velmor-run", dir, args, std::move(env), input);
}

// The name of the running test, for scratch directories and tmux sessions.
inline std::string test_name()
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char &c : name)
        if (c == '/')
            c = '_';
    return name;
}

}  // namespace velmor_test
