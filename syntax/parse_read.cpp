// The readers of the parser: one expression for a hole (getexp), a comma-separated list
// (getlst), one kwtb row along its format (scanexp, scanlst) and a format literal (cutword).
// Every reader leaves exactly one expression per hole it attempted on B, mirrored (the words in
// typed order), and every constructor it opens on M and M1 is closed again on every path.
#include <algorithm>
#include <new>
#include "terminal/session.h"
#include "syntax/edit.h"
#include "syntax/parse_memo.h"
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

// A new choice point: the type to read with (the one the entry holds, or t recorded there).
int choicepoint(int t)
{
    if (!parser.active)
        return t;
    int lv = ++parser.level;
    if (lv >= static_cast<int>(parser.parse.size())) {
        try {
            parser.parse.resize(parser.parse.size() * 2 + 1, ParseEntry{PARSE_UNSET, -1, -1});
        } catch (const std::bad_alloc &) {
            error("Severe : No more core available ! (parser)");
        }
    }
    parser.mlev = std::max(parser.mlev, lv);
    ParseEntry &e = parser.parse[lv];
    if (e.type != PARSE_UNSET)
        return e.type;
    e.type = e.own = static_cast<int16_t>(t);
    return t;
}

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

// Read the row that gives code its syntax in a hole of type t, from the start of its format.
int readrow(edword code, int t, const char **p, bool list)
{
    int row = encsearch(t, code, kwtb, kwtblen);
    if (row < 0)
        return pushhole(t, -1);
    return list ? scanlst(kwtb[row].fmt, p, row, t) : scanexp(kwtb[row].fmt, p, row, t);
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

// Holes whose type fixes what is read.
bool readbytype(int t, const char **p, int *answer)
{
    int c = uc(**p);
    switch (t) {
    case ET_VAR: case ET_VAR_LIST: case ET_VAR_OR_FDEC: case ET_VAR_OR_LET:
    case ET_PATTERN_OR_LETP:
        *answer = getletstr(t, p, NAME_TAG);
        return true;
    case ET_FCALL:
        *answer = c == '\\' ? readrow(ED_PROTECT, t, p, false) : getletstr(t, p, NAME_TAG);
        return true;
    case ET_NUM: case ET_NUMBER_LIST:
        *answer = getreal(t, p);
        return true;
    case ET_STR: case ET_STRING_LIST:
        *answer = getstr(t, p);
        return true;
    case ET_FDEC_LIST: {
        edword code = c == '^' ? ED_HAT_FDEC : c == '&' ? ED_IMPORT : ED_FDEC;
        *answer = readrow(code, t, p, true);
        return true;
    }
    case ET_LET_LIST:
        *answer = readrow(ED_LDEC, t, p, true);
        return true;
    case ET_LETP_LIST:
        *answer = readrow(ED_PDEC, t, p, true);
        return true;
    case ET_EXPR_CALL:
        *answer = readrow(ED_CALL, t, p, false);
        return true;
    case ET_EXPR_CONSAP: case ET_PATTERN_CONSAP:
        *answer = readrow(ED_CONSAP, t, p, false);
        return true;
    case ET_DEF:
        *answer = readrow(ED_DEF, t, p, false);
        return true;
    default:
        return false;
    }
}

// A keyword row, or the token the first character starts.
int readkeyword(int t, const char **p)
{
    int c = uc(**p);
    if (c == '@')
        return pushhole(t, -1);
    const char *start = *p;
    const char *fmt = nullptr;
    int row = wrdsearch(&fmt, p, kwtb, kwtblen, t);
    if (row >= 0) {
        edword key = kwtb[row].key;
        bool call = (kwtb[row].flags & KW_CALL) != 0 && **p == '(' &&
                    (accepts(t)[0] & CL_EXPR) != 0 && isfuncword(key);
        if (!call)
            return scanexp(fmt, p, row, t);
        int crow = encsearch(ET_EXPR_CALL, callkon(funcarity(key) + 1), kwtb, kwtblen);
        *p = start;
        if (crow < 0)
            return pushhole(t, -1);
        return scanexp(kwtb[crow].fmt, p, crow, t);
    }
    if (c == '\'')
        return getstr(t, p);
    if ((t == ET_STR_PATTERN_LIST || t == ET_STRING_ELEM) && isprintch(c) && c != '`')
        return readstringchar(t, p);
    if (isletter(c) || c == '_')
        return getletstr(t, p, NAME_TAG);
    if (isdigitch(c) || c == '~')
        return getreal(t, p);
    return pushhole(t, c);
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

// One expression for a hole of type t (getexp without the nesting guard).
int readexpression(int t, const char **p, int close)
{
    if (!isstringhole(t))
        skipblanks(p);
    if (**p == 0)
        return pushhole(t, 0);
    t = choicepoint(t);
    int c = uc(**p);
    if (closesat(c, close)) {
        push(&B, settype(NOPAR, t));
        return c;
    }
    int answer;
    if (c == '%' && clearmarks(topof(&E)) != NOPAR && !isempty(&E))
        answer = readcursor(t, p);
    else if (!readbytype(t, p, &answer))
        answer = readkeyword(t, p);
    return answer < 0 ? answer : reached(t, p);
}

} // namespace

int getexp(int t, const char **p, int close)
{
    if (parser.depth >= PARSE_DEPTH) {
        if (parser.active && parser.toodeep < 0)
            parser.toodeep = *p - parser.text;
        return pushhole(t, -1);
    }
    int answer;
    if (parser.active && memo_replay(t, p, close, &answer))
        return answer;
    MemoStart start = memo_start(*p);
    ++parser.depth;
    answer = readexpression(t, p, close);
    --parser.depth;
    if (parser.active)
        memo_keep(start, t, *p, close, answer);
    return answer;
}

int getlst(int t, const char **p, int close)
{
    if (!isstringhole(t))
        skipblanks(p);
    if (ismatrixels(t))
        return getmatels(t, p);
    if (ismatrixrows(t))
        return getmatrows(t, p);
    if (t == ET_STR_PATTERN_LIST || t == ET_STRING_ELEM) {
        int r = getexp(t, p, close);
        while (r > 0 && isprintch(r) && r != '`') {
            incrarity(&M);
            r = getexp(t, p, close);
        }
        return r;
    }
    int list = parser.active ? memo_list(t, *p, close) : -1;
    if (list >= 0)
        memo_list_resume(list, p);
    int r = getexp(t, p, close);
    while (r == ',') {
        incrarity(&M);
        ++*p;
        if (list >= 0)
            memo_list_mark(list, *p);
        r = getexp(t, p, close);
    }
    return r;
}

int scanexp(const char *fmt, const char **p, int row, int t)
{
    const kwrow &kr = kwtb[row];
    if (!isconstr(kr.key)) {
        push(&B, settype(kr.key, t));
        return reached(t, p);
    }
    push(&M, settype(kr.key, t));
    push(&M1, kr.key);
    bool failed = false, firstliteral = true;
    int r = 0, lasthole = t;
    while (r >= 0) {
        bool keep = isstringhole(t) || (kr.key == ED_STRING && firstliteral);
        if (cutword(&fmt, p, keep) < 0 && !ishole(topof(&B)))
            failed = true;
        if (*fmt == 0)
            break;
        if (*fmt != FMT_HOLE)
            continue;
        int ht = uc(fmt[1]);
        unsigned flags = static_cast<unsigned>(uc(fmt[2]));
        fmt += FMT_HOLE_LEN;
        if (kr.key == ED_CONSAP && ht == ET_FCALL)
            ht = ET_VAR;
        if ((flags & HF_NEXTROW) != 0 && row + 1 < kwtblen)
            r = (flags & HF_LIST) != 0 ? scanlst(kwtb[row + 1].fmt, p, row + 1, ht)
                                      : scanexp(kwtb[row + 1].fmt, p, row + 1, ht);
        else if ((flags & HF_LIST) != 0)
            r = getlst(ht, p, (flags & HF_CLOSE) != 0 ? ht : 0);
        else
            r = getexp(ht, p, 0);
        incrarity(&M);
        lasthole = ht;
        firstliteral = false;
    }
    move(&M, &B);
    ppop(&M1);
    if (failed)
        return -1;
    return r < 0 ? r : reached(lasthole, p);
}

int scanlst(const char *fmt, const char **p, int row, int t)
{
    // Kept like the lists of getlst, told apart from them by the row in place of close.
    bool keep = parser.active && !ismatrixrows(t) && fmt == kwtb[row].fmt;
    int list = keep ? memo_list(t, *p, -1 - row) : -1;
    if (list >= 0)
        memo_list_resume(list, p);
    int r = scanexp(fmt, p, row, t);
    while (r == ',') {
        incrarity(&M);
        ++*p;
        if (ismatrixrows(t))
            return getmatrows(t, p);
        if (list >= 0)
            memo_list_mark(list, *p);
        r = scanexp(fmt, p, row, t);
    }
    return r;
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
