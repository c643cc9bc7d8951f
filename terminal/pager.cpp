// The pager: listings longer than the window are shown a page at a time, each full page ended
// by a "--More--" line; a listing written with printf is first caught in a string.
#include "terminal/pager.h"
#include "terminal/terminal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void show_more()
{
    cursorxy(li - 1, 0);
    sendcap(Tcap.so);
    std::fputs("--More--", stdout);
    sendcap(Tcap.se);
    std::fflush(stdout);
}

bool more_wait()
{
    show_more();
    int key = getkey();
    if (key == 'q' || key == 'Q' || key == KEY_INTERRUPT_CODE || key == KEYCODE_ESCAPE)
        return false;
    clearscreen();
    return true;
}

namespace {

// The line of text that starts at `at`, without its '\r's; at moves past its '\n'.
std::string next_line(const std::string &text, size_t &at)
{
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
        end = text.size();
    std::string line;
    for (size_t k = at; k < end; ++k)
        if (text[k] != '\r')
            line.push_back(text[k]);
    at = end + 1;
    return line;
}

int rows_of(const std::string &line)
{
    int width = co > 0 ? co : 1;
    return std::max(1, static_cast<int>((line.size() + size_t(width) - 1) / size_t(width)));
}

}  // namespace

int text_rows(const std::string &text)
{
    int rows = 0;
    for (size_t at = 0; at < text.size();)
        rows += rows_of(next_line(text, at));
    return rows;
}

bool page_text(const std::string &text)
{
    clearscreen();
    int rows = 0;
    for (size_t at = 0; at < text.size();) {
        std::string line = next_line(text, at);
        int needs = rows_of(line);
        if (rows > 0 && rows + needs > li - 1) {
            if (!more_wait())
                return false;
            rows = 0;
        }
        std::fputs(line.c_str(), stdout);
        std::fputs("\r\n", stdout);
        rows += needs;
    }
    std::fflush(stdout);
    return true;
}

// glibc lets standard output be set like any other variable; print writes into memory meanwhile.
std::string captured(void (*print)())
{
    std::fflush(stdout);
    char *data = nullptr;
    size_t size = 0;
    FILE *memory = open_memstream(&data, &size);
    if (memory == nullptr) {
        print();
        return "";
    }
    FILE *screen = stdout;
    stdout = memory;
    print();
    stdout = screen;
    std::fclose(memory);
    std::string text(data, size);
    std::free(data);
    return text;
}
