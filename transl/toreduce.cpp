// Translation to the reduction unit: the expression at the cursor (editor words) becomes the
// reduction words of the same expression. Constructs the unit does not know are rewritten into
// applications, abstractions, conditionals, lists and matching constructors, each marked in its
// edit field for the way back; files are included, holes refused, definitions checked. The
// expression is first taken off its stack whole, then translated into one word vector.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include "syntax/edit.h"
#include "terminal/session.h"
#include "reduce/reduce.h"
#include "reduce/words.h"
#include "syntax/parser.h"
#include "syntax/syntax.h"
#include "syntax/walk.h"
#include "syntax/words.h"
#include "transl/constructors.h"
#include "transl/transl.h"

const char *const tormsg[NTORMSG] = {
    "das war wohl nix !",                                   // 0
    "den fehler gibt's nicht ?",                            // -1
    "Can't load file '%s' in expression",                   // 2: the warning, %s the file
    "Unknown function in tored",                            // -3
    "Can't reduce #",                                       // -4
    "Exists NOPAR",                                         // -5
    "Illegal cursor-expression",                            // -6
    "Double-defined function",                              // -7
    "You can't reduce (in) the definition-part",            // -8
    "Internal error: konversion-list too small",            // -9
    "Internal error: alpha-konversion-list too small",      // -10
    "Internal error: strstor too small",                    // -11
    "Internal error: Too much definition-levels",           // -12
    "Internal error: Too much local functions",             // -13
    "Internal error: Functionname too long",                // -14
    "Internal error: Global functionnames too long",        // -15
    "Internal error: Local functionnames too long",         // -16
    "Internal error: Too many functions",                   // -17
    "Internal error: Too many parallel functions",          // -18
    "WHEN's are incompatible",                              // -19
    "multiple pattern not allowed in this velmor-version",  // -20
};

char errfn[ERRFN_SIZE];
int doub_def = 0;
IncludeFiles include_files;

