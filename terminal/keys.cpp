// Keys: the 21-row key table, the key reader that turns the byte sequences of cursor and
// function keys into key codes, the key section of the init file and the interactive
// definition of key sequences. Sequences come from termcap at start and are replaced by the
// init file and by defkeys; a row without a sequence has length 0 and never matches.
// Beyond the table the reader knows the sequences today's terminals send for the arrows, Home
// and the function keys (the table wins where both name a sequence), waits only a short time
// for the rest of a sequence, reads an escape sequence that names no key to its end, and takes
// a bracketed paste as typed text whose line ends are blanks.
#include "terminal/terminal.h"
#include "terminal/pager.h"

#include <poll.h>
#include <termcap.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

void (*on_resize)() = nullptr;

// Rows in table order; the reader tries them in this order. To add a key, append a row and raise
// keytablen: the init file lists the rows by number and name, so rows never change places.
// The key labelled F1 sends k1 on every terminal in use today, so F1..F8 take k1..k8 and the
// shifted ones the entry's shifted F1..F8 (termcap F3..FA, terminfo kf13..kf20).
KeyRow keytab[keytablen] = {
    {"UP", KEY_UP, "ku", {}, 0, nullptr},           // arrow up
    {"DOWN", KEY_DOWN, "kd", {}, 0, nullptr},         // arrow down
    {"RIGHT", KEY_RIGHT, "kr", {}, 0, nullptr},        // arrow right
    {"LEFT", KEY_LEFT, "kl", {}, 0, nullptr},          // arrow left
    {"HOME", KEY_HOME, "kh", {}, 0, nullptr},         // home key (0x0E when the entry has none)
    {"F1", KEY_F1, "k1", {}, 0, nullptr},          // reduce
    {"F2", KEY_F2, "k2", {}, 0, nullptr},          // insert a file
    {"F3", KEY_F3, "k3", {}, 0, nullptr},          // redraw; insert mode in the line editor
    {"F4", KEY_F4, "k4", {}, 0, nullptr},          // help; delete character in the line editor
    {"F5", KEY_F5, "k5", {}, 0, nullptr},          // put pick buffer S0
    {"F6", KEY_F6, "k6", {}, 0, nullptr},          // put pick buffer S1
    {"F7", KEY_F7, "k7", {}, 0, nullptr},          // put pick buffer S2
    {"F8", KEY_F8, "k8", {}, 0, nullptr},          // command line
    {"SHIFT_F1", KEY_SHIFT_F1, "F3", {}, 0, nullptr},    // reduce without a step limit
    {"SHIFT_F2", KEY_SHIFT_F2, "F4", {}, 0, nullptr},    // write the expression to a file
    {"SHIFT_F3", KEY_SHIFT_F3, "F5", {}, 0, nullptr},    // redraw in full
    {"SHIFT_F4", KEY_SHIFT_F4, "F6", {}, 0, nullptr},    // delete character in the line editor
    {"SHIFT_F5", KEY_SHIFT_F5, "F7", {}, 0, nullptr},    // pick into S0
    {"SHIFT_F6", KEY_SHIFT_F6, "F8", {}, 0, nullptr},    // pick into S1
    {"SHIFT_F7", KEY_SHIFT_F7, "F9", {}, 0, nullptr},    // pick into S2
    {"SHIFT_F8", KEY_SHIFT_F8, "FA", {}, 0, nullptr},    // cancel the line editor, end editing
    {"DELETE", KEY_DELETE, "kD", {}, 0, nullptr},      // the Delete key: as the delete byte 127
    {"UNDO", KEY_UNDO, nullptr, {}, 0, "\x1f"},      // ctrl-_ (and Alt-U): undo the last change
    {"REDO", KEY_REDO, nullptr, {}, 0, "\x1b" "e"},  // Alt-E: redo what undo took back
    {"STEPPER", KEY_STEPPER, nullptr, {}, 0, "\x14"},   // ctrl-T: the step view
    {"END", KEY_END, "@7", {}, 0, nullptr},         // the End key: the result in the step view
};

