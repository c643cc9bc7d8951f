// Token readers: names, numbers and strings read from the typed text onto the build stack B in
// typed order, each word carrying the hole's expression type. A reader that refuses a token
// pushes a hole first, so that B always holds one expression per hole attempted; a reader never
// reads past the zero byte that ends the text.
#include <cstring>
#include "syntax/syntax.h"

const char *const emsg[NEMSG] = {
    "Letter expected",                       // 2
    "Digit expected",                        // 3
    "Number expected",                       // 4
    "Integer expected",                      // 5
    "Real expected",                         // 6
    "String expected",                       // 7
    "Keyword not expected",                  // 8
    "Letter not expected",                   // 9
    "Digit not expected",                    // 10
    "Number not expected",                   // 11
    "Integer not expected",                  // 12
    "Real not expected",                     // 13
    "String not expected",                   // 14
    "Predefined functionname not expected",  // 15
};

const char *lexerr_text(int code)
{
    int k = lexerr_k(code);
    return k >= 2 ? emsg[k - 2] : nullptr;
}

namespace {

constexpr int MAX_STRING_DEPTH = 96;    // nesting levels of one string

edword hole(int t) { return settype(HOLE, t); }

// Refuse the token: a hole for the position, and the coded error.
int refuse(int t, int k)
{
    push(&B, hole(t));
    return lexerr(t, k);
}

void skipblanks(const char **p)
{
    while (**p == ' ')
        ++*p;
}

// The accepts-set of type t; a type outside the table accepts nothing.
const uint32_t *accepts(int t)
{
    static const uint32_t none[2] = {0, 0};
    return t >= 0 && t < NETYPES ? etptb[t].accepts : none;
}

// Name positions, where a predefined name is refused rather than read as a function word.
bool isnameonly(int t)
{
    return t == ET_VAR || t == ET_VAR_LIST || t == ET_VAR_OR_FDEC || t == ET_PATTERN ||
           t == ET_VAR_OR_LET || t == ET_PATTERN_OR_LETP;
}

// The predefined function or interaction named by the whole name at p (every name character,
// not only letters, digits and `_`), or 0.
edword predefword(const char *p, int t)
{
    size_t len = 0;
    while (isnamech(p[len]) || (t == ET_FCALL && p[len] == '&'))
        ++len;
    int row = ispredfct(p, functions, nfunct);
    if (row >= 0 && std::strlen(functions[row].name) == len)
        return functions[row].code;
    row = ispredfct(p, interactions, nintact);
    if (row >= 0 && std::strlen(interactions[row].name) == len)
        return interactions[row].code;
    return 0;
}

edword digitword(int c, int t, edword tag)
{
    return settype((static_cast<edword>(c & 0xFF) << ARITY_SHIFT) | tag, t);
}

// Remove the digit words of the number on top of B, down to its first (tag 6) word.
void dropnumber()
{
    edword w;
    do
        w = pop(&B);
    while (w != 0 && (w & BIT0) != 0);
}

} // namespace

int getletstr(int t, const char **p, edword tag)
{
    skipblanks(p);
    int c = static_cast<unsigned char>(**p);
    edword fword = isletter(c) ? predefword(*p, t) : 0;
    if (!isletter(c) && c != '_')
        return refuse(t, LEX_LETTER_EXPECTED);
    if ((accepts(t)[0] & 0x20200007) == 0 && (accepts(t)[1] & 0x3) == 0)
        return refuse(t, LEX_LETTER_NOT_EXPECTED);
    if (iskwrd(*p, kwrds, nkwrds) >= 0)
        return refuse(t, LEX_KEYWORD_NOT_EXPECTED);
    bool amp = t == ET_FCALL;
    if (fword != 0) {
        if (isnameonly(t) || t == ET_PATTERN_LIST)
            return refuse(t, LEX_PREDEF_NOT_EXPECTED);
        push(&B, settype(fword, t));
        while (isnamech(**p) || (amp && **p == '&'))
            ++*p;
        return static_cast<unsigned char>(**p);
    }
    int first = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    push(&B, settype((static_cast<edword>(first) << ARITY_SHIFT) | tag, t));
    ++*p;
    while (isnamech(**p) || (amp && **p == '&')) {
        push(&B, settype(mkletter(static_cast<unsigned char>(**p), true), t));
        ++*p;
    }
    return static_cast<unsigned char>(**p);
}

