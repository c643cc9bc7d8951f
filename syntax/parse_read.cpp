// The readers of the parser: one expression for a hole (getexp), a comma-separated list
// (getlst), a kwtb row along its format (a scan, repeated for a row list) and a format literal
// (cutword). They keep their state in frames instead of the C stack, so that an attempt can read
// on from any choice point: frames a choice point keeps are never changed (a reader reading on
// works on a copy), and the editor stacks go back with parse_undo.
#include <algorithm>
#include <vector>
#include "terminal/session.h"
#include "syntax/edit.h"
#include "syntax/parse_leftover.h"
#include "syntax/parse_search.h"
#include "syntax/parse_undo.h"
#include "syntax/parser.h"

namespace {

constexpr int NAME_TAG = 4;                // tag of the first letter word of a typed name

const uint32_t NO_CLASSES[2] = {0, 0};

const uint32_t *accepts(int t) { return t >= 0 && t < NETYPES ? etptb[t].accepts : NO_CLASSES; }
const uint32_t *classes(int t) { return t >= 0 && t < NETYPES ? etptb[t].cls : NO_CLASSES; }

int uc(char c) { return static_cast<unsigned char>(c); }

void skipblanks(const char **p)
{
    while (**p == ' ')
        ++*p;
}

// The character reached, blanks skipped unless t is a string hole.
int reached(int t, const char **p)
{
    if (!isstringhole(t))
        skipblanks(p);
    return uc(**p);
}

int pushhole(int t, int answer)
{
    push(&B, settype(HOLE, t));
    return answer;
}

bool isdefword(edword w) { return isconstr(w) && constrcode(w) == ED_DEF; }

// An argument or parameter list closed at once yields NOPAR.
bool closesat(int c, int close)
{
    return (close == 1 && c == ']') || (c == '}' && (close == 1 || close == 35)) ||
           (close == 3 && (c == ']' || c == '='));
}

// Copy the expression on top of E onto B, retyped to t.
void copycursor(int t)
{
    duplicate_unmarked(&E, &B);
    retype_expr(&B, t);
}

// Copy the construct enclosing the cursor (the constructor on M with all its sub-expressions,
// which are on E because the cursor is on the first of them) onto B, retyped to t.
bool copyenclosing(int t)
{
    edword c = parser.tm;
    if (c == 0 || arity(c) != arity(parser.m1top))
        return false;
    edstack rest{};
    asgnst(&rest, &E);
    for (edword i = 0; i < arity(c); ++i) {
        duplicate_unmarked(&rest, &B);
        deletenf(&rest);
    }
    push(&B, settype(c, t));
    return true;
}

// `%`: the expression under the cursor (or, at a name position, the construct it names).
int readcursor(int t, const char **p)
{
    ++*p;
    edword w = topof(&E);
    int s = isdefword(w) ? ET_DEF : etype(w);
    bool nameposition = s == ET_VAR_OR_FDEC || s == ET_FCALL || s == ET_VAR_OR_LET ||
                        s == ET_PATTERN_OR_LETP;
    if (!nameposition && classes_meet(accepts(t), classes(s))) {
        copycursor(t);
        return reached(t, p);
    }
    bool enclosing = (s == ET_VAR_OR_FDEC && (t == ET_FDEC_LIST || t == ET_EXPR_OR_FDEC)) ||
                     (s == ET_VAR_OR_LET && t == ET_LET_LIST) ||
                     (s == ET_PATTERN_OR_LETP && t == ET_LETP_LIST) ||
                     (s == ET_FCALL && parser.tm != 0 && encsearch(t, parser.tm, kwtb, kwtblen) >= 0);
    if (enclosing && copyenclosing(t))
        return reached(t, p);
    push(&B, settype(HOLE, t));
    return **p == 0 ? -1 : reached(t, p);
}

// One printable character of a string as a letter word; a backslash and three octal digits
// (the first below 4) give the character of that code.
int readstringchar(int t, const char **p)
{
    const char *s = *p;
    int c = uc(*s);
    if (c == '\\' && s[1] >= '0' && s[1] <= '3' && s[2] >= '0' && s[2] <= '7' && s[3] >= '0' &&
        s[3] <= '7') {
        c = (s[1] - '0') * 64 + (s[2] - '0') * 8 + (s[3] - '0');
        *p += 4;
    } else {
        *p += 1;
    }
    push(&B, settype(mkletter(c, false), t));
    return uc(**p);
}

bool ismatrixrows(int t) { return (t >= ET_NUMBER_MAT_ROWS && t <= ET_STRING_MAT_ROWS) || t == ET_MAT_MAT_ROW_LIST; }
bool ismatrixels(int t) { return t >= ET_NUMBER_MAT_ELEMENTS && t <= ET_MAT_MAT_ELEMENTS; }

// Skip format bytes that separate tokens: blanks and control bytes, but never the end, a hole
// escape or a guard.
const char *skipformat(const char *f)
{
    while (*f != 0 && *f != FMT_HOLE && *f != FMT_GUARD && uc(*f) <= 0x20)
        ++f;
    return f;
}

enum class Reader : uint8_t { Expression, Scan, RowList, List, Letters };

// A reader waiting for the answer of the reader it called. A reader that reads on leaves exactly
// one expression per hole it attempted on B, mirrored, and closes every constructor it opened
// on M and M1; a failure ends the whole attempt at once (drive).
struct Frame {
    Reader kind;
    bool failed;        // Scan: a guarded literal was absent
    bool firstliteral;  // Scan: no hole read yet
    bool failedabove;   // a scan of this frame or one it was called by has failed
    int t;              // the type read
    int close;          // Expression, List, Letters: what closes the list around it
    int row;            // Scan, RowList: the kwtb row
    int r;              // Scan: the answer of the last hole
    int hole;           // Scan: the type of the hole read last
    const char *fmt;    // Scan: the rest of the format; RowList: the row's format
    int parent;         // index of the frame that called it; -1 for the attempt's first reader
    int number;         // what it holds, numbered once a choice point keeps it; -1 before
};

// A kept frame as numbered: its content, with its caller's number for the caller.
struct FrameKey {
    Reader kind;
    bool failed, firstliteral, failedabove;
    int t, close, row, r, hole;
    const char *fmt;
    int caller;
    bool operator==(const FrameKey &) const = default;
};

struct FrameKeyHash {
    size_t operator()(const FrameKey &k) const
    {
        return hashvalues({static_cast<long>(k.kind), k.failed, k.firstliteral, k.failedabove,
                           k.t, k.close, k.row, k.r, k.hole, k.caller,
                           static_cast<long>(reinterpret_cast<uintptr_t>(k.fmt))});
    }
};

// A reader to start: its kind and arguments.
struct Call {
    Reader kind;
    int t;
    int close;
    int row;
    const char *fmt;
};

// What a reader's step ends in: a reader to call, or its own answer.
struct Step {
    bool calls;
    Call call;
    int answer;
};

Step answer(int a) { return {false, {}, a}; }
Step calling(const Call &c) { return {true, c, 0}; }

// Where the search can go back to: a choice point of the attempt's own readers (not one inside a
// matrix reader, whose state lives on the C stack).
struct Resume {
    bool resumable;
    int parent;         // the frame of the reader that asked for the expression
    int close;
    long pos;           // the text position, blanks skipped
    int depth;
    size_t frames;      // frames then: all of them kept unchanged since
    StackMark stacks;
};

std::vector<Frame> frames;
std::vector<Resume> resumes;    // by choice point
int top = -1;                   // the frame reading now
size_t frozen = 0;              // frames below this index belong to a choice point
int nested = 0;                 // readers called from matrix readers, on the C stack
bool stopped = false;           // the attempt reached a choice point whose search is known
ElementTable<FrameKey, int, FrameKeyHash> numbers;   // of the element's kept frames
std::vector<int> unnumbered;

// The number of the kept frame f and the frames waiting above it (-1 for none): equal numbers,
// equal readers waiting.
int number(int f)
{
    unnumbered.clear();
    for (int g = f; g >= 0 && frames[static_cast<size_t>(g)].number < 0;
         g = frames[static_cast<size_t>(g)].parent)
        unnumbered.push_back(g);
    for (auto it = unnumbered.rbegin(); it != unnumbered.rend(); ++it) {
        Frame &fr = frames[static_cast<size_t>(*it)];
        int caller = fr.parent < 0 ? -1 : frames[static_cast<size_t>(fr.parent)].number;
        FrameKey key{fr.kind, fr.failed, fr.firstliteral, fr.failedabove, fr.t, fr.close,
                     fr.row, fr.r, fr.hole, fr.fmt, caller};
        fr.number = numbers->try_emplace(key, static_cast<int>(numbers->size())).first->second;
    }
    return f < 0 ? -1 : frames[static_cast<size_t>(f)].number;
}

// The frame reading now, copied first when a choice point keeps it.
Frame &current()
{
    if (static_cast<size_t>(top) < frozen) {
        frames.push_back(frames[static_cast<size_t>(top)]);
        top = static_cast<int>(frames.size()) - 1;
        frames.back().number = -1;
    }
    return frames[static_cast<size_t>(top)];
}

Step enter(Frame f, const Call &c)
{
    f.parent = top;
    f.number = -1;
    f.failedabove = f.failed || (top >= 0 && frames[static_cast<size_t>(top)].failedabove);
    frames.push_back(f);
    top = static_cast<int>(frames.size()) - 1;
    return calling(c);
}

// The reader reading now answers a and its frame is left.
Step finish(int a)
{
    int parent = frames[static_cast<size_t>(top)].parent;
    if (static_cast<size_t>(top) + 1 == frames.size() && static_cast<size_t>(top) >= frozen)
        frames.pop_back();
    top = parent;
    return answer(a);
}

// A new choice point: the type to read with (the one the entry holds, or t recorded there).
// Where the attempt's own readers reach it, the way back to it is kept.
int choicepoint(int t, int close, const char *p)
{
    if (!parser.active)
        return t;
    int lv = ++parser.level;
    if (lv >= static_cast<int>(parser.parse.size()))
        parser.parse.resize(parser.parse.size() * 2 + 1, ParseEntry{PARSE_UNSET, -1, -1});
    if (static_cast<size_t>(lv) >= resumes.size())
        resumes.resize(parser.parse.size());
    Resume &back = resumes[static_cast<size_t>(lv)];
    back.resumable = nested == 0;
    if (back.resumable) {
        back = {true, top, close, p - parser.text, parser.depth, frames.size(), stack_mark()};
        frozen = frames.size();
    }
    parser.mlev = std::max(parser.mlev, lv);
    ParseEntry &e = parser.parse[lv];
    if (e.type != PARSE_UNSET)
        return e.type;
    e.type = e.own = static_cast<int16_t>(t);
    // The searches kept are those of choice points with alternatives: the search of one without
    // is the search of the next choice point its reading reaches, or that one reading.
    if (back.resumable && t >= 0 && t < NETYPES && sct[t][0] != SCT_END)
        stopped = search_reached(lv, top, back.pos, t, close, parser.depth);
    return t;
}

Call expression(int t, int close) { return {Reader::Expression, t, close, 0, nullptr}; }
Call scan(const char *fmt, int row, int t, bool list)
{
    return {list ? Reader::RowList : Reader::Scan, t, 0, row, fmt};
}

// The expression read by a reader called for it ends with the character reached.
Step expressionread(int t, int close, const Call &c)
{
    return enter({Reader::Expression, false, false, false, t, close, 0, 0, 0, nullptr, 0, -1}, c);
}

// A leaf reader's answer for the expression of type t.
Step expressionanswer(int t, const char **p, int a)
{
    --parser.depth;
    return answer(a < 0 ? a : reached(t, p));
}

// Read the row that gives code its syntax in a hole of type t, from the start of its format.
Step readrow(edword code, int t, int close, const char **p, bool list)
{
    int row = encsearch(t, code, kwtb, kwtblen);
    if (row < 0)
        return expressionanswer(t, p, pushhole(t, -1));
    return expressionread(t, close, scan(kwtb[row].fmt, row, t, list));
}

// Holes whose type fixes what is read; the others answer false.
bool readbytype(int t, int close, const char **p, Step *step)
{
    int c = uc(**p);
    switch (t) {
    case ET_VAR: case ET_VAR_LIST: case ET_VAR_OR_FDEC: case ET_VAR_OR_LET:
    case ET_PATTERN_OR_LETP:
        *step = expressionanswer(t, p, getletstr(t, p, NAME_TAG));
        return true;
    case ET_FCALL:
        *step = c == '\\' ? readrow(ED_PROTECT, t, close, p, false)
                          : expressionanswer(t, p, getletstr(t, p, NAME_TAG));
        return true;
    case ET_NUM: case ET_NUMBER_LIST:
        *step = expressionanswer(t, p, getreal(t, p));
        return true;
    case ET_STR: case ET_STRING_LIST:
        *step = expressionanswer(t, p, getstr(t, p));
        return true;
    case ET_FDEC_LIST: {
        edword code = c == '^' ? ED_HAT_FDEC : c == '&' ? ED_IMPORT : ED_FDEC;
        *step = readrow(code, t, close, p, true);
        return true;
    }
    case ET_LET_LIST:
        *step = readrow(ED_LDEC, t, close, p, true);
        return true;
    case ET_LETP_LIST:
        *step = readrow(ED_PDEC, t, close, p, true);
        return true;
    case ET_EXPR_CALL:
        *step = readrow(ED_CALL, t, close, p, false);
        return true;
    case ET_EXPR_CONSAP: case ET_PATTERN_CONSAP:
        *step = readrow(ED_CONSAP, t, close, p, false);
        return true;
    case ET_DEF:
        *step = readrow(ED_DEF, t, close, p, false);
        return true;
    default:
        return false;
    }
}

// A keyword row, or the token the first character starts.
Step readkeyword(int t, int close, const char **p)
{
    int c = uc(**p);
    if (c == '@')
        return expressionanswer(t, p, pushhole(t, -1));
    const char *start = *p;
    const char *fmt = nullptr;
    int row = wrdsearch(&fmt, p, kwtb, kwtblen, t);
    if (row >= 0) {
        edword key = kwtb[row].key;
        bool call = (kwtb[row].flags & KW_CALL) != 0 && **p == '(' &&
                    (accepts(t)[0] & CL_EXPR) != 0 && isfuncword(key);
        if (!call)
            return expressionread(t, close, scan(fmt, row, t, false));
        int crow = encsearch(ET_EXPR_CALL, callkon(funcarity(key) + 1), kwtb, kwtblen);
        *p = start;
        if (crow < 0)
            return expressionanswer(t, p, pushhole(t, -1));
        return expressionread(t, close, scan(kwtb[crow].fmt, crow, t, false));
    }
    int a;
    if (c == '\'')
        a = getstr(t, p);
    else if ((t == ET_STR_PATTERN_LIST || t == ET_STRING_ELEM) && isprintch(c) && c != '`')
        a = readstringchar(t, p);
    else if (isletter(c) || c == '_')
        a = getletstr(t, p, NAME_TAG);
    else if (isdigitch(c) || c == '~')
        a = getreal(t, p);
    else
        a = pushhole(t, c);
    return expressionanswer(t, p, a);
}

// One expression for a hole of type t, read with type t chosen at its choice point.
Step readchosen(int t, int close, const char **p)
{
    int c = uc(**p);
    if (closesat(c, close)) {
        push(&B, settype(NOPAR, t));
        --parser.depth;
        return answer(c);
    }
    if (c == '%' && clearmarks(topof(&E)) != NOPAR && !isempty(&E))
        return expressionanswer(t, p, readcursor(t, p));
    Step step;
    if (readbytype(t, close, p, &step))
        return step;
    return readkeyword(t, close, p);
}

Step startexpression(int t, int close, const char **p)
{
    if (parser.depth >= PARSE_DEPTH) {
        if (parser.active && parser.toodeep < 0)
            parser.toodeep = *p - parser.text;
        return answer(pushhole(t, -1));
    }
    ++parser.depth;
    if (!isstringhole(t))
        skipblanks(p);
    if (**p == 0) {
        --parser.depth;
        return answer(pushhole(t, 0));
    }
    t = choicepoint(t, close, *p);
    return readchosen(t, close, p);
}

// A scan reads the literals of its format and calls a reader for each hole, until the format
// ends or a hole fails.
Step scanon(const char **p)
{
    Frame &f = current();
    const kwrow &kr = kwtb[f.row];
    while (f.r >= 0) {
        bool keep = isstringhole(f.t) || (kr.key == ED_STRING && f.firstliteral);
        if (cutword(&f.fmt, p, keep) < 0 && !ishole(topof(&B)))
            f.failed = f.failedabove = true;
        if (*f.fmt == 0)
            break;
        if (*f.fmt != FMT_HOLE)
            continue;
        int ht = uc(f.fmt[1]);
        unsigned flags = static_cast<unsigned>(uc(f.fmt[2]));
        f.fmt += FMT_HOLE_LEN;
        if (kr.key == ED_CONSAP && ht == ET_FCALL)
            ht = ET_VAR;
        f.hole = ht;
        if ((flags & HF_NEXTROW) != 0 && f.row + 1 < kwtblen)
            return calling(scan(kwtb[f.row + 1].fmt, f.row + 1, ht, (flags & HF_LIST) != 0));
        if ((flags & HF_LIST) != 0)
            return calling({Reader::List, ht, (flags & HF_CLOSE) != 0 ? ht : 0, 0, nullptr});
        return calling(expression(ht, 0));
    }
    closeconstructor();
    int a = f.failed ? -1 : f.r < 0 ? f.r : reached(f.hole, p);
    return finish(a);
}

Step startscan(const char *fmt, int row, int t, const char **p)
{
    const kwrow &kr = kwtb[row];
    if (!isconstr(kr.key)) {
        push(&B, settype(kr.key, t));
        return answer(reached(t, p));
    }
    openconstructor(kr.key, t);
    enter({Reader::Scan, false, true, false, t, 0, row, 0, t, fmt, 0, -1}, {});
    return scanon(p);
}

Step startlist(int t, int close, const char **p)
{
    if (!isstringhole(t))
        skipblanks(p);
    if (ismatrixels(t) || ismatrixrows(t)) {
        search_matrix();
        return answer(ismatrixels(t) ? getmatels(t, p) : getmatrows(t, p));
    }
    Reader kind = t == ET_STR_PATTERN_LIST || t == ET_STRING_ELEM ? Reader::Letters : Reader::List;
    return enter({kind, false, false, false, t, close, 0, 0, 0, nullptr, 0, -1}, expression(t, close));
}

Step start(const Call &c, const char **p)
{
    switch (c.kind) {
    case Reader::Expression:
        return startexpression(c.t, c.close, p);
    case Reader::Scan:
        return startscan(c.fmt, c.row, c.t, p);
    case Reader::RowList:
        return enter({Reader::RowList, false, false, false, c.t, 0, c.row, 0, 0, c.fmt, 0, -1},
                     scan(c.fmt, c.row, c.t, false));
    default:
        return startlist(c.t, c.close, p);
    }
}

// The reader reading now goes on with the answer a of the reader it called.
Step readon(int a, const char **p)
{
    Frame &f = frames[static_cast<size_t>(top)];
    switch (f.kind) {
    case Reader::Expression:
        --parser.depth;
        return finish(a < 0 ? a : reached(f.t, p));
    case Reader::Scan: {
        Frame &s = current();
        s.r = a;
        addsubexpr();
        s.firstliteral = false;
        return scanon(p);
    }
    case Reader::RowList: {
        if (a != ',')
            return finish(a);
        addsubexpr();
        ++*p;
        Call next = scan(f.fmt, f.row, f.t, false);
        if (ismatrixrows(f.t)) {
            search_matrix();
            return finish(getmatrows(next.t, p));
        }
        return calling(next);
    }
    case Reader::List:
        if (a != ',')
            return finish(a);
        addsubexpr();
        ++*p;
        return calling(expression(f.t, f.close));
    case Reader::Letters:
        if (!(a > 0 && isprintch(a) && a != '`'))
            return finish(a);
        addsubexpr();
        return calling(expression(f.t, f.close));
    }
    return finish(a);
}

// Runs the readers from step until the frame base gets an answer. A failure ends every reader
// of the attempt without reading further: each passes it on, or -1 where a scan failed, so the
// attempt's answer is known at once (the stacks go back before the next attempt anyway).
int drive(Step step, const char **p, int base)
{
    for (;;) {
        if (stopped) {
            top = base;
            return -1;
        }
        if (step.calls) {
            if (base < 0)
                leftover_read();
            step = start(step.call, p);
        } else if (top == base) {
            if (base < 0)
                leftover_answered(step.answer, *p - parser.text);
            return step.answer;
        } else if (step.answer < 0 && base < 0) {
            int a = frames[static_cast<size_t>(top)].failedabove ? -1 : step.answer;
            top = base;
            return a;
        } else {
            int a;
            if (base < 0 && static_cast<size_t>(top) < frozen &&
                leftover_known(static_cast<size_t>(top), step.answer, *p - parser.text, &a)) {
                top = base;
                return a;
            }
            step = readon(step.answer, p);
        }
    }
}

// A reader called on the C stack, by a matrix reader.
int nestedread(const Call &c, const char **p)
{
    ++nested;
    search_matrix();
    int a = drive(calling(c), p, top);
    --nested;
    return a;
}

} // namespace