namespace {

using Words = std::vector<edword>;


// Words the translation writes.
constexpr edword FSELECT_FN = 0x006C0021;
constexpr edword SIGN_PLUS = 0x0001002C, SIGN_MINUS = 0x0001003C, EXPONENT_2 = 0x000200BC;
constexpr edword SINGLE_KIND = 0x14;    // character word the unit never collects into a name
constexpr int MAX_NAME = 255;           // longest file name of an inclusion
constexpr int MAX_INCLUSION = 32;       // nesting of included files (a file may include itself)


// The string escapes and the character each stands for.
struct Escape {
    edword atom;    // the editor's escape constant
    int ch;         // the character of its kind-0x14 word
};
constexpr Escape escapetb[] = {
    {ESC_DQUOTE, '"'}, {ESC_HASH, '#'}, {ESC_AT, '@'}, {ESC_PERCENT, '%'},
    {ESC_QUOTE, '\''}, {ESC_BACKQUOTE, '`'}, {ESC_BACKSLASH, '\\'},
};

// What one run of tored has found so far.
struct Run {
    int result;     // TR_OK, the warning, or the first error
    int depth;      // files being included
    long included;  // words of every file included so far
    int nesting;    // constructors being translated, one inside the other
};
Run run;

void seterror(int code)
{
    if (run.result >= 0)
        run.result = code;
}

void setwarning(const std::string &file)
{
    if (run.result != TR_OK)
        return;
    run.result = TR_NOFILE;
    std::snprintf(errfn, sizeof errfn, "%s", file.c_str());
}

constexpr edword con(edword code, edword n, edword mark = 0) { return con_make(code, n, mark); }

edword at(const Words &v, size_t i) { return i < v.size() ? clearmarks(v[i]) : 0; }

bool isname(edword w) { return w != 0 && isletterword(w); }

// A STRING of kind-0x14 character words.
void string_of(const std::string &s, Words &out)
{
    out.push_back(con(STRING, static_cast<edword>(s.size())));
    for (unsigned char c : s)
        out.push_back((static_cast<edword>(c) << 16) | SINGLE_KIND);
}

void tr(const Words &v, size_t &i, Words &out);

Words sub(const Words &v, size_t &i)
{
    Words out;
    tr(v, i, out);
    return out;
}

std::vector<Words> subs(const Words &v, size_t &i, edword n)
{
    std::vector<Words> s;
    for (edword k = 0; k < n; ++k)
        s.push_back(sub(v, i));
    return s;
}

void append(Words &out, const Words &w) { out.insert(out.end(), w.begin(), w.end()); }

// An application: the constructor, the arguments from the last to the first, the function
// (s[0] is the function, s[1..] the arguments in the editor's order).
void application(edword head, const std::vector<Words> &s, Words &out)
{
    out.push_back(head);
    for (size_t k = s.size(); k > 1; --k)
        append(out, s[k - 1]);
    if (!s.empty())
        append(out, s[0]);
}

// A name or parameter moved as it stands; a hole in its place is refused.
void copyraw(const Words &v, size_t &i, Words &out)
{
    size_t end = expr_end(v, i);
    if (end == i) {
        seterror(TR_FAULT);
        return;
    }
    for (; i < end; ++i) {
        if (ishole(v[i]))
            seterror(TR_HOLE);
        out.push_back(clearmarks(v[i]));
    }
}

// ---- atoms ----

// One signed number text, a point added when there is none.
void numtext(std::string s, Words &out)
{
    bool negative = !s.empty() && s[0] == '~';
    if (negative)
        s.erase(0, 1);
    if (s.find('.') == std::string::npos)
        s.push_back('.');
    out.push_back(negative ? SIGN_MINUS : SIGN_PLUS);
    put_atom(s, TAG_DIGIT, out);
}

void number(const std::string &s, Words &out)
{
    size_t e = s.find('e');
    if (e == std::string::npos) {
        numtext(s, out);
        return;
    }
    out.push_back(EXPONENT_2);
    numtext(s.substr(e + 1), out);
    numtext(s.substr(0, e), out);
}

// A letter atom that begins with a quote travels as a flat word run.
void flatrun(const std::string &s, Words &out)
{
    out.push_back(QUOTE_OPEN);
    for (size_t k = 1; k < s.size(); ++k) {
        if (s[k] == '\'')
            out.push_back(QUOTE_OPEN);
        else if (s[k] == '`')
            out.push_back(QUOTE_CLOSE);
        else
            out.push_back((static_cast<edword>(static_cast<unsigned char>(s[k])) << 16) | TAG_LETTER);
    }
}

void tr_atom(const Words &v, size_t &i, Words &out)
{
    edword w = at(v, i);
    if (w == 0) {
        seterror(TR_FAULT);
        return;
    }
    if (ishole(w)) {
        ++i;
        seterror(TR_HOLE);
        out.push_back(HOLE);
        return;
    }
    if (isletterword(w) && wordchar(w) == '\'') {
        flatrun(atom_chars(v, i), out);
        return;
    }
    if (isdigitword(w)) {
        number(atom_chars(v, i), out);
        return;
    }
    if (!ischarword(w))
        for (const Escape &e : escapetb)
            if (w == e.atom) {
                ++i;
                out.push_back((static_cast<edword>(e.ch) << 16) | SINGLE_KIND);
                return;
            }
    size_t end = expr_end(v, i);
    for (; i < end; ++i)
        out.push_back(clearmarks(v[i]));
}

// ---- constructs ----

void tr_string(const Words &v, size_t &i, Words &out)
{
    edword n = arity(v[i++]);
    out.push_back(con(STRING, n));
    for (edword k = 0; k < n; ++k) {
        edword w = at(v, i);
        if (isconstr(w) && constrcode(w) == ED_STRING) {
            tr_string(v, i, out);
        } else if (isletterword(w) && (w & BIT0) == 0) {
            out.push_back((w & CHARFIELD) | SINGLE_KIND);
            ++i;
        } else {
            tr(v, i, out);
        }
    }
}

// The left sides and the body of a `let`, `letpar` or `letp`.
struct Bound {
    Words lefts, body;
};

// The n-1 declarations of a `let`, `letpar` or `letp`, each a `decl` constructor of two whose
// left side `left` moves (a hole in place of one stands for both), and the body. The head and
// the values from the last to the first go onto out; the left sides and the body are returned.
Bound bindings(edword head, edword n, edword decl, void (*left)(const Words &, size_t &, Words &),
               const Words &v, size_t &i, Words &out)
{
    std::vector<Words> values;
    Bound b;
    for (edword k = 0; k + 1 < n; ++k) {
        edword w = at(v, i);
        if (isconstr(w) && constrcode(w) == decl && arity(w) == 2) {
            ++i;
            left(v, i, b.lefts);
        } else {
            b.lefts.push_back(HOLE);
            if (!ishole(w))
                seterror(TR_FAULT);
        }
        values.push_back(sub(v, i));
    }
    b.body = sub(v, i);
    out.push_back(head);
    for (size_t k = values.size(); k > 0; --k)
        append(out, values[k - 1]);
    return b;
}

// `let` and `letpar`: the values as arguments of an abstraction over the names.
void tr_let(edword head, edword n, const Words &v, size_t &i, Words &out)
{
    Bound b = bindings(head, n, ED_LDEC, copyraw, v, i, out);
    out.push_back(con(SUB, n));
    append(out, b.lefts);
    append(out, b.body);
}

// `letp`: the values applied to a when clause over the patterns with the guard `true`.
void tr_letp(edword n, const Words &v, size_t &i, Words &out)
{
    Bound b = bindings(con(AP, n, MK_LETP), n, ED_PDEC, tr, v, i, out);
    out.push_back(con(PM_WHEN, n + 1));
    append(out, b.lefts);
    out.push_back(TRUE_W);
    append(out, b.body);
}

// The names list and the bodies list of one `def`.
struct Defs {
    Words names, bodies;    // entries without their LIST constructor
    edword count = 0;       // entries in each list
};

void tr_fdec(const Words &v, size_t &i, Defs &d)
{
    edword na = arity(v[i++]);
    copyraw(v, i, d.names);
    ++d.count;
    if (na < 2) {
        seterror(TR_FAULT);
        return;
    }
    edword np = na - 2;
    if (np == 1 && at(v, i) == NOPAR) {
        ++i;
        tr(v, i, d.bodies);
        return;
    }
    d.bodies.push_back(con(SUB, np + 1));
    for (edword k = 0; k < np; ++k)
        copyraw(v, i, d.bodies);
    tr(v, i, d.bodies);
}

// `&from e import [n1..nk]`: a three-character name paired with e, and each imported name
// paired with a selection from it.
void tr_import(const Words &v, size_t &i, edword left, Defs &d)
{
    edword k = arity(v[i++]) - 1;
    std::string three = {'&', static_cast<char>(left), static_cast<char>(k)};
    put_atom(three, TAG_LETTER, d.names);
    tr(v, i, d.bodies);
    ++d.count;
    for (edword j = 0; j < k; ++j) {
        size_t start = i;
        std::string name = atom_chars(v, i);
        i = start;
        copyraw(v, i, d.names);
        d.bodies.push_back(con(AP, 3, MK_PRED));
        string_of(name, d.bodies);
        put_atom(three, TAG_LETTER, d.bodies);
        d.bodies.push_back(FSELECT_FN);
        ++d.count;
    }
}

bool names_differ(const Defs &d)
{
    edstack st{}, aux{};
    crstack(&st, SEGMENT_CELLS);
    crstack(&aux, SEGMENT_CELLS);
    for (size_t k = d.names.size(); k > 0; --k)
        push(&st, d.names[k - 1]);
    push(&st, con(LIST, d.count));
    bool differ = chkdopp(&st, &aux) != 0;
    killstack(&st);
    killstack(&aux);
    return differ;
}

void tr_def(edword n, const Words &v, size_t &i, Words &out)
{
    Defs d;
    edword m = n == 0 ? 0 : n - 1;
    for (edword k = 0; k < m; ++k) {
        edword w = at(v, i);
        if (ishole(w)) {
            ++i;
            seterror(TR_HOLE);
        } else if (isconstr(w) && constrcode(w) == ED_FDEC) {
            tr_fdec(v, i, d);
        } else if (isconstr(w) && constrcode(w) == ED_IMPORT && arity(w) >= 1) {
            tr_import(v, i, m - k, d);
        } else {
            i = expr_end(v, i);
            seterror(TR_FAULT);
        }
    }
    Words goal = sub(v, i);
    if (run.result >= 0 && !doub_def && !names_differ(d))
        seterror(TR_DOUBLE);
    out.push_back(con(LREC, 3));
    out.push_back(con(LIST, d.count));
    append(out, d.names);
    out.push_back(con(LIST, d.count));
    append(out, d.bodies);
    append(out, goal);
}

// Patterns of a when clause: a tuple counts its elements.
edword patterns_of(const Words &v, size_t when)
{
    edword p = at(v, when + 1);
    return isconstr(p) && constrcode(p) == ED_TUPLE ? arity(p) : 1;
}

void tr_case(edword code, edword n, const Words &v, size_t &i, Words &out)
{
    out.push_back(con(code, n));
    edword patterns = 0;
    for (edword k = 0; k < n; ++k) {
        edword w = at(v, i);
        if (isconstr(w) && constrcode(w) == ED_WHEN) {
            edword p = patterns_of(v, i);
            if (patterns != 0 && p != patterns)
                seterror(TR_WHENS);
            patterns = p;
        }
        tr(v, i, out);
    }
}

void tr_when(edword n, const Words &v, size_t &i, Words &out)
{
    edword p = at(v, i);
    if (n == 3 && isconstr(p) && constrcode(p) == ED_TUPLE) {
        ++i;
        out.push_back(con(PM_WHEN, arity(p) + 2));
        for (edword k = 0; k < arity(p) + 2; ++k)
            tr(v, i, out);
        return;
    }
    out.push_back(con(PM_WHEN, n));
    for (edword k = 0; k < n; ++k)
        tr(v, i, out);
}

// A string-pattern variable: the name with `%` in front.
void percentname(const Words &v, size_t &i, Words &out)
{
    if (!isname(at(v, i))) {
        tr(v, i, out);
        return;
    }
    put_atom("%" + atom_chars(v, i), TAG_LETTER, out);
}

void tr_vector(edword head, edword element, edword n, const Words &v, size_t &i, Words &out)
{
    out.push_back(head);
    out.push_back(element);
    out.push_back(con(LIST, n));
    for (edword k = 0; k < n; ++k)
        tr(v, i, out);
}

void tr_matrix(edword element, edword n, const Words &v, size_t &i, Words &out)
{
    out.push_back(con(MATRIX, n + 1));
    out.push_back(element);
    for (edword k = 0; k < n; ++k)
        tr(v, i, out);
}

// `f{a1..an}`: a list marked 0x09 whose first element names the constructor.
void tr_consap(edword n, const Words &v, size_t &i, Words &out)
{
    Words elements;
    edword kept = 0;
    if (isname(at(v, i))) {
        std::string name = atom_chars(v, i);
        string_of(name[0] == '_' || name[0] == '\'' ? name : "_" + name, elements);
    } else {
        tr(v, i, elements);
    }
    ++kept;
    for (edword k = 1; k < n; ++k) {
        if (at(v, i) == NOPAR) {
            ++i;
            continue;
        }
        tr(v, i, elements);
        ++kept;
    }
    out.push_back(con(LIST, kept, MK_CONS));
    append(out, elements);
}

// A file of the given kind onto a fresh stack, upright; false when it cannot be loaded.
bool loadfile(const std::string &name, int kind, edstack *upright)
{
    if (name.size() > MAX_NAME || run.depth >= MAX_INCLUSION)
        return false;
    edstack loaded{};
    crstack(&loaded, SEGMENT_CELLS);
    bool ok = include_files.load(&loaded, name.c_str(), kind);
    // Inclusions that together bring in more words than the reduction unit accepts in one
    // expression are refused, so that a file included twice in itself ends.
    run.included += stacksize(&loaded);
    ok = ok && run.included < Parms.qstacksize;
    if (ok)
        transport(&loaded, upright);
    killstack(&loaded);
    return ok;
}

// `$x` (kind FK_IO: the expression file x translated in its place) and `^x` (kind FK_RED: the
// words of a file in reduction form, as they stand); a file that cannot be loaded leaves its
// name behind the sign, with the warning.
void tr_include(char sign, int kind, const Words &v, size_t &i, Words &out)
{
    if (!isname(at(v, i))) {
        seterror(TR_FAULT);
        tr(v, i, out);
        return;
    }
    std::string name = atom_chars(v, i);
    edstack upright{};
    crstack(&upright, SEGMENT_CELLS);
    if (!loadfile(name, kind, &upright)) {
        put_atom(sign + name, TAG_LETTER, out);
        setwarning(name);
    } else if (kind == FK_RED) {
        append(out, take_expr(&upright));
    } else {
        Words loaded = take_expr(&upright);
        size_t j = 0;
        ++run.depth;
        tr(loaded, j, out);
        --run.depth;
    }
    killstack(&upright);
}

// `!x`: a reference to the preprocessed-expression file of x.
void tr_prepared(const Words &v, size_t &i, Words &out)
{
    std::string name = atom_chars(v, i);
    const char *file = include_files.complete(name.c_str(), FK_PREP);
    put_atom("@" + std::string(file ? file : name.c_str()), TAG_LETTER, out);
}

// The internal functions: AP marked 0x0F, the function word, the arguments as they stand.
void tr_internal(edword fn, edword n, const Words &v, size_t &i, Words &out)
{
    out.push_back(con(AP, n + 1, MK_INTERNAL));
    out.push_back(fn);
    for (edword k = 0; k < n; ++k)
        tr(v, i, out);
}

void kept(edword code, edword n, const Words &v, size_t &i, Words &out)
{
    out.push_back(con(code, n));
    for (edword k = 0; k < n; ++k)
        tr(v, i, out);
}

// case_c and its own `when p do e` clauses, carried as data.
void tr_case_c(edword n, const Words &v, size_t &i, Words &out)
{
    out.push_back(con(unit_key(ED_CASE_C, OPAQUE), n));
    for (edword k = 0; k < n; ++k) {
        edword w = at(v, i);
        if (isconstr(w) && constrcode(w) == ED_WHEN_DO) {
            ++i;
            kept(unit_key(ED_WHEN_DO, OPAQUE), arity(w), v, i, out);
        } else {
            tr(v, i, out);
        }
    }
}

// Constructs the unit receives as marked applications or conditionals: head and tail, infix
// operations, if, dot and success. False, nothing read, for another construct or arity.
bool tr_applied(edword code, edword n, const Words &v, size_t &i, Words &out)
{
    switch (code) {
    case ED_CALL1: {
        edword f = at(v, i);
        if (n != 2 || (f != HEAD_FN && f != TAIL_FN))
            return false;
        ++i;
        out.push_back(con(AP, 2, MK_INTERNAL));
        out.push_back(f == HEAD_FN ? MARKED_TRUE : MARKED_FALSE);
        tr(v, i, out);
        return true;
    }
    case ED_INFIX: {
        if (n != 3)
            return false;
        std::vector<Words> s = subs(v, i, 3);
        out.push_back(con(AP, 3, MK_INFIX));
        append(out, s[2]);
        append(out, s[0]);
        append(out, s[1]);
        return true;
    }
    case ED_IF:
        if (n != 2)
            return false;
        out.push_back(con(AP, 2, MK_IF));
        tr(v, i, out);
        tr(v, i, out);
        return true;
    case ED_DOT:
        if (n != 2)
            return false;
        out.push_back(con(COND, 2, MK_IF));
        tr(v, i, out);
        tr(v, i, out);
        return true;
    case ED_SUCCESS:
        if (n != 1)
            return false;
        out.push_back(con(AP, 2, MK_SUCCESS));
        tr(v, i, out);
        out.push_back(SUCCESS_FN);
        return true;
    default:
        return false;
    }
}

// Constructs around a name: string-pattern variables, the inclusions of files, and `error:`,
// whose operand goes alone. False, nothing read, for another construct or arity.
bool tr_named(edword code, edword n, const Words &v, size_t &i, Words &out)
{
    switch (code) {
    case ED_STRAS:
        if (n != 2)
            return false;
        out.push_back(con(0xA8, 2));
        tr(v, i, out);
        percentname(v, i, out);
        return true;
    case ED_SPVAR:
        if (n != 1)
            return false;
        percentname(v, i, out);
        return true;
    case ED_ERROR:
        if (n != 1)
            return false;
        tr(v, i, out);
        return true;
    case ED_DOLLAR:
        if (n != 1)
            return false;
        tr_include('$', FK_IO, v, i, out);
        return true;
    case ED_HAT:
        if (n != 1)
            return false;
        tr_include('^', FK_RED, v, i, out);
        return true;
    case ED_IMPORT:
        if (n != 1 || !isname(at(v, i)))
            return false;
        tr_prepared(v, i, out);
        return true;
    default:
        return false;
    }
}

// The internal functions dis$on, map$, map$_ and one$of, each of its own arity.
bool tr_internal_call(edword code, edword n, const Words &v, size_t &i, Words &out)
{
    struct Internal {
        edword code, fn, arity;
    };
    static constexpr Internal internaltb[] = {
        {ED_DISON, DISON_FN, 4}, {ED_MAPS, MAPS_FN, 2}, {ED_MAPS_, MAPS__FN, 2}, {ED_ONEOF, ONEOF_FN, 1},
    };
    for (const Internal &f : internaltb)
        if (f.code == code) {
            if (n != f.arity)
                return false;
            tr_internal(f.fn, n, v, i, out);
            return true;
        }
    return false;
}

// The constructs whose translation takes exactly the arity of their editor row.
bool tr_fixed(edword code, edword n, const Words &v, size_t &i, Words &out)
{
    return tr_applied(code, n, v, i, out) || tr_named(code, n, v, i, out) ||
           tr_internal_call(code, n, v, i, out);
}

// A constructor at v[i]; i is already past its word.
void tr_constr(edword w, const Words &v, size_t &i, Words &out)
{
    edword code = constrcode(w), n = arity(w);
    size_t start = i;
    if (tr_fixed(code, n, v, i, out))
        return;
    i = start;
    if (const Recode *r = recode_of_editor(code)) {
        if (r->clauses)
            tr_case(r->unit, n, v, i, out);
        else
            kept(r->unit, n, v, i, out);
        return;
    }
    if (ShapeUse s = shape_of_editor(code); s.row != nullptr) {
        if (s.unit == MATRIX)
            tr_matrix(s.row->element, n, v, i, out);
        else
            tr_vector(con(s.unit, 2), s.row->element, n, v, i, out);
        return;
    }
    switch (code) {
    case ED_AP:
    case ED_SYSAP:
        // The unit does not count the beta step of a system application; those are its own.
        // One read from a file is sent as a plain application, so the step budget bounds
        // every reduction of an expression from the editor.
        application(con(AP, n), subs(v, i, n), out);
        return;
    case ED_CALL:
        if (n == 2 && at(v, expr_end(v, i)) == NOPAR) {
            tr(v, i, out);
            ++i;
            return;
        }
        application(con(AP, n, MK_CALL), subs(v, i, n), out);
        return;
    case ED_CALL1:
    case ED_CALL2:
    case ED_CALL3:
    case ED_CALL4:
        // The translation back expects a predefined function of this very arity.
        if (!isfuncword(at(v, i)) || (!checkf(at(v, i), con(code, n)) && !checkia(at(v, i), con(code, n))))
            seterror(TR_FAULT);
        application(con(AP, n, MK_PRED), subs(v, i, n), out);
        return;
    case ED_LET: tr_let(con(AP, n, MK_LET), n, v, i, out); return;
    case ED_LETPAR: tr_let(con(ED_LETPAR, n), n, v, i, out); return;
    case ED_LETP: tr_letp(n, v, i, out); return;
    case ED_DEF: tr_def(n, v, i, out); return;
    case ED_WHEN: tr_when(n, v, i, out); return;
    case ED_CASE_C: tr_case_c(n, v, i, out); return;
    case ED_ASPAT: kept(0xA8, n, v, i, out); return;
    case ED_STRING: --i; tr_string(v, i, out); return;
    case ED_CONSAP: tr_consap(n, v, i, out); return;
    case ED_BRLAMBDA:
        if (n >= 1 && at(v, i) == NOPAR) {
            ++i;
            kept(code, n - 1, v, i, out);
            return;
        }
        kept(code, n, v, i, out);
        return;
    default: kept(code, n, v, i, out); return;
    }
}

void tr(const Words &v, size_t &i, Words &out)
{
    edword w = at(v, i);
    if (!isconstr(w)) {
        tr_atom(v, i, out);
        return;
    }
    // Included files nest inside each other: the translation refuses what the editor could
    // not have read, instead of recursing without bound.
    if (run.nesting >= PARSE_DEPTH) {
        seterror(TR_FAULT);
        i = expr_end(v, i);
        return;
    }
    ++i;
    ++run.nesting;
    tr_constr(w, v, i, out);
    --run.nesting;
}

} // namespace