int getdigstr(int t, const char **p, edword tag)
{
    if (!isdigitch(**p))
        return lexerr(t, LEX_DIGIT_EXPECTED);
    push(&B, digitword(**p, t, tag));
    ++*p;
    while (isdigitch(**p)) {
        push(&B, digitword(**p, t, TAG_DIGIT_MORE));
        ++*p;
    }
    return static_cast<unsigned char>(**p);
}

int getdecimal(int t, const char **p, edword tag)
{
    int c = getdigstr(t, p, tag);
    if (c != '.')
        return c;
    push(&B, digitword('.', t, TAG_DIGIT_MORE));
    ++*p;
    if (!isdigitch(**p)) {
        ppop(&B);
        return lexerr(t, LEX_DIGIT_EXPECTED);
    }
    return getdigstr(t, p, TAG_DIGIT_MORE);
}

int getnumber(int t, const char **p)
{
    skipblanks(p);
    if ((accepts(t)[0] & 0x20000099) == 0 && (accepts(t)[1] & 0x1) == 0)
        return refuse(t, LEX_NUMBER_NOT_EXPECTED);
    int c = static_cast<unsigned char>(**p);
    if (isdigitch(c))
        return getdecimal(t, p, TAG_DIGIT);
    if (c == 0) {
        push(&B, hole(t));
        return 0;
    }
    if (c != '~')
        return refuse(t, LEX_NUMBER_EXPECTED);
    push(&B, digitword('~', t, TAG_DIGIT));
    ++*p;
    if (!isdigitch(**p))
        return lexerr(t, LEX_DIGIT_EXPECTED);
    return getdecimal(t, p, TAG_DIGIT_MORE);
}

int getreal(int t, const char **p)
{
    skipblanks(p);
    if ((accepts(t)[0] & 0x20000099) == 0 && (accepts(t)[1] & 0x1) == 0)
        return refuse(t, LEX_REAL_NOT_EXPECTED);
    int c = getnumber(t, p);
    if (c != 'e')
        return c;
    push(&B, digitword('e', t, TAG_DIGIT_MORE));
    ++*p;
    if (**p == '~') {
        push(&B, digitword('~', t, TAG_DIGIT_MORE));
        ++*p;
    }
    if (!isdigitch(**p)) {
        dropnumber();
        return refuse(t, LEX_REAL_EXPECTED);
    }
    return getdigstr(t, p, TAG_DIGIT_MORE);
}

// Strings run from ' to a backquote and nest. Each level counts its elements; closing a level
// pushes the string constructor with that count (the empty-string constant for none). Levels
// still open where the text stops are closed innermost first.
int getstr(int t, const char **p)
{
    skipblanks(p);
    if ((accepts(t)[0] & 0x18000240) == 0)
        return refuse(t, LEX_STRING_NOT_EXPECTED);
    if (**p != '\'')
        return refuse(t, LEX_STRING_EXPECTED);
    ++*p;
    edword count[MAX_STRING_DEPTH] = {};
    int depth = 1;
    auto close = [&] {
        edword n = count[--depth];
        push(&B, n == 0 ? settype(EMPTYSTRING, t) : mkconstr(ED_STRING, n));
    };
    while (depth > 0 && isprintch(static_cast<unsigned char>(**p))) {
        char c = **p;
        if (c == '\'') {
            if (depth == MAX_STRING_DEPTH)
                break;
            ++count[depth - 1];
            count[depth++] = 0;
        } else if (c == '`') {
            close();
        } else {
            push(&B, settype(mkletter(static_cast<unsigned char>(c), false), t));
            ++count[depth - 1];
        }
        ++*p;
    }
    while (depth > 0)
        close();
    return static_cast<unsigned char>(**p);
}
