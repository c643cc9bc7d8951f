// velmor-run's messages on standard error, with the place of the program text they concern;
// what the layers below write on standard output is caught in a scratch file and passed on.
#include "control/run_messages.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

FILE *caught = nullptr;         // the scratch file standard output goes to
off_t passed = 0;               // how much of it was passed on or dropped
std::string concerned = "velmor-run";

// The text caught since the last pass, as it stands.
std::string take_caught()
{
    if (caught == nullptr)
        return "";
    std::fflush(stdout);
    off_t end = lseek(fileno(caught), 0, SEEK_END);
    std::string text;
    if (end > passed) {
        text.resize(static_cast<size_t>(end - passed));
        ssize_t n = pread(fileno(caught), text.data(), text.size(), passed);
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        passed = end;
    }
    return text;
}

// A fatal end leaves its text as the last message caught.
void pass_at_exit()
{
    std::string text = take_caught();
    text.erase(text.find_last_not_of(" \n") + 1);
    size_t line = text.rfind('\n');
    text.erase(0, line == std::string::npos ? 0 : line + 1);
    if (!text.empty())
        report_at(concerned, text.c_str());
}

} // namespace

std::string text_place(const std::string &name, const std::string &text, long offset)
{
    size_t at = static_cast<size_t>(std::clamp(offset, 0L, static_cast<long>(text.size())));
    size_t line_start = at == 0 ? 0 : text.rfind('\n', at - 1);
    line_start = line_start == std::string::npos || at == 0 ? 0 : line_start + 1;
    long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
    return name + ":" + std::to_string(line) + ":" + std::to_string(at - line_start + 1);
}

void report_at(const std::string &place, const char *text)
{
    std::fprintf(stderr, "%s: %s\n", place.c_str(), text);
}

FILE *catch_messages()
{
    std::fflush(stdout);
    int result_fd = dup(STDOUT_FILENO);
    caught = std::tmpfile();
    if (result_fd < 0 || caught == nullptr || dup2(fileno(caught), STDOUT_FILENO) < 0) {
        std::fprintf(stderr, "velmor-run: can't set up standard output: %s\n", std::strerror(errno));
        return nullptr;
    }
    std::atexit(pass_at_exit);
    return fdopen(result_fd, "w");
}

void messages_concern(const std::string &place) { concerned = place; }

void report_concerned(const char *text)
{
    drop_messages();
    report_at(concerned, text);
}

void drop_messages() { take_caught(); }
