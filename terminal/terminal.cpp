// The terminal: loading the termcap entry, its three modes and the output primitives.
// Raw mode is the editor's; line mode is raw mode with the interrupt key raising SIGINT, for a
// reduction on the editor's screen; the saved mode is the user's. The terminal is always given
// back in its saved mode: at exit (atexit) and on fatal signals, whose handler only restores
// the mode and writes te/ke/BD (tcsetattr, write) before re-raising. SIGHUP and SIGTERM only
// mark the end of the session (the key reader then answers the end of input, so the editor
// leaves as it does at the end of input) and interrupt a reduction under way; a second one is
// fatal at once. SIGWINCH only marks the size as changed; SIGINT outside a reduction does nothing.
//
// Capabilities used (fallback when the entry lacks them):
//   ku kd kr kl   arrow keys; essential              kh   home key; the byte 0x0E
//   cl ce cd      clear screen/line/rest; essential  up do nd le  cursor moves; ku kd kr kl
//   cm            cursor motion; essential           ho   cursor home; kh
//   ti te ks ke   motion mode, keypad on/off; none   ml mu  memory lock/unlock; none
//   ic            insert character; 0x05             dc   delete character; none
//   so se us ue   standout and underline; none       li co  lines, columns; 24 and 80
//   BE BD         bracketed paste on/off; none
#include "terminal/terminal.h"

#include <termcap.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

int li = 24;
int co = 80;
TermCaps Tcap;

