// velmor-run: reads a program as text, as if typed at the cursor of an empty expression (line
// ends count as blanks), reduces it in batch mode with the init file's parameters and the
// options' changes, and writes the result as the pretty-printer lays it out; or, with -p,
// preprocesses it into a file that later programs use by name (`!name`). Standard output
// carries the result only: the batch messages of the editing layers go to /dev/null, and what
// the user must see (the parser's message with its column, a fatal error, -v's figures) goes
// to standard error. The terminal is never touched.
#include "control/textrun.h"
#include "control/textrun_reduce.h"
#include "control/install.h"
#include "control/run_messages.h"
#include "control/startup.h"
#include "control/steprun.h"
#include "editor/editstate.h"
#include "editor/files.h"
#include "editor/params.h"
#include "editor/redcall.h"
#include "reduce/fatal.h"
#include "reduce/reduce.h"
#include "syntax/display.h"
#include "syntax/graph.h"
#include "syntax/parser.h"
#include "syntax/printexpr.h"
#include "syntax/stacks.h"
#include "syntax/walk.h"
#include "syntax/words.h"
#include "terminal/session.h"
#include "terminal/terminal.h"
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr const char *PROGRAM = "velmor-run";
constexpr int DEFAULT_WIDTH = 80;

struct RunOptions {
    std::optional<std::string> text;    // -e
    std::string file = "-";             // the program file; "-" standard input
    int width = DEFAULT_WIDTH;          // -w
    std::optional<int> steps;           // -s
    std::optional<int> div_precision;   // -d
    std::optional<int> truncation;      // -t
    std::optional<std::string> prepfile;    // -p: preprocess into this file instead
    bool own_init = false;              // -i: the init file must be readable
    bool explicit_form = false;         // -x
    bool graph = false;                 // -g
    bool every_step = false;            // -T
    bool verbose = false;               // -v
    bool help = false;                  // -h
};

void usage(FILE *out)
{
    std::fprintf(out,
        "usage: %s [options] [FILE | -]\n"
        "       %s [options] -e TEXT\n"
        "Reduces the program text of FILE (standard input when FILE is - or missing) and\n"
        "prints the result.\n"
        "options:\n"
        " -e TEXT: the program is TEXT\n"
        " -p OUT:  preprocess the program into the file OUT instead of reducing it; a\n"
        "          later program names it !Name when OUT is Name.pre in the directory of\n"
        "          Preprocessed files (the Preprocessed-Lib of the init file)\n"
        " -i FILE: use FILE for initialisation [default %s]\n"
        " -w N:    print the result for a page width of N (over 20) [default %d]\n"
        " -s N:    allow N reduction steps [default: no limit]\n"
        " -d N:    division precision of N digits [default: div_precision]\n"
        " -t N:    truncation N [default: truncation]\n"
        " -x:      print the result in the explicit form, without labelled sections,\n"
        "          to be read back whole\n"
        " -g:      print the result as a Graphviz graph of its tree (dot -Tsvg draws it)\n"
        " -T:      print every step: \"step K\" and the expression after K steps, from\n"
        "          0 up to the result or the step budget\n"
        " -v:      the step count and the times on standard error\n"
        " -h:      show usage\n"
        "exit status: 0 done (with -p: OUT written), 3 the step budget of -s ran out or\n"
        "the interrupt key stopped the reduction, 1 no parse, no file, a fatal error or OUT\n"
        "not written, 2 a wrong command line\n",
        PROGRAM, PROGRAM, initfile, DEFAULT_WIDTH);
}

bool usage_error(const char *text, const char *arg)
{
    std::fprintf(stderr, "%s: %s%s\n", PROGRAM, text, arg);
    usage(stderr);
    return false;
}

// A whole decimal number of at least low; nullopt when the word is anything else.
std::optional<int> number(const char *word, int low)
{
    int value = 0;
    const char *end = word + std::strlen(word);
    auto [rest, failed] = std::from_chars(word, end, value);
    if (failed != std::errc() || rest != end || word == end || value < low)
        return std::nullopt;
    return value;
}

