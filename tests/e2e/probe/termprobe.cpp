// A test-only driver of the terminal and line-input layers, run inside tmux by the tests: it
// loads the terminal, enters raw mode and exercises one routine, logging what it got to the
// file named by PROBE_LOG ("ready" once raw mode is on). Doubles as a key-codes viewer:
// `termprobe keys` logs the code of every key until q is typed.
#include "terminal/session.h"
#include "syntax/display.h"
#include "syntax/stacks.h"
#include "terminal/terminal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

FILE *logfile = nullptr;

void log_line(const std::string &text)
{
    if (logfile != nullptr) {
        std::fprintf(logfile, "%s\n", text.c_str());
        std::fflush(logfile);
    }
}

// Holds the screen until q is typed, so that the test can look at it.
void hold_screen()
{
    log_line("holding");
    while (getkey() != 'q') {
    }
}

std::string escaped(const char *s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(s[i]));
        out += hex;
    }
    return out;
}

int run_keys()
{
    for (;;) {
        int key = getkey();
        log_line("key " + std::to_string(key));
        if (key == 'q' || session_ended())
            return 0;
    }
}

// getline SIZE POS W TEXT: edits TEXT on the input line.
int run_getline(int argc, char **argv)
{
    if (argc < 6)
        return 2;
    int size = std::atoi(argv[2]);
    static char buf[2000];
    std::snprintf(buf, sizeof buf, "%s", argv[5]);
    initscreen();
    int n = getline(buf, size, std::atoi(argv[3]), int(std::strlen(buf)), INPUT_ROW, TEXT_COL,
                    std::atoi(argv[4]));
    log_line("result " + std::to_string(n) + " lpos " + std::to_string(lpos) + " lmxpos " +
             std::to_string(lmxpos) + " [" + buf + "]");
    hold_screen();
    return 0;
}

int run_readword()
{
    char buf[64];
    char *word = nullptr;
    initscreen();
    int r = readword(buf, int(sizeof buf), &word);
    log_line("readword " + std::to_string(r) + (word ? std::string(" [") + word + "]" : " null"));
    hold_screen();
    return 0;
}

int run_messages()
{
    initscreen();
    srow = 5;
    scol = 7;
    message(MSG_ROW, TEXT_COL, "a much longer first message");
    message(MSG_ROW, TEXT_COL, "short");
    mesg2(MSG_ROW, 40, "two", " parts");
    dspstr(6, 0, "left behind");
    printstr("\x01x");
    log_line("cursor " + std::to_string(srow) + " " + std::to_string(scol));
    hold_screen();
    return 0;
}

// cursor ROW COL: the cursor goes to a shown word at (ROW, COL) holding Z, and back to it.
int run_cursor(int argc, char **argv)
{
    if (argc < 4 || !createstacks())
        return 2;
    initscreen();
    unsigned position = unsigned(std::atoi(argv[2]) * co + std::atoi(argv[3]));
    push(&EADR, position << 16 | 'Z');
    putcursor();
    log_line("cursor " + std::to_string(srow) + " " + std::to_string(scol));
    message(MSG_ROW, TEXT_COL, "elsewhere");
    setcursor();
    hold_screen();
    return 0;
}

int run_defkeys()
{
    defkeys();
    for (int i = 5; i <= 6; ++i)
        log_line(std::string("row ") + keytab[i].name + " " +
                 escaped(reinterpret_cast<const char *>(keytab[i].seq), keytab[i].len));
    return 0;
}

int run_waitkey()
{
    initscreen();
    log_line("waitkey " + std::to_string(waitkey()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    if (const char *path = std::getenv("PROBE_LOG"))
        logfile = std::fopen(path, "w");
    batch = 0;
    if (!termcaps(1))
        return 9;
    if (!switchterm(1))
        return 8;
    log_line("ready " + std::to_string(getpid()) + " size " + std::to_string(co) + " " +
             std::to_string(li));
    std::string mode = argv[1];
    int status = 2;
    if (mode == "keys")
        status = run_keys();
    else if (mode == "getline")
        status = run_getline(argc, argv);
    else if (mode == "readword")
        status = run_readword();
    else if (mode == "messages")
        status = run_messages();
    else if (mode == "cursor")
        status = run_cursor(argc, argv);
    else if (mode == "defkeys")
        status = run_defkeys();
    else if (mode == "waitkey")
        status = run_waitkey();
    switchterm(0);
    return status;
}
