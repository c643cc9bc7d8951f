// The terminal layer: loading entries (messages, fallbacks, F1 as k1 with or without k0), key
// codes read from a real terminal (tmux under five terminal types, escape sequences cut short,
// a bracketed paste), and the terminal's mode given back on every way out: normal end, error,
// SIGTERM, SIGHUP.
#include "terminal/terminal.h"
#include "terminal/session.h"
#include "support/tmux.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <chrono>
#include <unistd.h>

namespace {

// Compiles a terminfo source into a private database and points TERMINFO at it.
void install_entry(const std::string &dir, const std::string &source)
{
    std::string src = dir + "/entry.src";
    std::ofstream(src) << source;
    std::string cmd = "tic -x -o " + shell_quote(dir + "/ti") + " " + shell_quote(src);
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    setenv("TERMINFO", (dir + "/ti").c_str(), 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
}

// Loads TERM=name and answers termcaps' result with what it wrote to standard error.
std::pair<int, std::string> load(const char *name, int verbose = 1)
{
    if (name != nullptr)
        setenv("TERM", name, 1);
    else
        unsetenv("TERM");
    testing::internal::CaptureStderr();
    int result = termcaps(verbose);
    return {result, testing::internal::GetCapturedStderr()};
}

std::string seq(int row)
{
    return std::string(reinterpret_cast<const char *>(keytab[row].seq), size_t(keytab[row].len));
}

// A complete entry; lines can be dropped from it to test the fallbacks.
const char *FULL_CAPS[] = {
    "clear=\\E[H\\E[J,", "el=\\E[K,", "ed=\\E[J,", "cup=\\E[%i%p1%d;%p2%dH,",
    "kcuu1=\\EOA,", "kcud1=\\EOB,", "kcuf1=\\EOC,", "kcub1=\\EOD,", "khome=\\EOH,",
    "cuu1=\\E[A,", "cud1=\\n,", "cuf1=\\E[C,", "cub1=^H,", "home=\\E[H,",
    "smcup=\\E7,", "rmcup=\\E8,", "ich1=\\E[@,", "dch1=\\E[P,", "smkx=\\E=,", "rmkx=\\E>,",
    "meml=\\El,", "memu=\\Em,",
};

std::string entry_without(const std::string &name, std::vector<std::string> dropped,
                          const std::string &extra = "")
{
    std::string text = name + "|test entry,\n\tlines#30, cols#100,\n";
    for (const char *cap : FULL_CAPS) {
        std::string c = cap;
        bool drop = false;
        for (const std::string &d : dropped)
            drop = drop || c.rfind(d + "=", 0) == 0;
        if (!drop)
            text += "\t" + c + "\n";
    }
    return text + extra;
}

} // namespace

TEST(TerminalLoad, ReportsAMissingOrUnknownTerminal)
{
    auto [unset_result, unset_text] = load(nullptr);
    EXPECT_EQ(unset_result, 0);
    EXPECT_EQ(unset_text, "Can't find TERM entry. Stop.\n");
    auto [unknown_result, unknown_text] = load("velmor-no-such-terminal");
    EXPECT_EQ(unknown_result, 0);
    EXPECT_EQ(unknown_text, "Can't find termcap entry for \"velmor-no-such-terminal\". Stop.\n");
}

// The key labelled F1 sends k1.
TEST(TerminalLoad, XtermFunctionKeysAreTheKeysTheirLabelsSay)
{
    auto [result, text] = load("xterm");
    ASSERT_EQ(result, 1) << text;
    struct { int row; const char *sequence; } rows[] = {
        {0, "\x1bOA"}, {1, "\x1bOB"}, {2, "\x1bOC"}, {3, "\x1bOD"}, {4, "\x1bOH"},
        {5, "\x1bOP"}, {6, "\x1bOQ"}, {8, "\x1bOS"}, {12, "\x1b[19~"},
        {13, "\x1b[1;2P"}, {16, "\x1b[1;2S"}, {20, "\x1b[19;2~"},
    };
    for (auto &r : rows)
        EXPECT_EQ(seq(r.row), r.sequence) << keytab[r.row].name;
    EXPECT_EQ(Tcap.cm, "\x1b[%i%p1%d;%p2%dH");
    EXPECT_TRUE(Tcap.has_dc);
    EXPECT_FALSE(Tcap.has_ic);
    EXPECT_EQ(Tcap.ic, "\x05");
}

// An entry with k0 (vt100's is PF1's neighbour) still gives F1 its k1: every terminal in use
// today sends k1 for the key labelled F1. The shifted keys take the entry's F13 to F20 only.
TEST(TerminalLoad, K0IsNoLongerF1)
{
    std::string dir = test_dir("terminal");
    install_entry(dir, entry_without("velmor-k0", {},
                                     "\tkf0=\\E[10~, kf1=\\E[11~, kf7=\\E[17~, kf8=\\E[18~,\n"
                                     "\tkf9=\\E[19~, lf0=\\E[90~, lf5=\\E[95~, kf13=\\E[13;2~,\n"));
    auto [result, text] = load("velmor-k0");
    ASSERT_EQ(result, 1) << text;
    EXPECT_EQ(text, "");
    struct { int row; const char *sequence; } rows[] = {
        {5, "\x1b[11~"}, {6, ""}, {11, "\x1b[17~"}, {12, "\x1b[18~"},
        {13, "\x1b[13;2~"}, {14, ""}, {15, ""}, {20, ""},
    };
    for (auto &r : rows)
        EXPECT_EQ(seq(r.row), r.sequence) << keytab[r.row].name;
    EXPECT_EQ(li, 30);
    EXPECT_EQ(co, 100);
}

TEST(TerminalLoad, OptionalCapabilitiesFallBackAndAreCounted)
{
    std::string dir = test_dir("terminal");
    install_entry(dir, entry_without("velmor-bare", {"khome", "home", "ich1", "dch1", "smcup",
                                                      "rmcup", "meml", "cuf1"}));
    auto [quiet_result, quiet_text] = load("velmor-bare");
    ASSERT_EQ(quiet_result, 1);
    EXPECT_EQ(quiet_text, "") << "optional capabilities are reported only when asked for";
    setenv("VELMOR_TERMDIAG", "1", 1);
    auto [result, text] = load("velmor-bare");
    unsetenv("VELMOR_TERMDIAG");
    ASSERT_EQ(result, 1);
    EXPECT_EQ(text, "no kh capability (1)\n"
                    "no nd capability (2)\n"
                    "no ho capability (3)\n"
                    "no ti capability (4)\n"
                    "no te capability (5)\n"
                    "no ic capability (6)\n"
                    "no dc capability (7)\n"
                    "no ml capability (8)\n");
    EXPECT_EQ(Tcap.kh, "\x0e");
    EXPECT_EQ(seq(4), "\x0e");
    EXPECT_EQ(Tcap.ho, "\x0e");
    EXPECT_EQ(Tcap.nd, "\x1bOC");
    EXPECT_EQ(Tcap.ic, "\x05");
    EXPECT_EQ(Tcap.dc, "");
    EXPECT_EQ(Tcap.ti, "");
    EXPECT_EQ(Tcap.mu, "\x1bm");
    EXPECT_FALSE(Tcap.has_ic);
    EXPECT_FALSE(Tcap.has_dc);
    EXPECT_EQ(load("velmor-bare", 0).second, "");
}

TEST(TerminalLoad, MissingEssentialCapabilitiesStop)
{
    std::string dir = test_dir("terminal");
    install_entry(dir, entry_without("velmor-broken", {"el", "cup", "cuu1"}));
    auto [result, text] = load("velmor-broken");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, "no ce capability (1)\n"
                    "no cm capability (2)\n"
                    "Stop.\n");
    EXPECT_EQ(load("velmor-broken", 0).second, "Stop.\n");
    setenv("VELMOR_TERMDIAG", "1", 1);      // diagnostics name the optional one too
    EXPECT_EQ(load("velmor-broken").second, "no up capability (1)\n"
                                            "no ce capability (1)\n"
                                            "no cm capability (2)\n"
                                            "Stop.\n");
    unsetenv("VELMOR_TERMDIAG");
}