// Reads the command line into opt; false after a message on standard error.
bool read_options(int argc, char **argv, RunOptions &opt)
{
    int a = 1;
    for (; a < argc && argv[a][0] == '-' && argv[a][1] != '\0'; ++a) {
        const char *word = argv[a];
        if (std::strcmp(word, "--") == 0) {
            ++a;
            break;
        }
        if (word[2] != '\0')
            return usage_error("unknown option ", word);
        char letter = word[1];
        if (letter == 'h') {
            opt.help = true;
            return true;
        }
        if (letter == 'v' || letter == 'x' || letter == 'g') {
            (letter == 'v' ? opt.verbose : letter == 'x' ? opt.explicit_form : opt.graph) = true;
            continue;
        }
        if (letter == 'T') {
            opt.every_step = true;
            continue;
        }
        if (!std::strchr("eiwsdtp", letter))
            return usage_error("unknown option ", word);
        if (++a >= argc)
            return usage_error("missing argument of ", word);
        const char *arg = argv[a];
        std::optional<int> n;
        switch (letter) {
        case 'e': opt.text = arg; continue;
        case 'p':
            if (*arg == '\0')
                return usage_error("-p needs a file name", "");
            opt.prepfile = arg;
            continue;
        case 'i':
            if (std::strlen(arg) >= sizeof initfile)
                return usage_error("init file name too long: ", arg);
            std::strcpy(initfile, arg);
            opt.own_init = true;
            continue;
        case 'w': n = number(arg, MIN_WIDTH + 1); break;
        case 's': n = number(arg, 1); break;
        default: n = number(arg, 0); break;
        }
        if (!n)
            return usage_error(letter == 'w' ? "-w needs a width over 20, not " :
                               letter == 's' ? "-s needs a positive step count, not " :
                                               "a whole number of 0 or more is needed, not ",
                               arg);
        switch (letter) {
        case 'w': opt.width = *n; break;
        case 's': opt.steps = n; break;
        case 'd': opt.div_precision = n; break;
        default: opt.truncation = n; break;
        }
    }
    if (opt.graph && (opt.prepfile || opt.explicit_form))
        return usage_error(opt.prepfile ? "-g draws a result, which -p does not print" :
                                          "-g draws the result, so -x has no text to change", "");
    if (opt.every_step && opt.prepfile)
        return usage_error("-T shows the steps of a reduction; -p reduces nothing", "");
    if (argc - a > 1)
        return usage_error("more than one program file: ", argv[a + 1]);
    if (a < argc) {
        if (opt.text)
            return usage_error("a program file besides -e: ", argv[a]);
        opt.file = argv[a];
    }
    return true;
}

// The whole of an open file; false (errno set) when a read fails, a directory included.
bool read_all(int fd, std::string &text)
{
    char block[65536];
    for (;;) {
        ssize_t n = read(fd, block, sizeof block);
        if (n == 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
        if (n > 0)
            text.append(block, static_cast<size_t>(n));
    }
}

// The program text: the argument of -e, the file, or standard input for "-".
std::optional<std::string> program_text(const RunOptions &opt)
{
    if (opt.text)
        return *opt.text;
    bool standard_input = opt.file == "-";
    int fd = standard_input ? STDIN_FILENO : open(opt.file.c_str(), O_RDONLY);
    std::string text;
    bool read_whole = fd >= 0 && read_all(fd, text);
    int why = errno;
    if (fd >= 0 && !standard_input)
        close(fd);
    if (!read_whole) {
        std::fprintf(stderr, "%s: can't read %s: %s\n", PROGRAM,
                     standard_input ? "standard input" : opt.file.c_str(), std::strerror(why));
        return std::nullopt;
    }
    return text;
}

// The name of the program text in messages.
std::string source_name(const RunOptions &opt)
{
    if (opt.text)
        return "-e";
    return opt.file == "-" ? "<stdin>" : opt.file;
}

// Line ends and other control characters count as blanks, so every position stays the one of
// the text and a failure's column counts the characters from the start of the text.
void blank_controls(std::string &text)
{
    for (char &c : text)
        if (static_cast<unsigned char>(c) < ' ' || c == 127)
            c = ' ';
}

// The listing of the expression at the cursor without the blank lines that end a listing in a
// file.
std::string listing(int width, int flags = 0)
{
    std::string text = pp_text(width, flags);
    text.erase(text.find_last_not_of('\n') + 1);
    return text + '\n';
}

// True when the expression at the top of st holds a hole: text that ran out before an
// expression was complete, or an empty place such as `[ ]`.
bool has_hole(const edstack *st)
{
    edstack copy{};
    asgnst(&copy, st);
    bool hole = false;
    walk_parts(popping<popnf>(&copy), [&hole](edword w) { hole = hole || ishole(w); },
               [](edword) {});
    return hole;
}

// The place of the program's first character: the place of messages about the whole program.
std::string program_place(const std::string &text, const std::string &name)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    return text_place(name, text, first == std::string::npos ? 0 : static_cast<long>(first));
}

// Reads the text into the empty expression on E; false after the parser's message, or after
// the listing of an incomplete program. The parser
// works on U, so the expression read waits on U3.
bool parse_program(const std::string &program, const std::string &name, int width)
{
    std::string text = program;
    blank_controls(text);
    std::string start = program_place(program, name);
    messages_concern(start);
    if (text.find_first_not_of(' ') == std::string::npos) {
        report_at(start, "no program text");
        return false;
    }
    lpos = 0;
    lmxpos = static_cast<int>(text.size());
    int parsed = ext_input(text.c_str(), static_cast<int>(text.size()) + 1, 1, &U3);
    drop_messages();
    if (parsed != 1) {
        const char *why = parser.errtext[0] ? parser.errtext : "the text is no expression";
        report_at(text_place(name, program, lpos), why);
        return false;
    }
    bool inserted = insert(&U3, &U2, 0) == 1;
    clearstack(&U3);
    clearstack(&U2);
    if (!inserted) {
        report_at(start, "the text is no expression");
        return false;
    }
    if (has_hole(&E)) {
        report_at(start, "the program is incomplete; # marks what is missing:");
        std::fputs(listing(width).c_str(), stderr);
        return false;
    }
    return true;
}

