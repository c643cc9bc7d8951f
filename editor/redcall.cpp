// The reduction call: prepare (translate the expression at the cursor into the transfer buffer),
// reduce, fetch (reassemble the result pages, translate them back, put the result at the cursor)
// and the command wrappers around `reduce`. Between prepare and fetch the expression is off E;
// S0 holds its copy, and the fetch puts that copy back whenever no new result arrives.
// A reduction runs on the editor's screen in line mode, so the interrupt key stops it; an
// interrupt key pressed to dismiss what the fetch shows only dismisses it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "terminal/session.h"
#include "editor/editstate.h"
#include "syntax/edit.h"
#include "editor/files.h"
#include "editor/keyloop.h"
#include "editor/params.h"
#include "editor/redcall.h"
#include "editor/reqnotice.h"
#include "terminal/terminal.h"
#include "reduce/reduce.h"
#include "reduce/stacks.h"
#include "syntax/display.h"
#include "editor/prettyprint.h"
#include "syntax/parser.h"
#include "transl/transl.h"

char *ia_instream = nullptr;
char *ia_outstream = nullptr;
int compile_only = 0;

namespace {

constexpr edword WHOLE_TYPE_MARK = 0x1E00;     // expression type 30 of the whole expression

// What one request keeps between its steps.
struct Request {
    RedOptions options; // trace and display level; edition and ftrace are recorded only
    edword savtype;     // type bits of the expression sent, for the result
    int steps;          // the step set of the request
    bool held;          // the expression at the cursor is off E, its copy on S0
};
Request req;

bool interactive() { return batch == 0; }

void show(const char *text) { message(MSG_ROW, TEXT_COL, text); }

// Shows msg and waits for a key.
void report(const char *text)
{
    std::snprintf(msg, sizeof msg, "%s", text);
    show(msg);
    getunget();
}

// A failure of the prepare step. When the fetch follows, it shows the text again beside the
// expression it puts back, and the wait is left to it: leaving the editing mode may have
// cleared the screen.
void prepare_report(const char *text)
{
    std::snprintf(msg, sizeof msg, "%s", text);
    bool fetch_follows = (req.steps & RS_FETCH) != 0;
    if (!batch || !fetch_follows)       // a batch run writes each message once
        show(msg);
    if (!fetch_follows)
        getunget();
}

void normalmode()
{
    if (interactive())
        linemode(1);
}

void editmode()
{
    if (interactive())
        switchterm(1);
}

void drop_positions(int n)
{
    for (int i = 0; i < n; ++i)
        ppop(&EADR);
}

// Appends the expression at the cursor to the protocol file when the protocoll bits ask for it
// at this moment; the bits double as print flags (8 the explicit form, 4 the separator line).
void protocol(int when)
{
    if ((protocoll & when) == 0 || protfil[0] == '\0')
        return;
    int kind = (protocoll & PROT_ASCII) ? FK_ASCII : FK_PROT;
    if (prettyprint(protfil, "a", width, protocoll, kind) < 0) {
        show("Can't print protocoll\n");
        getunget();
    }
}

// The buffer for a command that sends no expression but may receive one word back.
uint32_t *scratch_buffer(std::vector<uint32_t> &space)
{
    if (Bottom)
        return Bottom;
    space.assign(static_cast<size_t>(Parms.pagesize > 0 ? Parms.pagesize : 1), 0);
    return space.data();
}

// Translating for the unit: the expression at the cursor leaves E for R, translated, or as the
// unchanged-expression word when nothing changed since the last request.
int translate()
{
    req.held = true;
    if (Changes == 0) {
        push(&R, UNCHANGED_EXPR);
        discard_at_cursor();
        return 0;
    }
    drop_positions(shown_words(&E));
    int code = tored(&E, &R);
    if (code > 0 && code < NTORMSG) {
        char text[ERRFN_SIZE + 80];
        std::snprintf(text, sizeof text, tormsg[code], errfn);
        char line[sizeof text + 40];
        std::snprintf(line, sizeof line, "Warning: %s (please press <CR>)", text);
        show(line);
        getunget();
        code = 0;
    }
    return code;
}

// Sending the translation: all of R into the transfer buffer (grown to hold it), top word first.
RedAnswer fill_buffer()
{
    Parms.redcmd = CMD_LOAD;
    Parms.redcount = rca;
    Parms.errorflag = 0;
    long n = stacksize(&R);
    if (static_cast<size_t>(n) >= expression_room(Parms.qstacksize, Parms.memceiling)) {
        prepare_report("Expression is too big for velmor (qstacksize) !");
        rca = -1;
        return RED_FAILED;
    }
    if (n > 1 || n > Parms.pagesize) {
        Parms.pagesize = static_cast<int32_t>(n);
        std::free(Bottom);
        Bottom = nullptr;
    }
    if (!Bottom)
        Bottom = static_cast<uint32_t *>(std::calloc(static_cast<size_t>(Parms.pagesize), sizeof *Bottom));
    if (!Bottom) {
        prepare_report("Severe : No more core available ! (redcall) ");
        rca = -1;
        return RED_FAILED;
    }
    for (long k = 0; k < n; ++k)
        Bottom[k] = pop(&R);
    Counter = static_cast<int32_t>(n);
    return RED_OK;
}

void prepare_failed(int code)
{
    rca = -1;
    editmode();
    if (code != -1 && code < 0 && -code < NTORMSG)
        prepare_report(tormsg[-code]);
}

void run_reduce()
{
    if (Parms.formated)
        std::snprintf(msg, sizeof msg, "Reducing with rc = %d", Parms.redcount);
    else
        std::snprintf(msg, sizeof msg, "Reducing with parameters : rc = %d div_pr = %d mult_pr = %d\n",
                      Parms.redcount, Parms.div_precision, Parms.mult_precision);
    show(msg);
    normalmode();
    Parms.redcmd = CMD_REDUCE;
    char base[EDITFIL_SIZE] = "";
    getbase(base, FK_IO);
    size_t len = strnlen(base, ERRMES_SIZE - 2);
    std::memcpy(Parms.errmes, base, len);
    Parms.errmes[len] = '\0';
    Parms.errmes[len + 1] = static_cast<char>(compile_only);
    reduce(Bottom, &Counter, &Parms);
    lastred = LAST_REDUCTION;
}

RedAnswer run_preprocess()
{
    normalmode();
    Parms.redcmd = CMD_PREPROCESS;
    Parms.errorflag = 0;
    reduce(Bottom, &Counter, &Parms);
    lastred = LAST_PREPROCESSING;
    editmode();
    initscreen();
    if (!Parms.errorflag)
        return RED_OK;
    dispfa();
    std::snprintf(msg, sizeof msg, "%s", Parms.errmes);
    show(msg);
    setcursor();
    return RED_FAILED;
}

// The unit writes its listing on the terminal's normal screen, which the caller then shows.
void show_environment()
{
    switchterm(0);
    Parms.redcmd = CMD_ENVIRONMENT;
    Parms.errorflag = 0;
    std::vector<uint32_t> space;
    reduce(scratch_buffer(space), &Counter, &Parms);
    switchterm(1);
    initscreen();
    dispfa();
}

// Whether the result on R nests deeper than typed text may.
bool too_deep(const edstack *result)
{
    edstack copy{};
    asgnst(&copy, result);
    std::vector<edword> words;
    for (edword w; (w = popnf(&copy)) != 0;)
        words.push_back(w);
    return nesting(words) > static_cast<size_t>(PARSE_DEPTH);
}

// After a full page of a result, the next page may be twice as long (up to RESULT_PAGE_MOST
// words), so that a long result comes in a few requests; without memory it stays as it is.
constexpr int32_t RESULT_PAGE_MOST = 1 << 16;

void widen_page()
{
    if (Parms.pagesize >= RESULT_PAGE_MOST)
        return;
    int32_t size = std::min(std::max(Parms.pagesize, 1) * 2, RESULT_PAGE_MOST);
    auto *wider = static_cast<uint32_t *>(std::realloc(Bottom, static_cast<size_t>(size) * sizeof *Bottom));
    if (!wider)
        return;
    Bottom = wider;
    Parms.pagesize = size;
}

// The result pages onto U, then the whole result onto R, its first word on top.
RedAnswer collect()
{
    clearstack(&U);
    if (!Bottom) {
        report("Severe : No more core available ! (redcall) ");
        rca = -1;
        return RED_FAILED;
    }
    for (;;) {
        for (int32_t k = 0; k < Counter; ++k)
            push(&U, Bottom[k]);
        if (Parms.redcmd != CMD_SEND)
            break;
        widen_page();
        Counter = 0;
        Parms.redcmd = CMD_SEND;
        reduce(Bottom, &Counter, &Parms);
    }
    std::free(Bottom);
    Bottom = nullptr;
    clearstack(&R);
    while (!isempty(&U))
        move(&U, &R);
    return RED_OK;
}

// The result replaces the expression at the cursor; the whole expression has type 30. A
// result the way back cannot read as marked is kept in its plain form, and its message makes
// the request a failed one.
void place_result()
{
    show("Re-Translating\n");
    std::string contradiction = fromred(&R, &E, 0);
    if (!contradiction.empty()) {
        Parms.errorflag = 1;
        std::snprintf(Parms.errmes, ERRMES_SIZE, "%s", contradiction.c_str());
        mesg2(MSG_ROW, TEXT_COL, Parms.errmes, " (Hit <return>) ");
        getdismiss();
    }
    clearstack(&R);
    edword w = pop(&E);
    push(&E, clearmarks(w) | (isempty(&M) ? WHOLE_TYPE_MARK : req.savtype));
    req.held = false;
}

void put_back()
{
    Changes = 1;
    clearstack(&R);
    if (req.held)
        duplicate(&S0, &E);
    req.held = false;
}

void listings()
{
    if (req.options.display == 0 || !interactive())
        return;
    if (req.options.display >= 3)
        dsplstack(&E, "reduziert", 1, 0);
    if (req.options.display >= 5)
        dsplstack(&R, "R von velmor (moved)", 1, 0);
    if (req.options.display >= 6)
        dsplstack(&U, "U1 von velmor ", 1, 0);
    initscreen();
}

void performed()
{
    int steps = rca - Parms.redcount;
    std::snprintf(msg, sizeof msg, "Performed %d reduction step%c ", steps, steps == 1 ? ' ' : 's');
    std::string text = msg;
    if (Parms.debug_info & DEBUG_STOP_OCCURRED)
        text += "STOP occurred ";
    if (Parms.debug_info & DEBUG_ERROR_OCCURRED)
        text += "ERROR occurred ";
    if (interactive())
        text += request_notice(Parms);
    std::snprintf(msg, sizeof msg, "%s", text.c_str());
    show(msg);
}

} // namespace