namespace {

// One capability the loader reads, in reading order.
struct CapRow {
    const char *name;                   // termcap name
    std::string TermCaps::*field;       // where it is kept
    bool essential;                     // the terminal is unusable without it
    std::string TermCaps::*copy_of;     // fallback: this capability's value (null: none)
    const char *fallback;               // fallback text when copy_of is null
};

constexpr CapRow captb[] = {
    {"ku", &TermCaps::ku, true, nullptr, ""},
    {"kd", &TermCaps::kd, true, nullptr, ""},
    {"kr", &TermCaps::kr, true, nullptr, ""},
    {"kl", &TermCaps::kl, true, nullptr, ""},
    {"kh", &TermCaps::kh, false, nullptr, "\x0e"},
    {"up", &TermCaps::up, false, &TermCaps::ku, ""},
    {"do", &TermCaps::do_, false, &TermCaps::kd, ""},
    {"nd", &TermCaps::nd, false, &TermCaps::kr, ""},
    {"le", &TermCaps::le, false, &TermCaps::kl, ""},
    {"ho", &TermCaps::ho, false, &TermCaps::kh, ""},
    {"ti", &TermCaps::ti, false, nullptr, ""},
    {"te", &TermCaps::te, false, nullptr, ""},
    {"cl", &TermCaps::cl, true, nullptr, ""},
    {"ce", &TermCaps::ce, true, nullptr, ""},
    {"cd", &TermCaps::cd, true, nullptr, ""},
    {"ic", &TermCaps::ic, false, nullptr, "\x05"},
    {"dc", &TermCaps::dc, false, nullptr, ""},
    {"cm", &TermCaps::cm, true, nullptr, ""},
    {"ks", &TermCaps::ks, false, nullptr, ""},
    {"ke", &TermCaps::ke, false, nullptr, ""},
    {"ml", &TermCaps::ml, false, nullptr, ""},
    {"mu", &TermCaps::mu, false, nullptr, ""},
};

// Signals whose default action ends the process; while raw mode is on they restore the terminal.
constexpr int fatal_signals[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGILL};
// Signals that end the session in order (the changed expression is kept).
constexpr int end_signals[] = {SIGHUP, SIGTERM};

enum Mode { MODE_SAVED, MODE_RAW, MODE_LINE };

bool sizes_only = false;                // the loader stops after the sizes
bool first_switch = true;               // the mode of the terminal is still to be saved
termios saved_mode;                     // the mode found at the first switch
termios raw_mode;                       // the editor's mode
volatile sig_atomic_t raw_on = 0;       // the terminal is not in its saved mode (signal handler)
Mode mode = MODE_SAVED;
bool exit_hooks_installed = false;      // atexit and the signal handlers are in place
volatile sig_atomic_t end_signal = 0;   // SIGHUP or SIGTERM arrived: the session ends
volatile sig_atomic_t size_changed = 0; // SIGWINCH arrived since the size was last read

char leave_bytes[256];                  // te, ke and BD as tputs sends them, for the handler
volatile sig_atomic_t leave_len = 0;
std::string *capture = nullptr;         // where capture_char collects tputs output

int capture_char(int c)
{
    capture->push_back(static_cast<char>(c));
    return c;
}

// What tputs sends for cap (padding expanded), collected rather than written.
std::string rendered(const std::string &cap)
{
    std::string out;
    if (!cap.empty()) {
        capture = &out;
        tputs(cap.c_str(), 1, capture_char);
        capture = nullptr;
    }
    return out;
}

void prepare_leave_bytes()
{
    std::string bytes = rendered(Tcap.bd) + rendered(Tcap.te) + rendered(Tcap.ke);
    size_t n = std::min(bytes.size(), sizeof leave_bytes);
    std::memcpy(leave_bytes, bytes.data(), n);
    leave_len = static_cast<sig_atomic_t>(n);
}

void on_fatal_signal(int sig)
{
    if (raw_on) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
        ssize_t ignored = write(STDOUT_FILENO, leave_bytes, size_t(leave_len));
        (void)ignored;
        raw_on = 0;
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The first SIGHUP or SIGTERM ends the session at the next wait for a key; raising SIGINT stops
// a reduction under way (its handler is in place then; otherwise on_interrupt ignores it).
void on_end_signal(int sig)
{
    if (end_signal != 0)
        on_fatal_signal(sig);
    end_signal = sig;
    std::raise(SIGINT);
}

void on_interrupt(int) {}

void on_size_change(int)
{
    size_changed = 1;
}

// At exit the terminal goes back to its saved mode; a session ended by a signal then ends the
// process by that signal, so the caller sees how it ended.
void restore_at_exit()
{
    switchterm(0);
    std::fflush(stdout);
    if (end_signal != 0) {
        std::signal(end_signal, SIG_DFL);
        std::raise(end_signal);
    }
}

// Installs handler for sig when sig still has its default action (a signal the caller ignores
// or handles itself is left alone).
void take_signal(int sig, void (*handler)(int), int flags)
{
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL)
        return;
    struct sigaction act {};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    act.sa_flags = flags;
    sigaction(sig, &act, nullptr);
}

void install_exit_hooks()
{
    if (exit_hooks_installed)
        return;
    exit_hooks_installed = true;
    std::atexit(restore_at_exit);
    for (int sig : fatal_signals)
        take_signal(sig, on_fatal_signal, SA_RESETHAND);
    for (int sig : end_signals)
        take_signal(sig, on_end_signal, 0);
    take_signal(SIGINT, on_interrupt, 0);
    take_signal(SIGWINCH, on_size_change, 0);
}

// Applies the terminal mode t, draining output first (and discarding typed keys when asked).
bool apply(const termios &t, int when)
{
    return tcsetattr(STDIN_FILENO, when, &t) == 0;
}

std::string capability(const char *name)
{
    const char *s = tgetstr(name, nullptr);
    return s != nullptr ? std::string(s) : std::string();
}

// Terminal diagnostics asked for: VELMOR_TERMDIAG set to anything but the empty text.
bool diagnostics_asked()
{
    const char *asked = std::getenv("VELMOR_TERMDIAG");
    return asked != nullptr && *asked != '\0';
}

// The capabilities with their fallbacks; false when an essential one lacks. A missing essential
// one is always reported (when verbose), an optional one, which has its fallback, only when the
// user asked for terminal diagnostics.
bool load_capabilities(int verbose)
{
    int essential_missing = 0;
    int optional_missing = 0;
    bool report_optional = diagnostics_asked();
    for (const CapRow &row : captb) {
        std::string &value = Tcap.*row.field;
        value = capability(row.name);
        if (!value.empty())
            continue;
        int number = row.essential ? ++essential_missing : ++optional_missing;
        if (verbose && (row.essential || report_optional))
            std::fprintf(stderr, "no %s capability (%d)\n", row.name, number);
        if (!row.essential)
            value = row.copy_of != nullptr ? Tcap.*row.copy_of : std::string(row.fallback);
    }
    return essential_missing == 0;
}

} // namespace

