// The terminal: loading the termcap entry, raw and normal mode, and the output primitives.
// The terminal is always given back in its saved mode: at exit (atexit) and on fatal signals,
// whose handler only restores the mode and writes te/ke (tcsetattr, write) before re-raising.
//
// Capabilities used (fallback when the entry lacks them):
//   ku kd kr kl   arrow keys; essential              kh   home key; the byte 0x0E
//   cl ce cd      clear screen/line/rest; essential  up do nd le  cursor moves; ku kd kr kl
//   cm            cursor motion; essential           ho   cursor home; kh
//   ti te ks ke   motion mode, keypad on/off; none   ml mu  memory lock/unlock; none
//   ic            insert character; 0x05             dc   delete character; none
//   so se us ue   standout and underline; none       li co  lines, columns; 24 and 80
#include "terminal/terminal.h"

#include <termcap.h>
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
constexpr int fatal_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGILL};

bool sizes_only = false;                // the loader stops after the sizes
bool first_switch = true;               // the mode of the terminal is still to be saved
termios saved_mode;                     // the mode found at the first switch
termios raw_mode;                       // the editor's mode
volatile sig_atomic_t raw_on = 0;       // raw mode is on (read by the signal handler)
bool exit_hooks_installed = false;      // atexit and the signal handlers are in place

char leave_bytes[256];                  // te and ke as tputs sends them, for the signal handler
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
    std::string bytes = rendered(Tcap.te) + rendered(Tcap.ke);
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

void restore_at_exit()
{
    switchterm(0);
}

// Installs the exit hook and the handlers of the fatal signals that still have their default
// action (a signal the caller ignores or handles itself is left alone).
void install_exit_hooks()
{
    if (exit_hooks_installed)
        return;
    exit_hooks_installed = true;
    std::atexit(restore_at_exit);
    for (int sig : fatal_signals) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL)
            continue;
        struct sigaction act {};
        act.sa_handler = on_fatal_signal;
        sigemptyset(&act.sa_mask);
        act.sa_flags = SA_RESETHAND;
        sigaction(sig, &act, nullptr);
    }
}

std::string capability(const char *name)
{
    const char *s = tgetstr(name, nullptr);
    return s != nullptr ? std::string(s) : std::string();
}

// The capabilities with their fallbacks; false when an essential one lacks.
bool load_capabilities(int verbose)
{
    int essential_missing = 0;
    int optional_missing = 0;
    for (const CapRow &row : captb) {
        std::string &value = Tcap.*row.field;
        value = capability(row.name);
        if (!value.empty())
            continue;
        int number = row.essential ? ++essential_missing : ++optional_missing;
        if (verbose)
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
    if (!on && raw_on) {
        if (tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_mode) != 0)
            ok = 0;
        raw_on = 0;
        sendcap(Tcap.te);
        sendcap(Tcap.ke);
    } else if (on && !raw_on) {
        if (tcgetattr(STDIN_FILENO, &raw_mode) != 0)
            return 0;
        raw_mode.c_lflag &= ~tcflag_t(ISIG | ICANON | ECHO);
        raw_mode.c_cc[VMIN] = 1;
        raw_mode.c_cc[VTIME] = 0;
        if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw_mode) != 0)
            return 0;
        raw_on = 1;
        sendcap(Tcap.ti);
        sendcap(Tcap.ks);
    }
    std::fflush(stdout);
    return ok;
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