bool reducible_at_cursor()
{
    int t = etype(topof(&E));
    if (t == ET_FCALL && !isempty(&M)) {
        // A call whose cursor rests on its function name is sent whole.
        closeenclosing();
        t = etype(topof(&E));
    }
    return t < NETYPES && (etptb[t].accepts[0] & CL_EXPR) != 0 && clearmarks(topof(&E)) != NOPAR;
}

RedAnswer redprep(int steps)
{
    req.steps = steps;
    if (!reducible_at_cursor()) {
        std::snprintf(msg, sizeof msg, "%s", "No reducible Expression !");
        show(msg);
        return RED_NOT_REDUCIBLE;
    }
    req.savtype = topof(&E) & ETYPE_MASK;
    clearstack(&R);
    clearstack(&S0);
    protocol(PROT_BEFORE);
    duplicate_unmarked(&E, &S0);
    normalmode();
    if (initialize == 1 && initred() < 0) {
        // The refusal is in msg: the fetch shows it once and waits for one key.
        Parms.errorflag = 0;
        editmode();
        rca = -1;
        return RED_FAILED;
    }
    bool unchanged = Changes == 0;
    int code = translate();
    // The unchanged-expression word asks for the unit's last result, which a new number
    // format would discard; the reduce command sets the format itself.
    if (code == 0 && (steps & RS_FORMAT) && !unchanged && init2() < 0)
        code = -1;
    RedAnswer result = RED_OK;
    if (code < 0) {
        prepare_failed(code);
        result = RED_FAILED;
    } else {
        result = fill_buffer();
        editmode();
    }
    Changes = Parms.add_par1 & ALWAYS_CHANGED;
    return result;
}