// Writes the listing of the result: in the normal form, or in the explicit form, which has no
// labelled sections and so is read back whole; or with -g its graph.
bool write_result(FILE *out, const RunOptions &opt)
{
    if (opt.graph) {
        bool drawn = graph_stream(out, &E, "result") == 0;
        return std::fclose(out) == 0 && drawn;
    }
    std::string text = listing(opt.width, opt.explicit_form ? PP_EXPLICIT : 0);
    bool written = std::fputs(text.c_str(), out) >= 0;
    return std::fclose(out) == 0 && written;
}

// -T: "step K" and the listing after K steps, for every step; with -g one graph a step,
// named step_K.
int print_steps(FILE *out, const RunOptions &opt, int budget)
{
    int flags = opt.explicit_form ? PP_EXPLICIT : 0;
    int status = run_steps(budget, [&](int step) {
        if (opt.graph) {
            std::string name = "step_" + std::to_string(step);
            return graph_stream(out, &E, name.c_str()) == 0;
        }
        return std::fprintf(out, "step %d\n%s", step, listing(opt.width, flags).c_str()) >= 0;
    });
    if (std::fclose(out) != 0 && status != RUN_FAILED) {
        std::fprintf(stderr, "%s: can't write the steps: %s\n", PROGRAM, std::strerror(errno));
        return RUN_FAILED;
    }
    return status;
}

// -p: the program preprocessed into the file; nothing goes to standard output.
int preprocess(const std::string &file, bool verbose)
{
    if (preprocess_into(file.c_str()) != RED_OK) {
        const char *why = Parms.errorflag ? Parms.errmes :
                          msg[0] ? msg : "the program was not preprocessed";
        report_concerned(why);
        return RUN_FAILED;
    }
    if (verbose)
        std::fprintf(stderr, "%s: times in seconds: pre-processing %.3f, total %.3f\n", PROGRAM,
                     Parms.tpre, Parms.tges);
    return RUN_DONE;
}

}  // namespace

int velmor_run(int argc, char **argv)
{
    install_layers();
    exednm = PROGRAM;
    batch = 1;
    RunOptions opt;
    if (!read_options(argc, argv, opt))
        return RUN_USAGE;
    if (opt.help) {
        usage(stdout);
        return RUN_DONE;
    }
    if (opt.own_init && access(initfile, R_OK) != 0) {
        std::fprintf(stderr, "%s: can't read %s: %s\n", PROGRAM, initfile, std::strerror(errno));
        return RUN_FAILED;
    }
    std::optional<std::string> text = program_text(opt);
    if (!text)
        return RUN_FAILED;
    if (!getcwd(start_directory, sizeof start_directory))
        start_directory[0] = '\0';
    FILE *out = catch_messages();
    if (!out)
        return RUN_FAILED;
    MessagesCaughtUntilReturn caught;
    p_editstate = createdst();
    if (!p_editstate) {
        std::fprintf(stderr, "%s: can't create the editor state\n", PROGRAM);
        return RUN_FAILED;
    }
    restoreedst(p_editstate);
    init_back(0);
    initparms(&Parms, 1, initfile, 1);
    if (opt.div_precision)
        Parms.div_precision = *opt.div_precision;
    if (opt.truncation)
        Parms.truncation = *opt.truncation;
    push(&E, EMPTY_EXPRESSION);
    if (!parse_program(*text, source_name(opt), opt.width))
        return RUN_FAILED;
    if (batch_initred() < 0) {
        report_concerned(Parms.errmes);
        return RUN_FAILED;
    }
    if (opt.prepfile) {
        std::fclose(out);
        return preprocess(*opt.prepfile, opt.verbose);
    }
    if (opt.every_step)
        return print_steps(out, opt, opt.steps.value_or(std::numeric_limits<int>::max()));
    Changes = 1;
    ProgramRun run = reduce_program(opt.steps);
    bool refused = Parms.notice[0] != '\0';     // an application left unreduced at a limit
    if (refused)
        report_concerned(Parms.notice);
    if (Parms.errorflag) {
        report_concerned(Parms.errmes);
        return std::string_view(Parms.errmes) == INTERRUPTED_MESSAGE ? RUN_BUDGET : RUN_FAILED;
    }
    if (run.answer < 0) {
        report_concerned(msg[0] ? msg : "the expression was not reduced");
        return RUN_FAILED;
    }
    if (opt.verbose)
        std::fprintf(stderr, "%s: %lld reduction steps; times in seconds: pre-processing %.3f, "
                     "processing %.3f, post-processing %.3f, total %.3f\n", PROGRAM,
                     run.steps, Parms.tpre, Parms.tpro, Parms.tpos, Parms.tges);
    if (opt.verbose && Parms.compactions > 0)
        std::fprintf(stderr, "%s: heap compaction initiated.\n", PROGRAM);
    if (!write_result(out, opt)) {
        std::fprintf(stderr, "%s: can't write the result: %s\n", PROGRAM, std::strerror(errno));
        return RUN_FAILED;
    }
    return run.stopped || refused ? RUN_BUDGET : RUN_DONE;
}
