// The commands that leave the editor's screen for a while: the terminal's normal screen, the
// reduction unit's environment, a shell, one shell command, a file written to the screen, and
// the user's text editor on the Document file. Each puts the terminal in its normal mode
// around the outside activity and redraws the editor's screen afterwards.
#include "editor/editstate.h"
#include "terminal/session.h"
#include "editor/commands.h"
#include "editor/files.h"
#include "editor/params.h"
#include "editor/redcall.h"
#include "terminal/terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// One character typed on the normal screen; the rest of its line is dropped.
void wait_on_normal_screen()
{
    switchterm(0);
    std::fflush(stdout);
    readchar();
    tcflush(STDIN_FILENO, TCIFLUSH);
    switchterm(1);
}

// Runs command through the shell with the screen cleared and the terminal in normal mode,
// where it stays.
void outside(const char *command)
{
    clearscreen();
    switchterm(0);
    if (std::system(command) < 0)
        std::printf("can't start the shell\n");
    std::fflush(stdout);
}

// The editor named by EDITOR on path. EDITOR may hold arguments ("vim -u NONE"); the shell
// splits it into words, while the file name reaches the editor as one argument that no shell
// ever reads.
void run_editor(const char *path)
{
    clearscreen();
    switchterm(0);
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", "exec $EDITOR \"$1\"", "sh", path, static_cast<char *>(nullptr));
        _exit(127);
    }
    if (pid > 0) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    switchterm(1);
}

}  // namespace

int cmd_screenswitch()
{
    wait_on_normal_screen();
    clear_and_redraw();
    return 1;
}

int cmd_environment()
{
    redc(-1, RS_ENVIRONMENT);
    return cmd_screenswitch();
}

int cmd_shell()
{
    outside("sh");
    switchterm(1);
    clear_and_redraw();
    return 1;
}

int cmd_cmd(const char *par)
{
    if (*par == '\0') {
        message(MSG_ROW, TEXT_COL, "No system-command received");
        return -1;
    }
    outside(par);
    putstr("\r\nHit <CR> to continue\n\r");
    wait_on_normal_screen();
    clear_and_redraw();
    return 1;
}

int cmd_cat(const char *par)
{
    char name[EDITFIL_SIZE];
    if (param_word(&par, name, NAME_MAX_LEN) < 0) {
        message(MSG_ROW, TEXT_COL, INVALID_PARAMETER);
        return -1;
    }
    clearscreen();
    if (FILE *f = std::fopen(name, "r")) {
        for (int c; (c = std::getc(f)) != EOF;) {
            if (c == '\n')
                putch('\r');
            putch(c);
        }
        std::fclose(f);
    } else {
        std::printf("cat: Can't open  %s\r\n", name);
        std::printf("\r\nError occurred");
    }
    putstr("\r\nHit <CR> to continue ");
    std::fflush(stdout);
    wait_and_redraw();
    return 1;
}

int cmd_doc(const char *par)
{
    char name[EDITFIL_SIZE];
    int n = param_word(&par, name, NAME_MAX_LEN);
    if (n < 0 || (n > 0 && !chkfilname(name, FK_DOC))) {
        message(MSG_ROW, TEXT_COL, INVALID_PARAMETER);
        return -1;
    }
    const char *editor = std::getenv("EDITOR");
    if (!editor || !*editor) {
        message(MSG_ROW, TEXT_COL, "can't get EDITOR from environment");
        return -1;
    }
    run_editor(editfil[FK_DOC]);
    clear_and_redraw();
    return 1;
}
