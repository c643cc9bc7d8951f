// The help viewer. A section starts at a circumflex followed at once by its keyword; its text
// runs from the next line to the next circumflex that no backslash escapes, or to the end of the
// file. A backslash is never shown: it makes a following circumflex (or backslash) text.
// Control bytes of the file are shown as '?' (a carriage return not at all), so a damaged file
// cannot upset the terminal.
#include "editor/help.h"

#include "editor/editstate.h"
#include "terminal/session.h"
#include "terminal/terminal.h"
#include "syntax/display.h"

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

#ifndef VELMOR_HELP_INSTALLED
#define VELMOR_HELP_INSTALLED "/usr/local/share/doc/velmor/cvelmor.hlp"
#endif

const char *helpfile = "../inc/cvelmor.h";

namespace {

constexpr int MISSING_ROW = 10;         // where the missing-file message goes
constexpr int PROMPT_COL = 47;          // the keyword prompt's answer starts here
constexpr int PROMPT_WIDTH = 32;
constexpr int PAGE_FREE_ROWS = 3;       // rows of the screen a page of a section leaves free

// A path relative to the running program's directory, or "" when it is unknown.
std::string beside_program(const char *relative)
{
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return "";
    std::string path(exe, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + relative;
}

// Reads the file a byte at a time, telling escaped bytes from plain ones. After two backslashes
// (one shown) a circumflex right after is still text; a third backslash starts a new escape.
struct HelpReader {
    FILE *file;
    bool escaping = false;              // the last byte was a backslash that escapes
    bool after_pair = false;            // the last two bytes were a pair of backslashes

    // The next byte to show, or '^' with *section set for a section start, or EOF.
    int next(bool *section)
    {
        for (;;) {
            int c = std::getc(file);
            *section = false;
            if (c == EOF)
                return EOF;
            bool pair = after_pair;
            after_pair = false;
            if (escaping) {
                escaping = false;
                after_pair = c == '\\';
                return c;
            }
            if (c == '\\') {
                escaping = true;
                continue;
            }
            *section = c == '^' && !pair;
            return c;
        }
    }
};

// The word right after a section's circumflex; false when it is longer than a keyword can be.
bool section_word(FILE *file, char *word)
{
    int n = 0;
    int c;
    while ((c = std::getc(file)) != EOF && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
        if (n == HELP_KEYWORD_SIZE - 1) {
            word[0] = '\0';
            return false;
        }
        word[n++] = static_cast<char>(c);
    }
    if (c != EOF)
        std::ungetc(c, file);
    word[n] = '\0';
    return true;
}

bool find_section(HelpReader &r, const char *keyword)
{
    bool section;
    for (int c; (c = r.next(&section)) != EOF;) {
        char word[HELP_KEYWORD_SIZE];
        if (section && section_word(r.file, word) && std::strcmp(word, keyword) == 0)
            return true;
    }
    return false;
}

void show_byte(int c)
{
    if (c == '\r')
        return;                         // a file with CR LF line ends reads as plain lines
    bool control = (c < 0x20 && c != '\n' && c != '\t') || (c >= 0x7F && c < 0xA0);
    if (c == '\n')
        putch('\r');
    putch(control ? '?' : c);
}

// The text of the found section, li - PAGE_FREE_ROWS lines a page, until its end or the user
// breaks off.
void show_section(HelpReader &r)
{
    int c;
    while ((c = std::getc(r.file)) != EOF && c != '\n') {
    }
    int page = std::max(li - PAGE_FREE_ROWS, 1);
    int lines = 0, col = 0;
    bool section;
    while ((c = r.next(&section)) != EOF && !section) {
        show_byte(c);
        col = c == '\n' ? 0 : col + 1;
        if (col >= co) {
            col = 0;
            ++lines;
        }
        if (c == '\n')
            ++lines;
        if (lines < page)
            continue;
        putstr("\r\nHit <SPACE> to continue or <CR> to break ");
        std::fflush(stdout);
        int k = getkey();
        if (k == KEYCODE_NEWLINE || k == KEYCODE_EOF)
            return;
        putch('\r');
        sendcap(Tcap.ce);
        lines = 0;
    }
    putstr("\r\n");
}

void missing_file()
{
    std::string text = std::string("Can't find the Helpfile \"") + helpfile +
                       "\", check your FHELPFILE environment variable.\r\n";
    cursorxy(MISSING_ROW, 0);
    putstr(text.c_str());
    std::fflush(stdout);
    getkey();
    iclrmsg(MISSING_ROW, 0);
    setcursor();
}

// The first word of a keyword typed at the prompt; false for an empty or cancelled answer.
// In a window too narrow for the prompt and its answer on one row, the prompt takes the rows
// above the last one, and the answer the whole last row.
bool ask_keyword(char *keyword)
{
    const char prompt[] = "Enter a new Help Keyword or hit <CR> to break: ";
    int col = PROMPT_COL;
    int width = PROMPT_WIDTH;
    int prompt_row = li - 1;
    if (co <= PROMPT_COL + PROMPT_WIDTH) {
        int rows = (static_cast<int>(sizeof prompt) - 1 + co - 1) / co;
        prompt_row = std::max(li - 1 - rows, 0);
        for (int r = prompt_row; r < li; ++r)
            iclrmsg(r, 0);
        col = 0;
        width = co - 1;
    }
    cursorxy(prompt_row, 0);
    putstr(prompt);
    char line[HELP_KEYWORD_SIZE] = "";
    lpos = lmxpos = 0;
    if (getline(line, sizeof line, 0, 0, li - 1, col, width) < 0)
        return false;
    const char *p = line;
    return scanword(&p, keyword, HELP_KEYWORD_SIZE - 1) > 0;
}

}  // namespace

FILE *open_helpfile()
{
    for (const char *path : {helpfile, VELMOR_HELP_INSTALLED})
        if (FILE *f = path ? std::fopen(path, "r") : nullptr)
            return f;
    // The copy the build leaves beside the program, then the one an install under another
    // prefix left in that prefix's documentation directory.
    for (const char *relative : {"doc/cvelmor.hlp", "../share/doc/velmor/cvelmor.hlp"})
        if (FILE *f = std::fopen(beside_program(relative).c_str(), "r"))
            return f;
    return nullptr;
}

const char *help(const char *keyword, int redraw)
{
    static char last[HELP_KEYWORD_SIZE];
    last[0] = '\0';
    FILE *file = open_helpfile();
    if (!file) {
        missing_file();
        return last;
    }
    if (keyword) {
        std::snprintf(last, sizeof last, "%s", *keyword ? keyword : "help");
        for (;;) {
            clearscreen();
            std::printf("Searching for \"%s\"\r\n", last);
            std::rewind(file);
            HelpReader r{file};
            if (find_section(r, last))
                show_section(r);
            else
                std::printf("\r\n\nThere's no help available for \"%s\"\r\n\n", last);
            std::fflush(stdout);
            char next[HELP_KEYWORD_SIZE];
            if (!ask_keyword(next))
                break;
            std::memcpy(last, next, sizeof last);
            putstr("\n");
        }
    }
    std::fclose(file);
    if (redraw) {
        initscreen();
        dispfa();
    }
    return last;
}