std::vector<edword> take_expr(edstack *st)
{
    Words v;
    walk_expr(popping(st), [&v](edword w) { v.push_back(w); }, Runs::opening_mark);
    return v;
}

std::string atom_chars(const std::vector<edword> &v, size_t &i)
{
    std::string s;
    size_t end = expr_end(v, i);
    for (; i < end; ++i)
        s.push_back(static_cast<char>(wordchar(v[i])));
    return s;
}

void put_atom(const std::string &s, edword tag, std::vector<edword> &out)
{
    for (size_t k = 0; k < s.size(); ++k)
        out.push_back((static_cast<edword>(static_cast<unsigned char>(s[k])) << 16) |
                      (k + 1 < s.size() ? tag | BIT0 : tag));
}

size_t expr_end(const std::vector<edword> &v, size_t i)
{
    walk_expr(reading(v, i), [](edword) {}, Runs::opening_mark);
    return i;
}

size_t nesting(const std::vector<edword> &v)
{
    std::vector<edword> left;   // subexpressions still to come of each open constructor
    size_t deepest = 0;
    for (size_t i = 0; i < v.size();) {
        edword w = v[i];
        if (isconstr(w) && arity(w) > 0) {
            left.push_back(arity(w));
            deepest = std::max(deepest, left.size());
            ++i;
            continue;
        }
        i = isconstr(w) ? i + 1 : expr_end(v, i);
        while (!left.empty() && --left.back() == 0)
            left.pop_back();
        if (left.empty())
            break;
    }
    return deepest;
}

int tored(edstack *src, edstack *dst)
{
    clearstack(&B);
    clearstack(&U2);
    static char names[FILE_KINDS][EDITFIL_SIZE];
    std::memcpy(names, editfil, sizeof names);
    run = Run{TR_OK, 0, 0, 0};
    Words v = take_expr(src);
    Words out;
    size_t i = 0;
    tr(v, i, out);
    for (size_t k = out.size(); k > 0; --k)
        push(dst, out[k - 1]);
    std::memcpy(editfil, names, sizeof names);
    return run.result;
}
