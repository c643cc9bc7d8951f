// Line input: the one-line editor `getline` used for every typed answer, command and expression
// line, and the small readers built on it. The window over the text always starts at a multiple
// of half its width h and shows the text from `start` to `start` + w; the cursor's window column
// is always pos - start. Insert mode starts off at every call: typing overwrites.
// When the window changes its size while the line is edited, the editor's screen is redrawn
// and the line fitted into the new width again. A line is never taken cut: a paste that does
// not fit is refused whole, and a line that lost typed characters is refused by Return.
#include "terminal/terminal.h"

#include "terminal/session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int INSERT_MARK_COL = 19;     // " Insert" at co - 19
constexpr int RANGE_COL = 12;           // " %5d-%-5d" at co - 12
constexpr int OUT_OF_BUFFER_COL = 34;   // " Out of Buffer!" at co - 34
constexpr int ACCEPT_CLEAR_COL = 59;    // row 0 is cleared from here when the line is accepted

// The state of one getline call.
struct LineEdit {
    char *buf;              // the caller's buffer
    int cap;                // characters the text may hold (the buffer's size less the NUL)
    int pos;                // edit position in buf
    int len;                // text length
    int start;              // first buffer index shown
    int col;                // cursor column in the window (pos - start)
    int w;                  // window width
    int asked_w;            // the width the caller asked for (w is cut to the screen)
    bool whole_row;         // it was all the row had: the window follows the screen's width
    int h;                  // half the window width, rounded up
    int row;                // screen row of the line
    int left;               // screen column of the window's first character
    bool insert;            // typing inserts instead of overwriting
    bool out_of_buffer;     // " Out of Buffer!" is shown
    bool cut;               // a typed character found no room: no Return takes the line
    bool in_paste;          // the last key came from a bracketed paste
    bool refusing_paste;    // the paste under way did not fit: its remaining keys are dropped
    std::string before_paste;   // the text, with before_len and before_pos, as the paste found it
    int before_len;
    int before_pos;
};

void place_cursor(const LineEdit &e)
{
    cursorxy(e.row, e.left + e.col);
    if (NO_EXTERNAL_CMD)
        std::fflush(stdout);
}

void show_range(const LineEdit &e)
{
    char text[32];
    std::snprintf(text, sizeof text, " %5d-%-5d", e.start + 1, e.start + e.w + 1);
    status_field(co - RANGE_COL, text, e.row, e.left + e.col);
}

void show_insert_mark(const LineEdit &e)
{
    status_field(co - INSERT_MARK_COL, e.insert ? " Insert" : "       ", e.row, e.left + e.col);
}

void redraw(const LineEdit &e)
{
    cursorxy(e.row, e.left);
    sendcap(Tcap.ce);
    for (int i = e.start; i < e.len && i <= e.start + e.w; ++i)
        putch(e.buf[i]);
    show_range(e);
}

void scroll_right(LineEdit &e)
{
    e.start += e.h;
    e.col -= e.h;
    redraw(e);
}

void scroll_left(LineEdit &e)
{
    e.start -= e.h;
    e.col += e.h;
    redraw(e);
}

void refuse(LineEdit &e)
{
    putch(BELL);
    status_field(co - OUT_OF_BUFFER_COL, " Out of Buffer!", e.row, e.left + e.col);
    e.out_of_buffer = true;
}

// Removing " Out of Buffer!" clears row 0 from its column, so the status fields to its right
// are written again.
void remove_out_of_buffer(LineEdit &e)
{
    status_field(co - OUT_OF_BUFFER_COL, "               ", e.row, e.left + e.col);
    e.out_of_buffer = false;
    if (e.insert)
        show_insert_mark(e);
    show_range(e);
}

// Writes the window again from buffer index i to its end; for terminals that cannot insert or
// delete a character themselves.
void rewrite_from(const LineEdit &e, int i)
{
    cursorxy(e.row, e.left + (i - e.start));
    for (; i <= e.start + e.w; ++i)
        putch(i < e.len ? e.buf[i] : ' ');
    place_cursor(e);
}

// After a deletion the character that was just beyond the window comes into its last column.
void rewrite_last_column(const LineEdit &e)
{
    int last = e.start + e.w;
    if (last < e.len) {
        cursorxy(e.row, e.left + e.w);
        putch(e.buf[last]);
        place_cursor(e);
    }
}

void remove_at(LineEdit &e, int i)
{
    std::memmove(e.buf + i, e.buf + i + 1, size_t(e.len - i - 1));
    e.buf[e.len - 1] = ' ';
    e.len -= 1;
}

void delete_under_cursor(LineEdit &e)
{
    if (e.pos >= e.len)
        return;
    remove_at(e, e.pos);
    if (Tcap.has_dc) {
        sendcap(Tcap.dc);
        rewrite_last_column(e);
    } else {
        rewrite_from(e, e.pos);
    }
}

