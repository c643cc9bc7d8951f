// Keys: the 21-row key table, the key reader that turns the byte sequences of cursor and
// function keys into key codes, the key section of the init file and the interactive
// definition of key sequences. Sequences come from termcap at start and are replaced by the
// init file and by defkeys; a row without a sequence has length 0 and never matches.
#include "terminal/terminal.h"

#include <termcap.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

// Rows in table order; the reader tries them in this order. To add a key, append a row and raise
// keytablen: the init file lists the rows by number and name, so rows never change places.
// On entries without k0 (today's terminals: k1 is the key labelled F1) the function keys take
// k1..k8 and the shifted ones the entry's shifted F1..F8 (termcap F3..FA, terminfo kf13..kf20).
KeyRow keytab[keytablen] = {
    {"UP", 28, "ku", "ku", {}, 0},              // arrow up
    {"DOWN", 11, "kd", "kd", {}, 0},            // arrow down
    {"RIGHT", 12, "kr", "kr", {}, 0},           // arrow right
    {"LEFT", 8, "kl", "kl", {}, 0},             // arrow left
    {"HOME", 30, "kh", "kh", {}, 0},            // home key (0x0E when the entry has none)
    {"F1", 350, "k0", "k1", {}, 0},             // reduce
    {"F2", 352, "k1", "k2", {}, 0},             // insert a file
    {"F3", 355, "k2", "k3", {}, 0},             // redraw; insert mode in the line editor
    {"F4", 358, "k3", "k4", {}, 0},             // help; delete character in the line editor
    {"F5", 360, "k4", "k5", {}, 0},             // put pick buffer S0
    {"F6", 362, "k5", "k6", {}, 0},             // put pick buffer S1
    {"F7", 364, "k6", "k7", {}, 0},             // put pick buffer S2
    {"F8", 366, "k7", "k8", {}, 0},             // command line
    {"SHIFT_F1", 351, "k8", "F3", {}, 0},       // reduce without a step limit
    {"SHIFT_F2", 353, "k9", "F4", {}, 0},       // write the expression to a file
    {"SHIFT_F3", 356, "l0", "F5", {}, 0},       // redraw in full
    {"SHIFT_F4", 359, "l1", "F6", {}, 0},       // delete character in the line editor
    {"SHIFT_F5", 361, "l2", "F7", {}, 0},       // pick into S0
    {"SHIFT_F6", 363, "l3", "F8", {}, 0},       // pick into S1
    {"SHIFT_F7", 365, "l4", "F9", {}, 0},       // pick into S2
    {"SHIFT_F8", 367, "l5", "FA", {}, 0},       // cancel the line editor, end editing
};

namespace {

constexpr int PUSHBACK_MAX = 64;

unsigned char keybuf[KEYSEQ_MAX + 1];   // the bytes read for one key
int keybuf_len = 0;                     // how many of them
int pushback[PUSHBACK_MAX];             // bytes given back by unget, last one on top
int pushback_len = 0;

const char HEADER[] = "key definitions :";

// One byte of standard input, or -1 at its end or on a read error. The screen is brought up to
// date before the program waits.
int read_byte()
{
    if (pushback_len > 0)
        return pushback[--pushback_len];
    std::fflush(stdout);
    unsigned char b;
    for (;;) {
        ssize_t n = read(STDIN_FILENO, &b, 1);
        if (n == 1)
            return b;
        if (n < 0 && errno == EINTR)
            continue;
        return -1;
    }
}

bool printable_ascii(int b)
{
    return b >= 0 && b < 128 && std::isprint(b);
}

// Compares the key buffer with a row: 0 equal, 1 a proper prefix of the row's sequence, -1 else.
int compare_row(const KeyRow &row)
{
    if (row.len == 0 || keybuf_len > row.len || std::memcmp(keybuf, row.seq, size_t(keybuf_len)) != 0)
        return -1;
    return keybuf_len == row.len ? 0 : 1;
}

// The screen listing of the key table that defkeys shows.
void show_listing()
{
    clearscreen();
    std::fputs(" ---------- key definitions -------------\r\n", stdout);
    std::fputs("please enter number of key to define :\r\n\n\n\n", stdout);
    for (int i = 0; i < keytablen; ++i) {
        std::printf("%2d : %8s : ", i, keytab[i].name);
        for (int k = 0; k < keytab[i].len; ++k)
            std::printf("0x%02x ", keytab[i].seq[k]);
        std::fputs(i % 2 == 0 ? "    " : "\r\n", stdout);
    }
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
    bool has_k0 = tgetstr("k0", nullptr) != nullptr;
    for (int i = 0; i < keytablen; ++i) {
        std::string seq;
        if (i < 5) {
            seq = *arrows[i];
        } else {
            const char *cap = has_k0 ? keytab[i].cap : keytab[i].cap_nok0;
            const char *s = tgetstr(cap, nullptr);
            if (s != nullptr)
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
    if (c >= 0 && pushback_len < PUSHBACK_MAX)
        pushback[pushback_len++] = c & 0xff;
}

int keypressed()
{
    return 0;
}

// Reads one key. Rows are tried in order and the buffer only grows, so a row is compared with
// every byte read so far; when no row matches, the bytes after the first are dropped.
int getkey()
{
    int b = read_byte();
    if (b < 0)
        return KEYCODE_EOF;
    keybuf[0] = static_cast<unsigned char>(b);
    keybuf_len = 1;
    if (!printable_ascii(b)) {
        for (const KeyRow &row : keytab) {
            int cmp;
            while ((cmp = compare_row(row)) == 1) {
                int next = read_byte();
                if (next < 0)
                    break;
                keybuf[keybuf_len++] = static_cast<unsigned char>(next);
            }
            if (cmp == 0)
                return row.code;
            if (cmp == 1)
                break;              // input ended inside a sequence
        }
    }
    if (b == '\n')
        return KEYCODE_NEWLINE;
    if (b == 27)
        return KEYCODE_ESCAPE;
    return b;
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
        cursorxy(1, 40);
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