RedAnswer redfetch()
{
    editmode();
    RedAnswer answer = rca < 0 ? RED_FAILED : RED_OK;
    if (rca >= 0)
        answer = collect();
    if (answer == RED_OK && too_deep(&R)) {
        // The translation back and the editor's walks recurse once per level of nesting.
        Parms.errorflag = 1;
        std::snprintf(Parms.errmes, ERRMES_SIZE, "%s", "fromred: result nested too deeply");
        clearstack(&R);
    }
    initscreen();
    if (Parms.errorflag) {
        mesg2(MSG_ROW, TEXT_COL, Parms.errmes, " (Hit <return>) ");
        getswallow();           // the step report follows and waits for a key of its own
    }
    if (rca >= 0 && !isempty(&R) && clearmarks(topof(&R)) != NO_RESULT)
        place_result();
    else
        put_back();
    editmode();
    listings();
    protocol(PROT_AFTER);
    if (interactive())
        dispfa();
    if (rca >= 0 && answer == RED_OK)
        performed();
    else if (rca < 0 && msg[0] != '\0')
        show(msg);
    if (interactive()) {
        void (*outer)() = on_resize;
        on_resize = redraw_screen;      // the result is in place: a resize redraws it at once
        getdismiss();
        on_resize = outer;
        clrmsg(MSG_ROW, TEXT_COL);
    }
    return answer;
}

