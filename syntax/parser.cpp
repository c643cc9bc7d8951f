// Expression entry at the cursor: the line is read (or given), parsed with backtracking over the
// alternative types of sct and sct0, and the result is inserted; on failure the failure that got
// furthest into the text is reported and the line editor reopens there.
// An attempt reads on from the choice point it varies, as the attempt before read up to it; B
// and the enclosing constructor on M, whose arity a top-level list read raises, go back there.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include "terminal/session.h"
#include "terminal/terminal.h"
#include "syntax/display.h"
#include "syntax/parse_search.h"
#include "syntax/parse_undo.h"
#include "syntax/parseint.h"

ParserState parser;
int EXT_INPUT_MODE = 0;

namespace {

const char *const TEXT_LEFT_OVER = "Too many characters or missing '[', '{' or '=' ?";
const std::string TOO_DEEP = "Nested deeper than " + std::to_string(PARSE_DEPTH) + " levels";
const char *const NO_CORE = "there's no more core for input buffer!";
const char *const NO_CORE_PARSER = "Severe : No more core available ! (parser)";
const char *const SEVERAL_ELEMENTS =
    "Cursor at a list. Move cursor to another position, and try it again.";

constexpr int PRESET_EXTRA = 100;   // room beyond a long preset text

// The failure that got furthest into the text.
struct Failure {
    long pos;   // text position; -1 none yet
    int code;   // the reader's answer there
};

const uint32_t NO_CLASSES[2] = {0, 0};
const uint32_t *accepts(int t) { return t >= 0 && t < NETYPES ? etptb[t].accepts : NO_CLASSES; }

void skipblanks(const char **p)
{
    while (**p == ' ')
        ++*p;
}

void resetentry(ParseEntry &e) { e = {PARSE_UNSET, -1, -1}; }

// Entries above the last attempt's highest level were never set, or were reset since.
void resettable(int t)
{
    if (parser.parse.empty())
        parser.parse.resize(1);
    int used = std::min(parser.mlev, static_cast<int>(parser.parse.size()) - 1);
    for (int i = 1; i <= used; ++i)
        resetentry(parser.parse[i]);
    parser.parse[0] = {static_cast<int16_t>(t), static_cast<int16_t>(t), -1};
}

char alternative(const char *const *table, int own, int index)
{
    return own >= 0 && own < NETYPES ? table[own][index] : SCT_END;
}

// Chooses the next reading, from choice point d upwards; answers the level varied or -1.
int nextalternative(int d, int *sct0index)
{
    while (d >= 0) {
        ParseEntry &e = parser.parse[d];
        ++e.alt;
        char a = alternative(sct, e.own, e.alt);
        if (a == SCT_END) {
            --e.alt;
            if (d > 0) {
                --d;
                continue;
            }
            char b = alternative(sct0, e.own, ++*sct0index);
            if (b == SCT_END)
                return -1;
            e.type = b;
            return 0;
        }
        if (d > 0 && (a == ET_FDEC_LIST || a == ET_LET_LIST || a == ET_LETP_LIST)) {
            --d;
            continue;
        }
        e.type = a;
        return d;
    }
    return -1;
}

// Undo what a top-level list read added to the enclosing constructor; answers how many items.
int restoreenclosing()
{
    if (parser.tm == 0 || isempty(&M))
        return 0;
    int extras = static_cast<int>(arity(topof(&M))) - static_cast<int>(arity(parser.tm));
    ppop(&M);
    push(&M, parser.tm);
    return extras;
}

// Keeps the failure if it got further; answers whether it did.
bool remember(Failure &fail, long pos, int code)
{
    bool coded = fail.code < -1;
    if (fail.pos < 0 || (pos > fail.pos && !(code == -1 && coded))) {
        fail.pos = pos;
        fail.code = code;
        return true;
    }
    return false;
}

// Reads one element (the whole line outside list mode) from *start, trying the alternatives.
// Answers 0 at the end of the text, ',' for a completed list element, -1 when all failed.
// An attempt reads on from the choice point it varies, with B, M and M1 back as they were
// there; only where the way back was not kept does it start again from the beginning. An
// attempt that reaches a choice point in a situation whose search is known stops there, and
// the attempts of that search are counted with their outcomes.
int readelement(const char *buf, const char **start, int t, bool listmode, int backtrack,
                Failure &fail, int *extras)
{
    resettable(t);
    forget_log();
    parse_element();
    parser.mlev = 0;
    int d = 0, sct0index = -1, fruitless = 0;
    // One more attempt failed so; false when the bound on fruitless readings is reached.
    auto counted = [&](long pos, int code) {
        search_outcome(pos, code);
        if (remember(fail, pos, code))
            fruitless = 0;
        return ++fruitless < PARSE_ATTEMPTS;
    };
    bool fresh = true;
    for (;;) {
        for (int i = d + 1; i <= parser.mlev; ++i)
            resetentry(parser.parse[i]);
        const char *p = *start;
        int r;
        if (fresh || !parse_resume(d, &p, &r)) {
            undo_log();
            clearstack(&B);
            parser.level = -1;
            parser.depth = 0;
            parser.mlev = 0;
            p = *start;
            int et = parser.parse[0].type;
            r = parse_attempt(et, islisttype(et) && !listmode, &p);
        }
        fresh = false;
        int level;
        const KnownSearch *known = search_known(&level);
        if (known == nullptr && (r == 0 || (listmode && r == ','))) {
            *extras = restoreenclosing();
            forget_log();
            *start = p;
            return r;
        }
        int from;
        if (known != nullptr) {
            bool more = true;
            for (size_t i = known->first; more && i < known->end; ++i) {
                LoggedOutcome o = search_logged(i);
                more = counted(o.pos, o.code);
            }
            if (!more)
                break;
            from = known->fromstart ? d : level - 1;
        } else {
            if (!counted(p - buf, r))
                break;
            // After text left over or a lexical error (a keyword where a name was read), the
            // next reading varies the deepest choice point the attempt passed: the error may
            // be the fault of any reading on the way, and varying only the upper choice points
            // would never try the reading that parses. A failure without message (nesting too
            // deep) is no reading's fault.
            from = r != -1 ? parser.mlev : d;
        }
        if (!backtrack)
            from = -1;
        d = nextalternative(from, &sct0index);
        search_left(d, from);
        if (d < 0)
            break;
    }
    undo_log();
    clearstack(&B);
    return -1;
}

// Parses the whole line; in list mode every comma-separated element is kept on U.
bool parseline(const char *buf, int t, bool listmode, int backtrack, Failure &fail,
               ParseResult &res)
{
    const char *p = buf;
    skipblanks(&p);
    int elements = 0;
    for (;;) {
        int extras = 0;
        int r = readelement(buf, &p, t, listmode, backtrack, fail, &extras);
        if (r == ',' || (r == 0 && listmode)) {
            transport(&B, &A);
            transport(&A, &U);
            ++elements;
            if (r == 0) {
                res.res = &U;
                res.n = elements;
                return true;
            }
            ++p;
            skipblanks(&p);
            continue;
        }
        if (r != 0)
            return false;
        res.res = &B;
        res.n = 1 + extras;
        return true;
    }
}

// The text of the expression under the cursor (a name, a number or a string) as the line to edit;
// any other expression is `%`. Answers false when a long text finds no memory.
bool preset(char **buf, int *size, std::unique_ptr<char[]> &big, int t)
{
    edword cur = topof(&E);
    bool string = isconstr(cur) && constrcode(cur) == ED_STRING &&
                  (accepts(t)[0] & (CL_EXPR | CL_STRING | CL_STR_MAT_EL)) != 0;
    if (!ischarword(cur) && !string) {
        std::snprintf(*buf, static_cast<size_t>(*size), "%%");
        return true;
    }
    edstack scratch{};
    crstack(&scratch, SEGMENT_CELLS);
    auto write = [&](char *into, int max) {
        if (string) {
            edstack copy{};
            asgnst(&copy, &E);
            int n = travstr(&copy, &scratch, into, max);
            clearstack(&scratch);
            return n;
        }
        int n = travmastr(&E, &scratch, into, max);
        transport(&scratch, &E);
        return n;
    };
    int need = write(*buf, *size - 1);
    if (need > *size - 1) {
        big.reset(new (std::nothrow) char[static_cast<size_t>(need) + PRESET_EXTRA]);
        if (!big) {
            killstack(&scratch);
            message(MSG_ROW, TEXT_COL, NO_CORE);
            getunget();
            clrmsg(MSG_ROW, TEXT_COL);
            return false;
        }
        *buf = big.get();
        *size = need + PRESET_EXTRA - 1;
        write(*buf, *size - 1);
    }
    killstack(&scratch);
    return true;
}

// The parsed expression goes to dst (and, as after a put back, to S0); E stays as it is.
int deliver(const ParseResult &res, edstack *dst)
{
    if (res.n > 1) {
        std::snprintf(parser.errtext, sizeof parser.errtext, "%s", SEVERAL_ELEMENTS);
        return 0;
    }
    settle_result(res);
    transport(res.res, &A);
    if (dst != &S0) {
        clearstack(&S0);
        duplicate(&A, &S0);
    }
    transport(&A, dst);
    return 1;
}

// After an insertion: redraw, and go to the first hole when the redraw passed one.
void showinsertion()
{
    dispfa();
    if (placeh > 0)
        while (!ishole(topof(&E)) && second(&EADR) != 0)
            scrlright();
    putcursor();
}

int readandinsert(char *buf, int size, int backtrack, edstack *dst)
{
    bool external = dst != nullptr;
    bool interactive = !batch && !external;
    if (interactive)
        putrev(static_cast<int>(topof(&EADR) & 0xFF));
    int t0 = etype(topof(&E));
    int t = t0 == ET_FCALL && !isempty(&M) ? etype(topof(&M)) : t0;
    parser.tm = topof(&M);
    parser.m1top = topof(&M1);
    parser.errtext[0] = 0;
    bool listmode = (accepts(t)[0] & CL_EXPR) != 0 && (accepts(t)[0] & LIST_MARK) != 0;
    if (interactive) {
        clrmsg(MSG_ROW, TEXT_COL);
        message(MSG_ROW, TEXT_COL, etptb[t < NETYPES ? t : ET_EXPR].placeholder);
    }
    std::unique_ptr<char[]> big;
    if (interactive && buf[0] == ' ') {
        getkey();
        if (!preset(&buf, &size, big, t))
            return -1;
        lmxpos = static_cast<int>(std::strlen(buf));
        lpos = lmxpos;
    }
    for (;;) {
        if (interactive && getline(buf, size, lpos, lmxpos, INPUT_ROW, TEXT_COL, co - LINE_MARGIN) < 0) {
            clrmsg(MSG_ROW, TEXT_COL);
            clrmsg(INPUT_ROW, TEXT_COL);
            setcursor();
            return 0;
        }
        if (interactive) {
            clrmsg(MSG_ROW, TEXT_COL);
            clrmsg(INPUT_ROW, TEXT_COL);
        }
        clearstack(&B);
        clearstack(&U);
        const char *p = buf;
        skipblanks(&p);
        if (*p == 0) {
            if (interactive)
                setcursor();
            return 0;
        }
        Failure fail{-1, 0};
        ParseResult res{&B, 0, t, t0};
        parser.text = buf;
        parser.toodeep = -1;
        parser.active = 1;
        bool parsed = false;
        try {
            parsed = parseline(buf, t, listmode, backtrack, fail, res);
        } catch (const std::bad_alloc &) {
            error(NO_CORE_PARSER);
        }
        parser.active = 0;
        if (parsed) {
            int answer = 1;
            if (external) {
                answer = deliver(res, dst);
            } else {
                insert_result(res);
                if (interactive)
                    showinsertion();
            }
            clearstack(&B);
            clearstack(&U);
            return answer;
        }
        clearstack(&B);
        clearstack(&U);
        const char *text = lexerr_text(fail.code);
        if (text == nullptr)
            text = TEXT_LEFT_OVER;
        if (parser.toodeep >= 0) {
            text = TOO_DEEP.c_str();
            fail.pos = parser.toodeep;
        }
        lpos = static_cast<int>(fail.pos);
        if (external) {
            std::snprintf(parser.errtext, sizeof parser.errtext, "%s", text);
            return 0;
        }
        message(MSG_ROW, TEXT_COL, text);
        if (!interactive)
            return 0;
    }
}

} // namespace

int input(char *buf, int size, int backtrack)
{
    return readandinsert(buf, size, backtrack, nullptr);
}

int ext_input(const char *text, int size, int backtrack, edstack *dst)
{
    EXT_INPUT_MODE = 1;
    clearstack(dst);
    std::string line(text, strnlen(text, static_cast<size_t>(size > 0 ? size : 0)));
    int answer = readandinsert(line.data(), static_cast<int>(line.size()) + 1, backtrack, dst);
    if (answer != 1 && parser.errtext[0] != 0) {
        if (!batch)
            setcursor();
        message(MSG_ROW, TEXT_COL, parser.errtext);
    }
    EXT_INPUT_MODE = 0;
    return answer == 1 ? 1 : 0;
}
