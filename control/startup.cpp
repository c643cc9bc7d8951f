// The start of a run (editor mode 1): the version line, the command line options, the help
// file's date stamp, the init file with the news rewrite, and then a batch mode (reduce, reduce
// and compare, print) or interactive editing. Every command-line failure writes its message to
// standard output and answers -1; batch modes answer 2 and never touch the terminal.
#include "control/startup.h"
#include "control/notice.h"
#include "terminal/session.h"
#include "editor/editstate.h"
#include "editor/printcmds.h"
#include "editor/redcall.h"
#include "editor/files.h"
#include "editor/keyloop.h"
#include "syntax/edit.h"
#include "terminal/terminal.h"
#include "editor/help.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int exit_status = 0;

namespace {

constexpr int NAME_SIZE = 256;          // file names of the command line: 255 characters

// The options of one run, one flag per option letter that changes the mode.
struct StartOptions {
    bool news = false;                  // -n
    bool compare = false;               // -c
    bool time = false;                  // -t
    bool preload = false;               // -b
    bool print = false;                 // -p
    bool paperprint = false;            // -P
    bool outfile = false;               // -o
    char outname[NAME_SIZE] = "";       // the output file of -o
};

void usage()
{
    std::printf("usage: velmor [options] {<files>}\n");
    std::printf("options:\n -h: show usage\n");
    std::printf(" -n: show news\n");
    std::printf(" -c: compare two files after reducing the first (no editing !)\n");
    std::printf(" -p: print all files in prettyprint format\n");
    std::printf(" -P: print all files in paperprint format\n");
    std::printf(" -t: reduce file and print execution time\n");
    std::printf(" -o <outfile>: reduce file and write result to <outfile>\n");
    std::printf(" -i <file>: use <file> for initialisation [default %s]\n", initfile);
    std::printf(" -x <source>: read interactions std.input from <source>\n");
    std::printf(" -y <target>: write interactions std.output to <target>\n");
}

// Copies an option's argument into a fixed buffer; false (after a message) when it is too long.
bool take_name(char *dst, const char *arg, const char *what)
{
    if (std::strlen(arg) >= NAME_SIZE) {
        std::printf("%s: %s name too long\n", exednm, what);
        return false;
    }
    std::strcpy(dst, arg);
    return true;
}

// Takes the argument of i, o, x or y; false (after a message) when it is missing or unusable.
bool option_argument(char letter, const char *arg, StartOptions &opt)
{
    static constexpr struct {
        char letter;
        const char *missing;            // message when the argument is missing
    } argtb[] = {
        {'i', "%s: missing initfile\n"},
        {'o', "%s: missing outfile\n"},
        {'x', "%s: missing stdin-source\n"},
        {'y', "%s: missing stdout-target\n"},
    };
    for (const auto &row : argtb)
        if (row.letter == letter && (!arg || !*arg)) {
            std::printf(row.missing, exednm);
            return false;
        }
    switch (letter) {
    case 'i': return take_name(initfile, arg, "initfile");
    case 'o':
        opt.outfile = true;
        return take_name(opt.outname, arg, "outfile");
    case 'x':
        std::free(ia_instream);
        ia_instream = strdup(arg);
        if (!ia_instream)
            std::printf("%s: no memory for ia_instream\n", exednm);
        return ia_instream != nullptr;
    default:
        std::free(ia_outstream);
        ia_outstream = strdup(arg);
        if (!ia_outstream)
            std::printf("%s: no memory for ia_outstream\n", exednm);
        return ia_outstream != nullptr;
    }
}

// Reads the option words; answers the index of the first file argument, or -1 after a message.
int read_options(int argc, char **argv, StartOptions &opt)
{
    int a = 1;
    for (; a < argc && argv[a][0] == '-'; ++a) {
        const char *word = argv[a];
        if (!word[1]) {
            std::printf("%s: missing option\n", exednm);
            return -1;
        }
        bool took_argument = false;     // the rest of the word after i, o, x, y is not examined
        for (const char *p = word + 1; *p && !took_argument; ++p) {
            char letter = *p;
            if (!std::strchr("hncpPtboixyC", letter)) {
                std::printf("%s: illegal option %c\n", exednm, letter);
                return -1;
            }
            if (!std::strchr("nixyC", letter))
                batch = 1;
            switch (letter) {
            case 'h': usage(); return -1;
            case 'n': opt.news = true; break;
            case 'c': opt.compare = true; break;
            case 'p': opt.print = true; break;
            case 'P': opt.paperprint = true; break;
            case 't': opt.time = true; break;
            case 'b': opt.preload = true; break;
            case 'C': compile_only = 1; break;
            default:
                ++a;
                if (!option_argument(letter, a < argc ? argv[a] : nullptr, opt))
                    return -1;
                took_argument = true;
            }
        }
    }
    return a;
}

// Empties the stacks a load works on and puts an empty expression on E.
void fresh_expression()
{
    clearstack(&E);
    clearstack(&U);
    clearstack(&U2);
    push(&E, EMPTY_EXPRESSION);
}

// -c, -t, -b, -o: reduce the first file, then report, save or compare.
int reduce_mode(char **files, int k, const StartOptions &opt)
{
    if (opt.compare && k != 2) {
        std::printf("%s: Wrong number (%d) of arguments\n", exednm, k);
        usage();
        return -1;
    }
    if (k < 1) {
        std::printf("%s: missing file argument\n", exednm);
        return -1;
    }
    push(&E, EMPTY_EXPRESSION);
    if (!loaded(cmdline_load(files[0])))
        return -1;
    if (batch_initred() < 0)
        return -1;
    Changes = 1;
    bool refused = redc(def_redcnt, opt.preload ? RS_PRELOAD : RS_NORMAL) != RED_OK;
    if (refused && msg[0] == '\0')     // a refusal with a text has already written it
        message(MSG_ROW, TEXT_COL, REDUCE_FAILED);
    if (refused || Parms.errorflag || refusal_on_stderr(exednm))
        exit_status = EXIT_REDUCTION_FAILED;
    if (opt.time || opt.preload)
        proc_time();
    if (opt.outfile && !save_result(opt.outname))
        exit_status = EXIT_WRITE_FAILED;
    if (!opt.compare)
        return 2;
    transport(&E, &U);
    transport(&U, &B);
    fresh_expression();
    if (!loaded(cmdline_load(files[1])))
        return -1;
    copywhole(&V);
    if (findp(&B, &V))
        std::printf("Expressions in %s and %s are identical\n", files[0], files[1]);
    else
        std::printf("ERROR: Expressions in %s and %s are not identical\n", files[0], files[1]);
    clearstack(&B);
    clearstack(&V);
    return 2;
}

// -p, -P: print every file argument; a file that cannot be loaded ends the mode.
int print_mode(char **files, int k, const StartOptions &opt)
{
    int format = opt.paperprint ? 17 : 1;
    for (int f = 0; f < k; ++f) {
        fresh_expression();
        if (!loaded(cmdline_load(files[f])))
            return -1;
        if (print_file(files[f], format) < 0)
            std::printf("error in prettyprint %s\n", files[f]);
    }
    return 2;
}

// No batch option: load at most one file, switch the terminal and run the key loop.
int interactive_mode(editstate *st, char **files, int k)
{
    if (k > 1) {
        std::printf("%s: Too many arguments\n", exednm);
        return -1;
    }
    if (k == 1)
        std::printf("Please wait\n");
    push(&E, EMPTY_EXPRESSION);
    if (k == 1 && !loaded(cmdline_load(files[0]))) {
        std::string held = take_held_message();     // there is no screen to show it on
        if (!held.empty())
            std::printf("%s\n", held.c_str());
        return -1;
    }
    if (!switchterm(1) && isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "%s: can't switch terminal\nStop\n", exednm);
        std::exit(8);
    }
    if (news)
        help("news", 0);
    return editor_keyloop(st);
}

}  // namespace

