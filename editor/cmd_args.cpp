// Reading a command's parameter text: numbers, words with their length limits, a word asked
// for on the input line with a proposed default; and the small screen services the commands
// share (a formatted message, a fresh screen after an outside activity).
#include "editor/commands.h"
#include "terminal/terminal.h"
#include "syntax/display.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Parses command parameters through a moving text pointer and puts prompts and messages on the
// screen. The parsers skip spaces and tabs, and move the caller's pointer past a number only once
// it is accepted. ask_word edits a proposed default on the input line and then reads the result by
// the same rules as a typed parameter.
bool isblankch(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool param_number(const char **p, int *value)
{
    const char *s = *p;
    while (isblankch(*s))
        ++s;
    // strtol returns 0 when it finds no digits, so a digit is required first, after at most one
    // sign.
    if (!std::isdigit(static_cast<unsigned char>(s[*s == '-' || *s == '+' ? 1 : 0])))
        return false;
    char *end = nullptr;
    // strtol sets errno on overflow but does not clear it on success.
    errno = 0;
    long n = std::strtol(s, &end, 10);
    if (errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return false;
    // A number must end at a blank or the end of the text: "12 x" gives 12, "12x" is refused.
    if (*end != '\0' && !isblankch(*end))
        return false;
    while (isblankch(*end))
        ++end;
    *value = static_cast<int>(n);
    *p = end;
    return true;
}

int param_word(const char **p, char *out, int max)
{
    const char *s = *p;
    while (isblankch(*s))
        ++s;
    // Measured on a copy of the pointer, so a word that is too long gives -1 and an empty out with
    // *p unmoved.
    size_t len = std::strcspn(s, " \t\r\n");
    if (len > static_cast<size_t>(max)) {
        out[0] = '\0';
        return -1;
    }
    return scanword(p, out, max);
}

int ask_word(const char *prompt, const char *preset, char *out, int max)
{
    message(MSG_ROW, TEXT_COL, prompt);
    std::vector<char> line(LBUF_SIZE, '\0');
    std::snprintf(line.data(), line.size(), "%s", preset);
    int len = static_cast<int>(std::strlen(line.data()));
    lpos = lmxpos = len;
    int r = getline(line.data(), LBUF_SIZE, len, len, INPUT_ROW, TEXT_COL, co - LINE_MARGIN);
    // Both rows are cleared before r is tested, so an abandoned input leaves no prompt behind; out
    // is then untouched.
    clrmsg(INPUT_ROW, TEXT_COL);
    clrmsg(MSG_ROW, TEXT_COL);
    if (r < 0)
        return 0;
    const char *p = line.data();
    return param_word(&p, out, max);
}

void show_message(const char *format, const char *text)
{
    // Large enough for a format with one %s, whose two characters are replaced by the text.
    std::vector<char> buf(std::strlen(format) + std::strlen(text) + 1);
    std::snprintf(buf.data(), buf.size(), format, text);
    message(MSG_ROW, TEXT_COL, buf.data());
}

void show_number(const char *format, int value)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, format, value);
    message(MSG_ROW, TEXT_COL, buf);
}

void clear_and_redraw()
{
    initscreen();
    dispfa();
}

void wait_and_redraw()
{
    getkey();
    clear_and_redraw();
}