TEST(TerminalLoad, NewSizesAreStoredOnlyWhenTheEntryLoads)
{
    std::string dir = test_dir("terminal");
    install_entry(dir, entry_without("velmor-sizes", {}));
    setenv("TERM", "velmor-sizes", 1);
    int columns = 0, lines = 0;
    getnew_termsizes(&columns, &lines);
    EXPECT_EQ(columns, 100);
    EXPECT_EQ(lines, 30);
    setenv("TERM", "velmor-no-such-terminal", 1);
    columns = lines = -7;
    testing::internal::CaptureStderr();
    getnew_termsizes(&columns, &lines);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(columns, -7);
    EXPECT_EQ(lines, -7);
}

namespace {

std::string tty_modes(const Probe &p)
{
    return run_output("stty -a -F " + shell_quote(p.tty));
}

// Whether stty -a lists flag as on ("echo") rather than off ("-echo").
bool mode_on(const std::string &modes, const std::string &flag)
{
    std::istringstream words(modes);
    std::string word;
    while (words >> word)
        if (word == flag)
            return true;
    return false;
}

std::string codes(const Probe &p)
{
    std::string out;
    std::istringstream in(read_file(p.log));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("key ", 0) == 0)
            out += (out.empty() ? "" : " ") + line.substr(4);
    return out;
}

} // namespace