int termcaps(int verbose)
{
    bool report = !sizes_only;          // reading the sizes again stays silent
    const char *name = std::getenv("TERM");
    if (name == nullptr) {
        if (report)
            std::fputs("Can't find TERM entry. Stop.\n", stderr);
        return 0;
    }
    static char entry[4096];
    int found = tgetent(entry, name);
    if (found < 0) {
        if (report)
            std::fputs("Can't find termcap file. Stop.\n", stderr);
        return 0;
    }
    if (found == 0) {
        if (report)
            std::fprintf(stderr, "Can't find termcap entry for \"%s\". Stop.\n", name);
        return 0;
    }
    int lines = tgetnum("li");
    int columns = tgetnum("co");
    if (lines > 0)
        li = lines;
    if (columns > 0)
        co = columns;
    if (sizes_only)
        return 1;
    Tcap = TermCaps{};
    bool usable = load_capabilities(verbose);
    Tcap.has_ic = !capability("ic").empty();
    Tcap.has_dc = !capability("dc").empty();
    if (!usable) {
        std::fputs("Stop.\n", stderr);
        return 0;
    }
    Tcap.so = capability("so");
    Tcap.se = capability("se");
    Tcap.us = capability("us");
    Tcap.ue = capability("ue");
    Tcap.be = capability("BE");
    Tcap.bd = capability("BD");
    keys_from_termcap();
    prepare_leave_bytes();
    return 1;
}

int switchterm(int on)
{
    int ok = 1;
    if (first_switch) {
        if (tcgetattr(STDIN_FILENO, &saved_mode) != 0)
            return 0;
        first_switch = false;
        install_exit_hooks();
    }
    std::fflush(stdout);
    if (!on && mode != MODE_SAVED) {
        if (!apply(saved_mode, TCSADRAIN))
            ok = 0;
        mode = MODE_SAVED;
        raw_on = 0;
        sendcap(Tcap.bd);
        sendcap(Tcap.te);
        sendcap(Tcap.ke);
    } else if (on && mode == MODE_LINE) {
        if (!apply(raw_mode, TCSAFLUSH))   // keys typed during the reduction are dropped
            return 0;
        mode = MODE_RAW;
    } else if (on && mode == MODE_SAVED) {
        if (tcgetattr(STDIN_FILENO, &raw_mode) != 0)
            return 0;
        raw_mode.c_lflag &= ~tcflag_t(ISIG | ICANON | ECHO);
        raw_mode.c_cc[VMIN] = 1;
        raw_mode.c_cc[VTIME] = 0;
        if (!apply(raw_mode, TCSADRAIN))
            return 0;
        mode = MODE_RAW;
        raw_on = 1;
        sendcap(Tcap.ti);
        sendcap(Tcap.ks);
        sendcap(Tcap.be);
    }
    std::fflush(stdout);
    return ok;
}

int linemode(int on)
{
    if (!on)
        return mode == MODE_LINE ? switchterm(1) : 1;
    if (mode != MODE_RAW)
        return 1;
    std::fflush(stdout);
    termios line = raw_mode;
    line.c_lflag |= ISIG;
    line.c_cc[VQUIT] = _POSIX_VDISABLE;     // only the interrupt key raises a signal
    line.c_cc[VSUSP] = _POSIX_VDISABLE;
    if (!apply(line, TCSADRAIN))
        return 0;
    mode = MODE_LINE;
    return 1;
}

int session_ended()
{
    return end_signal != 0;
}

// The window's own size is the truth after a change (LINES and COLUMNS, which the entry's
// loader prefers, still tell the old one); the loader is asked only when the window says nothing.
int take_size_change()
{
    if (!size_changed)
        return 0;
    size_changed = 0;
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        co = ws.ws_col;
        li = ws.ws_row;
    } else {
        getnew_termsizes(&co, &li);
    }
    return 1;
}

int putch(int c)
{
    return std::putchar(c);
}

void sendcap(const std::string &cap)
{
    if (!cap.empty())
        tputs(cap.c_str(), 1, putch);
}

void putrev(int c)
{
    sendcap(Tcap.so);
    putch(c);
    sendcap(Tcap.se);
}

void cursorxy(int row, int col)
{
    if (!Tcap.cm.empty())
        tputs(tgoto(Tcap.cm.c_str(), col, row), 1, putch);
}

void clearscreen()
{
    sendcap(Tcap.cl);
}

void getnew_termsizes(int *columns, int *lines)
{
    sizes_only = true;
    if (termcaps(0)) {
        *columns = co;
        *lines = li;
    }
    sizes_only = false;
}