void delete_before_cursor(LineEdit &e)
{
    if (e.col == 0 && e.start >= e.h)
        scroll_left(e);
    if (e.col == 0) {
        delete_under_cursor(e);
        return;
    }
    e.pos -= 1;
    e.col -= 1;
    if (e.pos < e.len)
        remove_at(e, e.pos);
    sendcap(Tcap.le);
    if (Tcap.has_dc) {
        sendcap(Tcap.dc);
        rewrite_last_column(e);
    } else {
        rewrite_from(e, e.pos);
    }
}

// Types c at the cursor; false when the line has no room for it.
bool type_char(LineEdit &e, int c)
{
    if (e.col >= e.w)
        scroll_right(e);
    if (e.pos >= e.cap || (e.insert && e.len >= e.cap)) {
        refuse(e);
        return false;
    }
    if (e.insert) {
        if (e.pos < e.len)
            std::memmove(e.buf + e.pos + 1, e.buf + e.pos, size_t(e.len - e.pos));
        e.len += 1;
        if (Tcap.has_ic)
            sendcap(Tcap.ic);
    }
    if (e.len <= e.pos) {
        std::memset(e.buf + e.len, ' ', size_t(e.pos - e.len));
        e.len = e.pos + 1;
    }
    e.buf[e.pos] = static_cast<char>(c);
    putch(c);
    e.pos += 1;
    e.col += 1;
    if (e.insert && !Tcap.has_ic)
        rewrite_from(e, e.pos);
    return true;
}

void move_right(LineEdit &e)
{
    if (e.pos >= e.cap) {
        refuse(e);
        return;
    }
    if (e.col >= e.w)
        scroll_right(e);
    sendcap(Tcap.nd);
    e.pos += 1;
    e.col += 1;
}

void move_left(LineEdit &e)
{
    if (e.col == 0) {
        if (e.start < e.h)
            return;
        scroll_left(e);
    }
    e.pos -= 1;
    e.col -= 1;
    sendcap(Tcap.le);
}

void tab_forward(LineEdit &e)
{
    int step = 8 - e.pos % 8;
    e.pos += step;
    e.col += step;
    while (e.col > e.w)
        scroll_right(e);
    place_cursor(e);
}

void tab_back(LineEdit &e)
{
    if (e.pos == 0)
        return;
    int step = (e.pos - 1) % 8 + 1;
    e.pos -= step;
    e.col -= step;
    while (e.col < 0)
        scroll_left(e);
    place_cursor(e);
}

// Moves the window by half its width; the cursor keeps its window column.
void shift_window(LineEdit &e, int by)
{
    e.start += by;
    e.pos += by;
    redraw(e);
}

// The window for the current screen width: the asked width cut to the columns right of the
// line's start, the window starting at a multiple of half of it.
void fit_window(LineEdit &e)
{
    int room = std::max(co - 1 - e.left, 1);
    e.w = e.whole_row ? room : std::clamp(e.asked_w, 1, room);
    e.h = (e.w + 1) / 2;
    e.start = e.pos - e.pos % e.h;
    e.col = e.pos % e.h;
}

// Shows why the line is refused in place of the prompt, with the line's status fields again.
void too_long(const LineEdit &e, const char *what)
{
    char text[64];
    std::snprintf(text, sizeof text, "Line too long (%d characters at most)%s", e.cap, what);
    putch(BELL);
    mesg(MSG_ROW, TEXT_COL, text, e.row, e.left + e.col);
    if (e.insert)
        show_insert_mark(e);
    show_range(e);
}

// Notes the line as a bracketed paste finds it, so that a paste that does not fit is refused
// whole; keys that were typed end the paste.
void follow_paste(LineEdit &e, bool pasted)
{
    if (!pasted) {
        e.in_paste = e.refusing_paste = false;
        return;
    }
    if (e.in_paste)
        return;
    e.in_paste = true;
    e.before_paste.assign(e.buf, size_t(e.len));
    e.before_len = e.len;
    e.before_pos = e.pos;
}

// The paste under way did not fit: the line as it was before it, and the rest of it dropped.
void refuse_paste(LineEdit &e)
{
    std::memcpy(e.buf, e.before_paste.data(), e.before_paste.size());
    std::memset(e.buf + e.before_len, ' ', size_t(e.cap - e.before_len));
    e.len = e.before_len;
    e.pos = e.before_pos;
    e.refusing_paste = true;
    fit_window(e);
    redraw(e);
    too_long(e, ": paste refused");
}

// The line being edited while getline runs.
LineEdit *editing = nullptr;

// Only the input line lies in the editor's frame; a line elsewhere (the help viewer's) gets
// its own window fitted again.
void line_resized()
{
    if (redraw_screen != nullptr && editing->row == INPUT_ROW)
        redraw_screen();
    fit_window(*editing);
    redraw(*editing);
    if (editing->insert)
        show_insert_mark(*editing);
}