TEST(TerminalKeys, XtermKeysArriveWithTheirCodes)
{
    Probe p = start_probe("terminal", "xterm", "keys");
    send_keys(p.pane, {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "S-F1", "S-F8"});
    send_keys(p.pane, {"Up", "Down", "Right", "Left"});
    send_hex(p.pane, "1b 4f 48");               // xterm's home key
    send_keys(p.pane, {"Enter", "C-j", "C-c", "C-z", "BSpace", "Tab", "a", "~"});
    send_keys(p.pane, {"Escape", "x"});         // an escape that starts no known sequence
    send_hex(p.pane, "1b 4f 5a 41");            // an escape sequence naming no key, then A
    send_hex(p.pane, "e4");
    send_keys(p.pane, {"q"});
    ASSERT_TRUE(eventually([&] { return file_contains(p.pane.dir + "/status", "0"); }));
    EXPECT_EQ(codes(p), "350 352 355 358 360 362 364 366 351 367 "
                        "28 11 12 8 30 "
                        "13 13 3 26 127 9 97 126 "
                        "999 120 998 65 228 113");
    stop_pane(p.pane);
}

TEST(TerminalKeys, ScreenKeysArriveWithTheirCodes)
{
    Probe p = start_probe("terminal", "screen", "keys");
    send_keys(p.pane, {"F1", "F4", "F8", "Home", "Up", "Left", "Enter"});
    send_keys(p.pane, {"S-F1"});                // not in screen's entry: tmux's own sequence
    send_keys(p.pane, {"q"});
    ASSERT_TRUE(eventually([&] { return file_contains(p.pane.dir + "/status", "0"); }));
    EXPECT_EQ(codes(p), "350 358 366 30 28 8 13 351 113");
    stop_pane(p.pane);
}

// Whatever TERM says, the keys as tmux sends them, the Linux console's F1 and rxvt's F1 all
// arrive with their codes.
class KeysUnderTerm : public testing::TestWithParam<const char *> {};

