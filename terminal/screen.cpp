// The screen frame and the message operations. A message written where the last one started
// clears that line from there first, so a shorter text never leaves the tail of a longer one.
// A message ends at its first line end and is cut to the room its line has left of the
// window (the last column stays free, so nothing wraps); the status fields on the message line
// are written only where no message text lies. Before the frame is first drawn a message is
// held, not written, so nothing lands on the screen the editor's screen replaces.
// In batch mode (`batch` not 0) messages are lines on standard output and clearing does nothing.
// While NO_EXTERNAL_CMD is set every message and cursor placement is flushed at once.
#include "terminal/terminal.h"

#include "terminal/session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

int srow = EXPR_ROW;
int scol = 0;
PendingMessage pendmsg = {0, 0, 0};
int NO_EXTERNAL_CMD = 1;
char lbuf[LBUF_SIZE];
int lpos = 0;
int lmxpos = 0;

namespace {

constexpr int LABEL_END = 9;            // "Message :" fills the columns before this one

bool frame_drawn = false;               // initscreen has drawn the frame at least once
std::string held;                       // the last message given before that
int text_end = LABEL_END;               // the column after the last text on the message line
std::string pending_text;               // the text of the message on the screen
PendingMessage before_frame = {0, 0, 0};    // the message the last initscreen removed
std::string before_frame_text;

} // namespace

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
    std::string text = std::string(text1) + text2;
    text.erase(std::min(text.find_first_of("\r\n"), text.size()));
    if (!frame_drawn) {
        held = text;
        return;
    }
    if (pendmsg.shown && pendmsg.row == row && pendmsg.col == col)
        iclrmsg(row, col);
    text.resize(std::min(text.size(), size_t(std::max(co - 1 - col, 0))));
    if (!text.empty()) {
        cursorxy(row, col);
        std::fputs(text.c_str(), stdout);
        if (row == MSG_ROW)
            text_end = std::max(text_end, col + int(text.size()));
    }
    if (crow >= 0)
        cursorxy(crow, ccol);
    else if (text.empty())
        cursorxy(row, col);
    flush_if_interactive();
    pendmsg = {1, row, col};
    pending_text = text;
}

} // namespace

void initscreen()
{
    if (batch)
        return;
    take_size_change();                 // a frame drawn anyway needs no further redraw
    before_frame = pendmsg;
    before_frame_text = pending_text;
    frame_drawn = true;
    text_end = LABEL_END;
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
    if (batch || !frame_drawn)
        return;
    cursorxy(row, col);
    if (col < co)
        sendcap(Tcap.ce);
    if (row == MSG_ROW)
        text_end = std::min(text_end, std::max(col, LABEL_END));
}

void clrmsg(int row, int col)
{
    clrmsg2(row, col, srow, scol);
}

void clrmsg2(int row, int col, int crow, int ccol)
{
    if (batch || !frame_drawn)
        return;
    iclrmsg(row, col);
    pendmsg.shown = 0;
    cursorxy(crow, ccol);
    flush_if_interactive();
}

void status_field(int col, const char *text, int crow, int ccol)
{
    if (batch || !frame_drawn || col < text_end || col + int(std::strlen(text)) > co)
        return;
    cursorxy(MSG_ROW, col);
    std::fputs(text, stdout);
    cursorxy(crow, ccol);
    flush_if_interactive();
}

void status_clear(int col, int crow, int ccol)
{
    if (batch || !frame_drawn || col < text_end || col >= co)
        return;
    cursorxy(MSG_ROW, col);
    sendcap(Tcap.ce);
    cursorxy(crow, ccol);
    flush_if_interactive();
}

void reshow_message()
{
    if (before_frame.shown && !pendmsg.shown)
        message(before_frame.row, before_frame.col, before_frame_text.c_str());
}

std::string take_held_message()
{
    std::string text;
    text.swap(held);
    return text;
}