RedAnswer redc(int count, int steps, const RedOptions &options)
{
    rca = rc = count;
    trace = options.trace;
    req.options = options;
    lastred = LAST_NONE;
    Parms.errorflag = 0;
    msg[0] = '\0';
    Parms.no_interact = (!istop() && !interact_in_subexpr) ? 1 : 0;
    Parms.start_dir = start_directory;
    Parms.ia_instream = ia_instream;
    Parms.ia_outstream = ia_outstream;
    Changes |= Parms.add_par1 & ALWAYS_CHANGED;
    RedAnswer result = RED_OK;
    if (steps & RS_PREPARE) {
        bool stopped = (Parms.debug_info & DEBUG_STOP_OCCURRED) && (Parms.debug_info & DEBUG_STOP_AT_STOP);
        bool failed = (Parms.debug_info & DEBUG_ERROR_OCCURRED) &&
                      (Parms.debug_info & DEBUG_STOP_AT_IRREDUCIBLE);
        if (Changes == 0 && (stopped || failed)) {
            report(stopped ? "STOP occurred and no changes: -> No Reduction"
                           : "ERROR occurred and no changes: -> No Reduction");
            rca = -1;
            result = RED_FAILED;
        } else {
            Parms.debug_info &= ~(DEBUG_STOP_OCCURRED | DEBUG_ERROR_OCCURRED);
            result = redprep(steps);
        }
    }
    if ((steps & RS_REDUCE) && result == RED_OK)
        run_reduce();
    if ((steps & RS_PREPROCESS) && result == RED_OK)
        result = run_preprocess();
    if ((steps & RS_FETCH) && result != RED_NOT_REDUCIBLE)
        result = redfetch();
    if (steps == RS_ENVIRONMENT)
        show_environment();
    return result;
}

int initred()
{
    Parms.redcmd = CMD_INIT;
    Counter = 0;
    Parms.errorflag = 0;
    if (interactive()) {
        putcursor();
        putrev(static_cast<int>(topof(&EADR) & 0xFF));
    }
    show("Initialising the Reduction Unit");
    reduce(Bottom, &Counter, &Parms);
    if (Parms.errorflag) {
        initscreen();
        if (interactive())
            dispfa();
        std::snprintf(msg, sizeof msg, "%s", Parms.errmes);
        show(msg);
        setcursor();
        return -1;
    }
    initialize = 0;
    show("Initialising the Reduction Unit: ok");
    setcursor();
    return 0;
}

int b_initred()
{
    Parms.redcmd = CMD_INIT;
    Counter = 0;
    Parms.errorflag = 0;
    std::fputs("Initialising the Reduction Unit", stdout);
    reduce(Bottom, &Counter, &Parms);
    if (Parms.errorflag) {
        std::printf("\n%s\n", Parms.errmes);
        return -1;
    }
    initialize = 0;
    std::fputs(": ok\n", stdout);
    return 0;
}

int init2()
{
    Parms.errorflag = 0;
    Parms.redcmd = CMD_FORMAT;
    reduce(Bottom, &Counter, &Parms);
    if (!Parms.errorflag)
        return 0;
    editmode();
    mesg2(MSG_ROW, TEXT_COL, Parms.errmes, " [Hit <return>] ");
    getunget();
    return -1;
}

int stopred()
{
    Parms.redcmd = CMD_STOP;
    Counter = 0;
    Parms.errorflag = 0;
    std::vector<uint32_t> space;
    reduce(scratch_buffer(space), &Counter, &Parms);
    if (!Parms.errorflag)
        return 0;
    if (interactive())
        show(Parms.errmes);
    else
        std::printf("%s", Parms.errmes);
    return -1;
}

void release_request()
{
    if (req.held)
        put_back();
}

// The entries the program control calls.
int batch_initred() { return b_initred(); }
