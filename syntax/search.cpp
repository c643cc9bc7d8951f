// Searches over the syntax tables: a row by key (with or without a hole's class filter), a row by
// the keyword literal that starts its format, reserved words and predefined names at a text
// position, and the choice of a call constructor by argument count. All searches are in row
// order and stop at the first match, which is what makes row order part of the syntax.
#include <string_view>
#include "syntax/search_index.h"
#include "syntax/syntax.h"

namespace {

// The length of the name at p: a run of letters, digits and `_`.
size_t namelen(const char *p)
{
    size_t n = 0;
    while (isletter(p[n]) || isdigitch(p[n]) || p[n] == '_')
        ++n;
    return n;
}

// A byte that ends a literal token of a format or of the text: a blank or a control byte.
bool ends_token(unsigned char c) { return c <= 0x20; }

bool row_meets(const kwrow &row, int t)
{
    return t >= 0 && t < NETYPES && classes_meet(row.cls, etptb[t].accepts);
}

// The row of table whose code is w's function word, if its arity + 1 is c's arity.
edword checkcall(edword w, edword c, const functrow *table, int n)
{
    int row = ispredef(w, table, n);
    if (row < 0 || static_cast<edword>(table[row].arity + 1) != arity(c))
        return 0;
    return callkon(table[row].arity + 1);
}

} // namespace

int kwsearch(edword w, const kwrow *table, int n)
{
    const std::vector<int> &rows = rows_keyed(table, n, wordkey(w));
    return rows.empty() ? -1 : rows.front();
}

int encsearch(int t, edword w, const kwrow *table, int n)
{
    for (int i : rows_keyed(table, n, wordkey(w))) {
        if (!row_meets(table[i], t))
            continue;
        if (t == ET_FCALL && (table[i].flags & KW_CALL) == 0)
            continue;
        return i;
    }
    return -1;
}

// The literal at the start of fmt matches the text at p: equal bytes up to a blank or control
// byte reached in both, or up to the first difference where the format's literal ends (FMT_NOBOUND
// always; a blank, line break, hole escape or the end only at a word boundary of the text when
// the literal ends in a letter). A format that starts with a hole escape never matches.
int matchwrds(const char *fmt, const char *p)
{
    int i = 0;
    while (fmt[i] == p[i]) {
        if (ends_token(static_cast<unsigned char>(fmt[i])))
            return i;
        ++i;
    }
    if (i == 0)
        return 0;
    if (fmt[i] == FMT_NOBOUND)
        return i;
    if (!ends_token(static_cast<unsigned char>(fmt[i])))
        return 0;
    bool boundary = !(isletter(p[i]) || isdigitch(p[i]) || p[i] == '_');
    return (!isletter(fmt[i - 1]) || boundary) ? i : 0;
}

// A keyword that ends inside a name of the text (vect of vector) gives way to a later row whose
// keyword is the whole name, so that every name the display shows reads back.
int wrdsearch(const char **fmt, const char **p, const kwrow *table, int n, int t)
{
    int found = -1, found_len = 0;
    for (int i : rows_starting(table, n, static_cast<unsigned char>(**p))) {
        int len = matchwrds(table[i].fmt, *p);
        if (len <= found_len || !row_meets(table[i], t))
            continue;
        if (found >= 0 && table[i].fmt[len] == FMT_NOBOUND)
            continue;
        found = i;
        found_len = len;
        bool inside_name = table[i].fmt[len] == FMT_NOBOUND && isletter((*p)[len - 1]) &&
                           namelen(*p + len - 1) > 1;
        if (!inside_name)
            break;
    }
    if (found >= 0) {
        *fmt = table[found].fmt + found_len;
        *p += found_len;
    }
    return found;
}

int iskwrd(const char *p, const char *const *words, int n)
{
    size_t len = namelen(p);
    return len == 0 ? -1 : first_named(words, n, std::string_view(p, len));
}

int ispredfct(const char *p, const functrow *table, int n)
{
    size_t len = namelen(p);
    return len == 0 ? -1 : first_named(table, n, std::string_view(p, len));
}

int ispredef(edword w, const functrow *table, int n)
{
    edword code = clearmarks(w);
    for (int i = 0; i < n; ++i)
        if (table[i].code == code)
            return i;
    return -1;
}

edword callkon(int n)
{
    switch (n) {
    case 2: return 0xA9;
    case 3: return 0xB9;
    case 4: return 0xC9;
    case 5: return 0xD9;
    default: return 0x99;
    }
}

edword checkf(edword w, edword c) { return checkcall(w, c, functions, nfunct); }

edword checkia(edword w, edword c) { return checkcall(w, c, interactions, nintact); }

uint32_t isprim(edword w, const kwrow *table, int n)
{
    if (ischarword(w))
        return 0;
    int row = kwsearch(w, table, n);
    return row < 0 ? 0 : (table[row].flags & KW_INFIX);
}