namespace {

constexpr int ESCAPE_WAIT_MS = 100;     // how long the rest of a sequence may take to arrive
constexpr int NO_BYTE = -2;             // read_byte: nothing arrived in time
constexpr size_t PASTE_MAX = 1 << 20;   // a longer paste is cut here

// The sequences of the arrows, Home, End, Delete and F1..F8, plain and shifted, in the CSI and
// SS3 forms of xterm, tmux and screen, the rxvt forms and those of the Linux console; Alt-U.
constexpr struct {
    std::string_view seq;
    int code;
} alternatives[] = {
    {"\033[A", KEY_UP}, {"\033OA", KEY_UP}, {"\033[B", KEY_DOWN}, {"\033OB", KEY_DOWN},
    {"\033[C", KEY_RIGHT}, {"\033OC", KEY_RIGHT}, {"\033[D", KEY_LEFT}, {"\033OD", KEY_LEFT},
    {"\033[1~", KEY_HOME}, {"\033[H", KEY_HOME}, {"\033OH", KEY_HOME}, {"\033[7~", KEY_HOME},
    {"\033OP", KEY_F1}, {"\033[11~", KEY_F1}, {"\033[[A", KEY_F1},
    {"\033OQ", KEY_F2}, {"\033[12~", KEY_F2}, {"\033[[B", KEY_F2},
    {"\033OR", KEY_F3}, {"\033[13~", KEY_F3}, {"\033[[C", KEY_F3},
    {"\033OS", KEY_F4}, {"\033[14~", KEY_F4}, {"\033[[D", KEY_F4},
    {"\033[15~", KEY_F5}, {"\033[[E", KEY_F5}, {"\033[17~", KEY_F6}, {"\033[18~", KEY_F7},
    {"\033[19~", KEY_F8},
    {"\033[1;2P", KEY_SHIFT_F1}, {"\033O2P", KEY_SHIFT_F1}, {"\033[11;2~", KEY_SHIFT_F1},
    {"\033[1;2Q", KEY_SHIFT_F2}, {"\033O2Q", KEY_SHIFT_F2}, {"\033[12;2~", KEY_SHIFT_F2},
    {"\033[1;2R", KEY_SHIFT_F3}, {"\033O2R", KEY_SHIFT_F3}, {"\033[13;2~", KEY_SHIFT_F3},
    {"\033[1;2S", KEY_SHIFT_F4}, {"\033O2S", KEY_SHIFT_F4}, {"\033[14;2~", KEY_SHIFT_F4},
    {"\033[15;2~", KEY_SHIFT_F5}, {"\033[17;2~", KEY_SHIFT_F6}, {"\033[18;2~", KEY_SHIFT_F7},
    {"\033[19;2~", KEY_SHIFT_F8},
    {"\033[3~", KEY_DELETE}, {"\033u", KEY_UNDO},
    {"\033[F", KEY_END}, {"\033OF", KEY_END}, {"\033[4~", KEY_END}, {"\033[8~", KEY_END},
};

constexpr std::string_view PASTE_START = "\033[200~";
constexpr std::string_view PASTE_END = "\033[201~";

std::string keybuf;                     // the bytes read for one key
std::string pushback;                   // bytes given back by unget, the next one last
std::string pasted;                     // the rest of a bracketed paste, the next one first
size_t pasted_next = 0;
bool last_key_pasted = false;

const char HEADER[] = "key definitions :";

// One byte of standard input; -1 at its end, on a read error or once the session has ended;
// NO_BYTE when wait_ms (not negative) passed without one. The screen is brought up to date
// before the program waits; a change of the window's size is taken while a key is awaited
// where a redraw is in place (elsewhere it waits for such a wait).
int read_byte(int wait_ms = -1)
{
    if (!pushback.empty()) {
        unsigned char b = static_cast<unsigned char>(pushback.back());
        pushback.pop_back();
        return b;
    }
    std::fflush(stdout);
    for (;;) {
        if (session_ended())
            return -1;
        if (wait_ms < 0 && on_resize != nullptr && take_size_change()) {
            on_resize();
            std::fflush(stdout);
            continue;
        }
        pollfd in{STDIN_FILENO, POLLIN, 0};
        int ready = poll(&in, 1, wait_ms);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return NO_BYTE;
        unsigned char b;
        ssize_t n = read(STDIN_FILENO, &b, 1);
        if (n == 1)
            return b;
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return -1;
    }
}

bool printable_ascii(int b)
{
    return b >= 0 && b < 128 && std::isprint(b);
}

bool is_final(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// An escape sequence (ESC [ or ESC O) that is complete: ended by its final byte. The Linux
// console's F1..F5 are ESC [ [ and one more byte.
bool escape_complete(std::string_view s)
{
    if (s.size() < 3 || s[0] != ESC || (s[1] != '[' && s[1] != 'O'))
        return false;
    if (s[1] == '[' && s[2] == '[')
        return s.size() >= 4;
    return is_final(static_cast<unsigned char>(s.back()));
}

// The escape character alone, or an escape sequence still missing its final byte.
bool escape_open(std::string_view s)
{
    if (s.empty() || s[0] != ESC)
        return false;
    return s.size() == 1 || ((s[1] == '[' || s[1] == 'O') && !escape_complete(s));
}

// The byte just appended to s belongs to the escape sequence s began.
bool escape_takes(std::string_view s)
{
    unsigned char b = static_cast<unsigned char>(s.back());
    if (s[0] != ESC)
        return false;
    if (s.size() == 2)
        return b == '[' || b == 'O';
    return b >= 0x20 && b <= 0x7E;
}

// The code of the table row or the alternative that is exactly s, else 0; table rows first.
int exact_code(std::string_view s)
{
    for (const KeyRow &row : keytab)
        if (row.len > 0 && s == std::string_view(reinterpret_cast<const char *>(row.seq), size_t(row.len)))
            return row.code;
    for (const auto &alt : alternatives)
        if (s == alt.seq)
            return alt.code;
    return s == PASTE_START ? -1 : 0;
}

// s begins a sequence that some table row or alternative (or the paste mark) has in full.
bool begins_known(std::string_view s)
{
    auto begins = [&](std::string_view seq) { return seq.size() > s.size() && seq.substr(0, s.size()) == s; };
    for (const KeyRow &row : keytab)
        if (begins(std::string_view(reinterpret_cast<const char *>(row.seq), size_t(row.len))))
            return true;
    for (const auto &alt : alternatives)
        if (begins(alt.seq))
            return true;
    return begins(PASTE_START);
}

// Reads a bracketed paste up to its end mark into `pasted`: line ends and tabs become blanks,
// other control bytes and bytes beyond ASCII are dropped, and so are leading blanks (a blank
// typed first asks for the text of the expression at the cursor).
void read_paste()
{
    std::string raw;
    for (int b; (b = read_byte()) >= 0;) {
        if (raw.size() >= PASTE_MAX + PASTE_END.size())
            raw.erase(PASTE_MAX, 1);    // keeps the last bytes, to see the end mark
        raw.push_back(static_cast<char>(b));
        if (raw.size() >= PASTE_END.size() && raw.compare(raw.size() - PASTE_END.size(), PASTE_END.size(), PASTE_END) == 0) {
            raw.resize(raw.size() - PASTE_END.size());
            break;
        }
    }
    pasted.clear();
    pasted_next = 0;
    for (char byte : raw) {
        unsigned char b = static_cast<unsigned char>(byte);
        if (b == '\r' || b == '\n' || b == '\t')
            b = ' ';
        if (b < 0x20 || b >= 0x7F || (b == ' ' && pasted.empty()))
            continue;
        pasted.push_back(static_cast<char>(b));
    }
}

// The next character of a paste, or -1 when none is left.
int next_pasted()
{
    if (pasted_next < pasted.size())
        return static_cast<unsigned char>(pasted[pasted_next++]);
    pasted.clear();
    pasted_next = 0;
    return -1;
}

int single_key(int b)
{
    if (b == '\n')
        return KEYCODE_NEWLINE;
    if (b == ESC)
        return KEYCODE_ESCAPE;
    return b;
}

constexpr const char LISTING_TITLE[] = " ---------- key definitions -------------\r\n"
                                      "please enter number of key to define :\r\n";

// The screen listing of the key table that defkeys shows, with the cursor at the prompt; a
// page at a time in a window too small for it, and then the title and the prompt alone, the
// cursor after it.
void show_listing()
{
    std::string text = std::string(LISTING_TITLE) + "\n\n\n";
    for (int i = 0; i < keytablen; ++i) {
        char head[32];
        std::snprintf(head, sizeof head, "%2d : %8s : ", i, keytab[i].name);
        text += head;
        for (int k = 0; k < keytab[i].len; ++k) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02x ", keytab[i].seq[k]);
            text += byte;
        }
        text += i % 2 == 0 ? "    " : "\r\n";
    }
    text.erase(text.size() - 2);        // the last line ends the screen: no line end after it
    if (text_rows(text) <= li) {
        clearscreen();
        std::fputs(text.c_str(), stdout);
        cursorxy(1, 40);
        return;
    }
    page_text(text);
    clearscreen();
    std::string alone = LISTING_TITLE;
    std::fputs(alone.erase(alone.size() - 2).c_str(), stdout);
}

// The row number typed for defkeys: digits, echoed, ended by any other byte; -1 without digits.
int read_rownumber()
{
    int number = -1;
    for (;;) {
        int c = read_byte();
        if (c < '0' || c > '9')
            return number;
        putch(c);
        number = (number < 0 ? 0 : number * 10) + (c - '0');
        if (number > keytablen)
            number = keytablen;     // already too big; keeps the value from overflowing
    }
}

// Reads one key sequence for defkeys: up to 16 bytes, echoed, ended by two blanks in a row.
// Answers the length without the two blanks, or -1 when 16 bytes came without them.
int read_sequence(unsigned char *seq)
{
    int n = 0;
    while (n < KEYSEQ_MAX + 1) {
        int c = read_byte();
        seq[n++] = static_cast<unsigned char>(c);
        std::printf("0x%02x ", seq[n - 1]);
        if (n >= 2 && seq[n - 1] == ' ' && seq[n - 2] == ' ')
            return n - 2;
    }
    return -1;
}

// Reading the key section: the file's characters, one at a time.
bool is_blank(int c)
{
    return c == ' ' || c == '\t';
}

int skip_space(FILE *file)
{
    int c;
    do
        c = std::getc(file);
    while (c != EOF && std::isspace(c));
    return c;
}

// Only white space is left in the file; otherwise the file stays where it was.
bool at_end(FILE *file)
{
    int c = skip_space(file);
    if (c == EOF)
        return true;
    std::ungetc(c, file);
    return false;
}

int hex_value(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads "%*d : %s :" of one row line into name; false when the line does not have that form.
bool read_row_head(FILE *file, char *name, int size)
{
    int c = skip_space(file);
    if (c == '+' || c == '-')
        c = std::getc(file);
    if (c < '0' || c > '9')
        return false;
    while (c >= '0' && c <= '9')
        c = std::getc(file);
    if (std::isspace(c))
        c = skip_space(file);
    if (c != ':')
        return false;
    c = skip_space(file);
    int n = 0;
    while (c != EOF && !std::isspace(c)) {
        if (n < size - 1)
            name[n++] = static_cast<char>(c);
        c = std::getc(file);
    }
    name[n] = '\0';
    if (n == 0)
        return false;
    if (std::isspace(c))
        c = skip_space(file);
    return c == ':';
}

// Reads the hexadecimal bytes of a row line and its end ("--" and blanks up to the newline).
// Answers the number of bytes, or -1 when the line is malformed or has more than 15 bytes.
int read_row_bytes(FILE *file, unsigned char *seq)
{
    int n = 0;
    int c = std::getc(file);
    for (;;) {
        while (is_blank(c))
            c = std::getc(file);
        if (hex_value(c) < 0)
            break;
        int value = 0;
        int next = std::getc(file);
        if (c == '0' && (next == 'x' || next == 'X')) {
            c = std::getc(file);
            if (hex_value(c) < 0)
                return -1;
        } else {
            std::ungetc(next, file);
        }
        while (hex_value(c) >= 0) {
            value = (value * 16 + hex_value(c)) & 0xff;
            c = std::getc(file);
        }
        if (!is_blank(c) && c != '-' && c != '\n')
            return -1;
        if (n == KEYSEQ_MAX)
            return -1;
        seq[n++] = static_cast<unsigned char>(value);
    }
    while (c == '-' || is_blank(c))
        c = std::getc(file);
    return c == '\n' ? n : -1;
}

} // namespace

void key_setseq(int i, const unsigned char *s, int n)
{
    std::memcpy(keytab[i].seq, s, size_t(n));
    keytab[i].seq[n] = '\0';
    keytab[i].len = n;
}

// Called by termcaps while the entry is loaded: the arrow and home keys take the loaded
// sequences (with the home key's fallback), the function keys the entry's own strings.
void keys_from_termcap()
{
    const std::string *arrows[] = {&Tcap.ku, &Tcap.kd, &Tcap.kr, &Tcap.kl, &Tcap.kh};
    for (int i = 0; i < keytablen; ++i) {
        std::string seq;
        if (i < 5) {
            seq = *arrows[i];
        } else if (keytab[i].cap == nullptr) {
            seq = keytab[i].preset;
        } else if (const char *s = tgetstr(keytab[i].cap, nullptr)) {
            seq = s;
        }
        if (seq.size() > KEYSEQ_MAX)
            seq.clear();            // no key sends that much; the row keeps no sequence
        key_setseq(i, reinterpret_cast<const unsigned char *>(seq.data()), int(seq.size()));
    }
}

int readchar()
{
    return read_byte();
}

void unget(int c)
{
    if (c >= 0)
        pushback.push_back(static_cast<char>(c & 0xff));
}

int keypressed()
{
    return 0;
}

int key_was_pasted()
{
    return last_key_pasted ? 1 : 0;
}

// Reads one key. Bytes are read while they begin a known sequence or an escape sequence that
// is not complete yet, each within ESCAPE_WAIT_MS of the one before. A known sequence answers
// its code (the key table first). An escape sequence that names no key answers
// KEYCODE_UNKNOWN; any other bytes read after the first are given back to be read again.
int getkey()
{
    last_key_pasted = false;
    if (pushback.empty()) {
        if (int c = next_pasted(); c >= 0) {
            last_key_pasted = true;
            return c;
        }
    }
    int b = read_byte();
    if (b < 0)
        return KEYCODE_EOF;
    if (printable_ascii(b))
        return b;
    keybuf.assign(1, static_cast<char>(b));
    for (;;) {
        int code = exact_code(keybuf);
        if (code > 0)
            return code;
        if (code < 0) {
            read_paste();
            return getkey();
        }
        if (!begins_known(keybuf) && !escape_open(keybuf))
            break;
        int next = read_byte(ESCAPE_WAIT_MS);
        if (next < 0)
            break;
        keybuf.push_back(static_cast<char>(next));
        if (!begins_known(keybuf) && exact_code(keybuf) == 0 && !escape_takes(keybuf)) {
            keybuf.pop_back();
            unget(next);
            break;
        }
    }
    if (keybuf.size() > 1 && keybuf[0] == static_cast<char>(ESC) && (keybuf[1] == '[' || keybuf[1] == 'O'))
        return KEYCODE_UNKNOWN;
    for (size_t i = keybuf.size(); i-- > 1;)
        unget(static_cast<unsigned char>(keybuf[i]));
    return single_key(b);
}

int readkeys(FILE *file)
{
    int c;
    do
        c = std::getc(file);
    while (c != EOF && c != 'k');
    if (c == EOF)
        return 0;
    for (const char *p = HEADER + 1; *p != '\0'; ++p)
        if (std::getc(file) != *p)
            return 0;
    if (std::getc(file) != '\n')
        return 0;
    for (int i = 0; i < keytablen; ++i) {
        char name[32];
        unsigned char seq[KEYSEQ_MAX];
        if (i == KEYTAB_FIRST_ROWS && at_end(file))
            return 1;           // a section from before the later rows: they keep their keys
        if (!read_row_head(file, name, int(sizeof name)) || std::strcmp(name, keytab[i].name) != 0)
            return 0;
        int n = read_row_bytes(file, seq);
        if (n < 0)
            return 0;
        if (n > 0)
            key_setseq(i, seq, n);
    }
    return 1;
}

void showkeys(FILE *stream)
{
    if (stream == stdout) {
        show_listing();
        return;
    }
    std::fprintf(stream, "%s\n", HEADER);
    for (int i = 0; i < keytablen; ++i) {
        std::fprintf(stream, "%2d : %8s : ", i, keytab[i].name);
        for (int k = 0; k < keytab[i].len; ++k)
            std::fprintf(stream, "%x ", keytab[i].seq[k]);
        std::fputs("--\n", stream);
    }
}

// Interactive definition: pick a row by number, then press the key and two blanks.
void defkeys()
{
    for (;;) {
        show_listing();
        int row = read_rownumber();
        if (row < 0 || row >= keytablen)
            return;
        cursorxy(2, 0);
        std::fputs("please press key(s), terminated by two spaces  \n", stdout);
        cursorxy(3, 0);
        unsigned char seq[KEYSEQ_MAX + 1];
        int n = read_sequence(seq);
        const char *refusal = nullptr;
        if (n < 0)
            refusal = "sequence is too long !                        \n  ";
        else if (printable_ascii(seq[0]))
            refusal = "sequence must start with a nonprintable char !\n  ";
        if (refusal != nullptr) {
            cursorxy(2, 0);
            std::fputs(refusal, stdout);
            read_byte();
        } else {
            key_setseq(row, seq, n);
        }
    }
}