long initedit(int first)
{
    const char *name = std::getenv("FHELPFILE");
    helpfile = name ? name : "../inc/cvelmor.h";
    const char *lib = std::getenv("FEDITLIB");
    if (first && lib)
        std::snprintf(editlib[FK_IO], EDITLIB_SIZE, "%s", lib);
    FILE *file = open_helpfile();
    if (!file)
        return 0;
    long stamp;
    if (std::fscanf(file, "# %ld", &stamp) != 1)
        stamp = 0;
    std::fclose(file);
    return stamp;
}

void init_back(int clear)
{
    edstack *const pickbuffers[] = {&S0, &S1, &S2, &S3, &S4, &S5};
    for (edstack *s : pickbuffers) {
        if (clear)
            clearstack(s);
        push(s, EMPTY_EXPRESSION);
    }
}

int editor_start(editstate *st)
{
    restoreedst(st);
    st->request = REQ_END;
    batch = 2;
    std::printf("QRM Version %s\n", QRM_VERSION);
    edit_vers = 1;
    compile_only = 0;
    msg[0] = '\0';
    long stamp = initedit(1);
    exednm = st->argc > 0 ? st->argv[0] : "velmor";

    StartOptions opt;
    int first_file = read_options(st->argc, st->argv, opt);
    if (first_file < 0)
        return -1;
    char **files = st->argv + first_file;
    int k = st->argc - first_file;
    if (batch == 2)
        batch = 0;
    if (batch == 0) {
        if (!termcaps(1)) {
            std::fprintf(stderr, "%s: can't init terminal\nStop\n", exednm);
            std::exit(9);
        }
        st->save->initflags |= INIT_TERMINAL;
    }
    init_back(0);
    lastdate = initparms(&Parms, 1, initfile, 1);
    st->save->initflags |= INIT_FILE;
    rca = st->parms.redcount;
    news = (opt.news || stamp > lastdate) ? 1 : 0;
    if (news) {
        lastdate = stamp;
        if (!saveparms(lastdate))
            std::printf("%s: can't open %s for write !\n", exednm, initfile);
    }
    if (opt.compare || opt.time || opt.preload || opt.outfile)
        return reduce_mode(files, k, opt);
    if (opt.print || opt.paperprint)
        return k == 0 ? 2 : print_mode(files, k, opt);
    return interactive_mode(st, files, k);
}
