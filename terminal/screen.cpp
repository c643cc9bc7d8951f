// The screen frame and the message operations. A message written where the last one started
// clears that line from there first, so a shorter text never leaves the tail of a longer one.
// In batch mode (`batch` not 0) messages are lines on standard output and clearing does nothing.
// While NO_EXTERNAL_CMD is set every message and cursor placement is flushed at once.
#include "terminal/terminal.h"

#include "terminal/session.h"

#include <cstdio>
#include <cstring>

int srow = EXPR_ROW;
int scol = 0;
PendingMessage pendmsg = {0, 0, 0};
int NO_EXTERNAL_CMD = 1;
char lbuf[LBUF_SIZE];
int lpos = 0;
int lmxpos = 0;

void flush_if_interactive()
{
    if (NO_EXTERNAL_CMD)
        std::fflush(stdout);
}

namespace {

// A message in batch mode: the texts as one line, ended by a newline unless they end in one.
void batch_line(const char *text1, const char *text2)
{
    std::fputs(text1, stdout);
    std::fputs(text2, stdout);
    const char *last = *text2 != '\0' ? text2 : text1;
    size_t n = std::strlen(last);
    if (n == 0 || last[n - 1] != '\n')
        std::fputc('\n', stdout);
}

// Writes a message at (row, col); then the cursor goes to (crow, ccol), or stays behind the
// text when crow is negative.
void show(int row, int col, const char *text1, const char *text2, int crow, int ccol)
{
    if (batch) {
        batch_line(text1, text2);
        return;
    }
    if (pendmsg.shown && pendmsg.row == row && pendmsg.col == col)
        iclrmsg(row, col);
    cursorxy(row, col);
    std::fputs(text1, stdout);
    std::fputs(text2, stdout);
    if (crow >= 0)
        cursorxy(crow, ccol);
    flush_if_interactive();
    pendmsg = {1, row, col};
}

} // namespace

void initscreen()
{
    if (batch)
        return;
    clearscreen();
    std::fputs("Message :\n\r", stdout);
    std::fputs("Input   :\n\r", stdout);
    for (int column = 1; column <= co; ++column)
        putch(column % 10 == 0 ? '+' : '-');
    std::fputs("\r\n", stdout);
    srow = EXPR_ROW;
    scol = 0;
    pendmsg.shown = 0;
    flush_if_interactive();
}

void putstr(const char *text)
{
    std::fputs(text, stdout);
}

void printstr(const char *text)
{
    int n = 0;
    for (const char *p = text; *p != '\0'; ++p, ++n) {
        unsigned char c = static_cast<unsigned char>(*p);
        putch(c < 32 || c == 127 ? '^' : c);
    }
    scol += n;
    srow += scol / co;
    scol %= co;
}

void message(int row, int col, const char *text)
{
    show(row, col, text, "", srow, scol);
}

void mesg2(int row, int col, const char *text1, const char *text2)
{
    show(row, col, text1, text2, srow, scol);
}

void mesg(int row, int col, const char *text, int crow, int ccol)
{
    show(row, col, text, "", crow, ccol);
}

void dspstr(int row, int col, const char *text)
{
    show(row, col, text, "", -1, 0);
}

void dspstr2(int row, int col, const char *text1, const char *text2)
{
    show(row, col, text1, text2, -1, 0);
}

void iclrmsg(int row, int col)
{
    if (batch)
        return;
    cursorxy(row, col);
    sendcap(Tcap.ce);
}

void clrmsg(int row, int col)
{
    clrmsg2(row, col, srow, scol);
}

void clrmsg2(int row, int col, int crow, int ccol)
{
    if (batch)
        return;
    iclrmsg(row, col);
    pendmsg.shown = 0;
    cursorxy(crow, ccol);
    flush_if_interactive();
}