TEST_P(KeysUnderTerm, ArriveWithTheCodesOfTheirLabels)
{
    Probe p = start_probe("terminal", GetParam(), "keys");
    send_keys(p.pane, {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8"});
    send_keys(p.pane, {"S-F1", "S-F2", "S-F3", "S-F4", "S-F5", "S-F6", "S-F7", "S-F8"});
    send_keys(p.pane, {"Home", "Up", "Down", "Right", "Left"});
    send_hex(p.pane, "1b 5b 5b 41");            // the Linux console's F1
    send_hex(p.pane, "1b 5b 31 31 7e");         // rxvt's F1
    send_keys(p.pane, {"q"});
    ASSERT_TRUE(eventually([&] { return file_contains(p.pane.dir + "/status", "0"); }));
    EXPECT_EQ(codes(p), "350 352 355 358 360 362 364 366 "
                        "351 353 356 359 361 363 365 367 "
                        "30 28 11 12 8 350 350 113");
    stop_pane(p.pane);
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeysUnderTerm,
                         testing::Values("xterm", "screen", "tmux-256color", "linux", "vt100"));

// The rest of a sequence is awaited only briefly: an escape alone is a key, a sequence cut
// short names no key. A bracketed paste is typed text: line ends and tabs are blanks, leading
// blanks and other control bytes are dropped.
TEST(TerminalKeys, SequencesEndInTimeAndAPasteIsText)
{
    Probe p = start_probe("terminal", "xterm", "keys");
    send_hex(p.pane, "1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    send_hex(p.pane, "78 1b 5b 31");            // x, then a sequence cut short
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    send_hex(p.pane, "1b 5b 32 30 30 7e 20 0d 61 0d 62 09 01 63 0a 1b 5b 32 30 31 7e");
    send_keys(p.pane, {"q"});
    ASSERT_TRUE(eventually([&] { return file_contains(p.pane.dir + "/status", "0"); }));
    EXPECT_EQ(codes(p), "999 120 998 97 32 98 32 99 32 113");
    stop_pane(p.pane);
}

TEST(TerminalKeys, SizesComeFromTheTerminal)
{
    Probe p = start_probe("terminal", "xterm", "keys", 100, 30);
    EXPECT_TRUE(file_contains(p.log, "size 100 30")) << read_file(p.log);
    send_keys(p.pane, {"q"});
    stop_pane(p.pane);
}

// Raw mode is on while the probe reads keys and off again however the program ends.
TEST(TerminalModes, NormalModeIsBackOnEveryWayOut)
{
    struct Case { const char *how; int signal; const char *status; };
    Case cases[] = {{"normal end", 0, "0"}, {"SIGTERM", SIGTERM, "143"}, {"SIGHUP", SIGHUP, "129"}};
    for (const Case &c : cases) {
        Probe p = start_probe("terminal", "xterm", "keys");
        std::string raw = tty_modes(p);
        EXPECT_FALSE(mode_on(raw, "icanon")) << c.how << raw;
        EXPECT_FALSE(mode_on(raw, "echo")) << c.how;
        EXPECT_FALSE(mode_on(raw, "isig")) << c.how;
        std::string log = read_file(p.log);
        int pid = std::atoi(log.substr(log.find("ready ") + 6).c_str());
        if (c.signal != 0)
            kill(pid, c.signal);
        else
            send_keys(p.pane, {"q"});
        ASSERT_TRUE(eventually([&] { return !read_file(p.pane.dir + "/status").empty(); })) << c.how;
        EXPECT_EQ(read_file(p.pane.dir + "/status"), std::string(c.status) + "\n") << c.how;
        std::string normal = tty_modes(p);
        EXPECT_TRUE(mode_on(normal, "icanon")) << c.how << normal;
        EXPECT_TRUE(mode_on(normal, "echo")) << c.how;
        EXPECT_TRUE(mode_on(normal, "isig")) << c.how;
        stop_pane(p.pane);
    }
}

// The interrupt key while waitkey waits ends the program through error (status 1).
TEST(TerminalModes, NormalModeIsBackAfterAnError)
{
    Probe p = start_probe("terminal", "xterm", "waitkey");
    send_keys(p.pane, {"C-c"});
    EXPECT_TRUE(eventually([&] { return capture(p.pane).find("abbruch in waitkey") != std::string::npos; }))
        << capture(p.pane);
    send_keys(p.pane, {"x"});
    ASSERT_TRUE(eventually([&] { return !read_file(p.pane.dir + "/status").empty(); }));
    EXPECT_EQ(read_file(p.pane.dir + "/status"), "1\n");
    EXPECT_TRUE(mode_on(tty_modes(p), "icanon"));
    EXPECT_TRUE(mode_on(tty_modes(p), "echo"));
    stop_pane(p.pane);
}

TEST(TerminalKeys, DefkeysRefusesPrintableStartsAndTakesHighBytes)
{
    Probe p = start_probe("terminal", "xterm", "defkeys");
    ASSERT_TRUE(eventually([&] { return capture(p.pane).find("please enter number of key") != std::string::npos; }));
    EXPECT_EQ(screen_row(p.pane, 0), " ---------- key definitions -------------");
    EXPECT_EQ(screen_row(p.pane, 5).substr(0, 30), " 0 :       UP : 0x1b 0x4f 0x41");
    EXPECT_EQ(screen_row(p.pane, 5).substr(30, 19), "      1 :     DOWN ");
    send_text(p.pane, "5\r");
    ASSERT_TRUE(eventually([&] { return capture(p.pane).find("terminated by two spaces") != std::string::npos; }));
    send_text(p.pane, "ab  ");                  // starts with a letter: refused
    ASSERT_TRUE(eventually([&] { return capture(p.pane).find("must start with a nonprintable") != std::string::npos; }));
    EXPECT_EQ(screen_row(p.pane, 3).substr(0, 19), "  61 0x62 0x20 0x20");  // the echo, under the notice's "\n  "
    send_text(p.pane, "x");                     // any key goes back to the listing
    ASSERT_TRUE(eventually([&] { return capture(p.pane).find("must start") == std::string::npos; }));
    send_text(p.pane, "5\r");
    ASSERT_TRUE(eventually([&] { return capture(p.pane).find("terminated by two spaces") != std::string::npos; }));
    send_hex(p.pane, "e9 41 20 20");           // a byte of 128 or above may start a sequence
    send_text(p.pane, "6\r");
    ASSERT_TRUE(eventually([&] { return capture(p.pane).find("terminated by two spaces") != std::string::npos; }));
    send_text(p.pane, "1234567890abcdef");      // sixteen bytes without two blanks
    ASSERT_TRUE(eventually([&] { return capture(p.pane).find("sequence is too long !") != std::string::npos; }));
    send_text(p.pane, "x");
    send_text(p.pane, "26\r");                  // no such row: the definition ends
    ASSERT_TRUE(eventually([&] { return !read_file(p.pane.dir + "/status").empty(); }));
    EXPECT_TRUE(file_contains(p.log, "row F1 e941\n")) << read_file(p.log);
    EXPECT_TRUE(file_contains(p.log, "row F2 1b4f51\n")) << read_file(p.log);
    stop_pane(p.pane);
}

// error waits for one key; a key given back with unget is that key, so standard input (a pipe
// that never delivers) is not read and the program ends at once with status 1.
TEST(TerminalModesDeath, ErrorTakesAPushedBackKey)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int fds[2];
            if (pipe(fds) != 0 || dup2(fds[0], STDIN_FILENO) < 0)
                std::_Exit(2);
            alarm(5);
            batch = 0;
            unget('x');
            error("fatal fault\n");
        },
        ::testing::ExitedWithCode(1), "");
}