// Puts line_resized in place for the time of one getline call.
struct ResizeScope {
    LineEdit *outer_line;
    void (*outer_hook)();
    explicit ResizeScope(LineEdit *e) : outer_line(editing), outer_hook(on_resize)
    {
        editing = e;
        on_resize = line_resized;
    }
    ~ResizeScope()
    {
        editing = outer_line;
        on_resize = outer_hook;
    }
    ResizeScope(const ResizeScope &) = delete;
    ResizeScope &operator=(const ResizeScope &) = delete;
};

} // namespace

void (*redraw_screen)() = nullptr;

int getline(char *buf, int size, int pos, int len, int row, int col, int w)
{
    if (size < 1)
        return -1;
    LineEdit e{};
    e.buf = buf;
    e.cap = std::max(size - 1, 0);
    e.len = std::clamp(len, 0, e.cap);
    e.pos = std::clamp(pos, 0, e.cap);
    e.asked_w = w;
    e.whole_row = w >= co - 1 - col;
    e.row = row;
    e.left = col;
    std::memset(buf + e.len, ' ', size_t(size - e.len));
    fit_window(e);
    ResizeScope resizing(&e);
    redraw(e);
    for (;;) {
        int key = getkey();
        follow_paste(e, key_was_pasted() != 0);
        if (e.refusing_paste)
            continue;
        if (e.out_of_buffer)
            remove_out_of_buffer(e);
        if (key >= ' ' && key < 127) {
            if (type_char(e, key))
                continue;
            if (e.in_paste)
                refuse_paste(e);
            else
                e.cut = true;
            continue;
        }
        switch (key) {
        case KEY_RIGHT: move_right(e); break;
        case KEY_LEFT: move_left(e); break;
        case KEY_DELETE: delete_before_cursor(e); break;
        case KEY_F4:
        case KEY_SHIFT_F4: delete_under_cursor(e); break;
        case KEY_CTRL_D:
            sendcap(Tcap.ce);
            e.len = std::min(e.len, e.pos);
            e.cut = e.cut && e.len > 0;     // a cut line is taken by no Return until it is emptied
            break;
        case KEY_F3:
        case KEY_CTRL_E:
            e.insert = !e.insert;
            show_insert_mark(e);
            show_range(e);
            break;
        case KEY_TAB: tab_forward(e); break;
        case KEY_CTRL_F: tab_back(e); break;
        case KEY_UP:
            if (e.start >= e.h)
                shift_window(e, -e.h);
            break;
        case KEY_DOWN: shift_window(e, e.h); break;
        case KEY_HOME:
            e.start = e.pos = e.col = 0;
            redraw(e);
            break;
        case KEY_RETURN:
            if (e.cut) {
                too_long(e, "");
                break;
            }
            if (e.insert)
                status_clear(std::min(ACCEPT_CLEAR_COL, co - INSERT_MARK_COL), e.row, e.left + e.col);
            buf[e.len] = '\0';
            lpos = e.pos;
            lmxpos = e.len;
            return e.len;
        case KEY_INTERRUPT_CODE:
        case KEY_SHIFT_F8:
            if (e.insert) {
                e.insert = false;
                show_insert_mark(e);
                show_range(e);
            }
            buf[0] = '\0';
            lpos = lmxpos = 0;
            return -1;
        default: putch(BELL); break;
        }
    }
}

int readword(char *buf, int size, char **word)
{
    lpos = lmxpos = 0;
    int n = getline(buf, size, 0, 0, INPUT_ROW, TEXT_COL, size);
    clrmsg(INPUT_ROW, TEXT_COL);
    *word = nullptr;
    if (n < 0)
        return -1;
    char *p = buf;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '\0')
        return 0;
    char *end = p;
    while (*end != '\0' && !std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    *end = '\0';
    *word = p;
    return 1;
}

int scanword(const char **p, char *out, int max)
{
    const char *s = *p;
    while (*s == ' ' || *s == '\t')
        ++s;
    int n = 0;
    while (*s != '\0' && !std::isspace(static_cast<unsigned char>(*s)) && n < max)
        out[n++] = *s++;
    if (*s != '\0' && std::isspace(static_cast<unsigned char>(*s)))
        ++s;
    while (*s == ' ' || *s == '\t')
        ++s;
    out[n] = '\0';
    *p = s;
    return n;
}

int scanword(char **p, char *out, int max)
{
    const char *s = *p;
    int n = scanword(&s, out, max);
    *p += s - *p;
    return n;
}

void getunget()
{
    if (batch)
        return;
    unget(readchar());
}

void getdismiss()
{
    if (batch)
        return;
    int byte = readchar();
    if (byte != KEY_INTERRUPT_CODE)
        unget(byte);
}

void getswallow()
{
    if (!batch)
        getkey();
}

int waitkey()
{
    if (batch)
        return 0;
    int key = getkey();
    if (key == KEY_INTERRUPT_CODE)
        error("abbruch in waitkey\n");
    return key;
}