int getexp(int t, const char **p, int close) { return nestedread(expression(t, close), p); }

int getlst(int t, const char **p, int close)
{
    return nestedread({Reader::List, t, close, 0, nullptr}, p);
}

int parse_attempt(int t, bool list, const char **p)
{
    frames.clear();
    leftover_forget(0);
    search_restart();
    top = -1;
    frozen = 0;
    nested = 0;
    stopped = false;
    return drive(calling(list ? Call{Reader::List, t, 0, 0, nullptr} : expression(t, 0)), p, -1);
}

int parse_waiting(int frame) { return number(frame); }

void parse_element()
{
    numbers.renew();
    search_begin();
}

bool parse_resume(int d, const char **p, int *answer)
{
    if (d <= 0 || static_cast<size_t>(d) >= resumes.size())
        return false;
    const Resume &back = resumes[static_cast<size_t>(d)];
    if (!back.resumable || !back_to(back.stacks))
        return false;
    stopped = false;
    frames.resize(back.frames);
    leftover_forget(back.frames);
    frozen = back.frames;
    top = back.parent;
    *p = parser.text + back.pos;
    parser.depth = back.depth;
    parser.level = d;
    parser.mlev = d;
    *answer = drive(readchosen(parser.parse[static_cast<size_t>(d)].type, back.close, p), p, -1);
    return true;
}

int cutword(const char **fmt, const char **p, int keepblanks)
{
    const char *f = skipformat(*fmt);
    if (!keepblanks)
        skipblanks(p);
    bool guarded = *f == FMT_GUARD;
    if (guarded)
        f = skipformat(f + 1);
    if (*f == 0 || *f == FMT_HOLE) {
        *fmt = f;
        return guarded ? -1 : 0;
    }
    int len = matchwrds(f, *p);
    if (len > 0) {
        *p += len;
        *fmt = skipformat(f + len);
        if (!keepblanks)
            skipblanks(p);
        return 1;
    }
    const char *literal = f;
    while (uc(*f) > 0x20)
        ++f;
    *fmt = f == literal ? f + 1 : f;
    return guarded ? -1 : 0;
}
