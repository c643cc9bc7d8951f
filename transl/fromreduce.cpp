// Translation from the reduction unit: a result in reduction words becomes editor words again.
// The construct mark in a constructor's edit field says which surface construct the way there
// rewrote; applications of predefined functions become calls or infix operations, number texts
// digit atoms, kind-0x14 characters of strings letters and escapes. The result is taken off its
// stack whole and translated into one word vector, which goes onto the target in editor order.
// A construct that contradicts its mark is translated in its plain form and reported.
#include <cstdio>
#include <string>
#include "reduce/words.h"
#include "syntax/syntax.h"
#include "syntax/words.h"
#include "transl/constructors.h"
#include "transl/transl.h"

namespace {

using Words = std::vector<edword>;

// Editor constructors the way back builds, with their arity.
constexpr edword IF_WORD = mkconstr(ED_IF, 2), INFIX_WORD = mkconstr(ED_INFIX, 3),
                 SUCCESS_WORD = mkconstr(ED_SUCCESS, 1), SPVAR_WORD = mkconstr(ED_SPVAR, 1),
                 LDEC_WORD = mkconstr(ED_LDEC, 2), PDEC_WORD = mkconstr(ED_PDEC, 2),
                 STRAS_WORD = mkconstr(ED_STRAS, 2), BRLAMBDA_WORD = mkconstr(ED_BRLAMBDA, 2),
                 HEADCALL_WORD = mkconstr(ED_CALL1, 2), DOT_WORD = mkconstr(ED_DOT, 2),
                 MAPS_WORD = mkconstr(ED_MAPS, 2), MAPS__WORD = mkconstr(ED_MAPS_, 2),
                 ONEOF_WORD = mkconstr(ED_ONEOF, 1), DISON_WORD = mkconstr(ED_DISON, 4),
                 THEN_WORD = mkconstr(ED_THEN, 2);

// Keys: the edit field and the code of a constructor (sysAP read as AP).
constexpr edword K_AP = AP, K_INTERNAL = unit_key(MK_INTERNAL, AP),
                 K_CALL = unit_key(MK_CALL, AP), K_PRED = unit_key(MK_PRED, AP),
                 K_SUCCESS = unit_key(MK_SUCCESS, AP), K_INFIX = unit_key(MK_INFIX, AP),
                 K_LET = unit_key(MK_LET, AP), K_LETPAR = 0x000A, K_LETP = unit_key(MK_LETP, AP),
                 K_IF = unit_key(MK_IF, AP), K_DOT = 0x016C, K_LREC = 0x0098, K_BRLAMBDA = 0x005A,
                 K_ASPAT = 0x00A8, K_WHEN = 0x00EC, K_CONS = unit_key(MK_CONS, LIST), K_LIST = LIST,
                 K_PLUS = 0x002C, K_MINUS = 0x003C, K_EXPONENT = 0x00BC, K_MATRIX = 0x0078,
                 K_VECTOR = 0x008C, K_TVECTOR = 0x009C, K_STRING = 0x000E;

// The kind-0x14 characters of a string that are written as escapes.
struct Escape {
    int ch;         // the character
    edword atom;    // the editor's escape constant
};
constexpr Escape escapetb[] = {
    {'"', ESC_DQUOTE}, {'#', ESC_HASH}, {'@', ESC_AT}, {'%', ESC_PERCENT},
    {'\'', ESC_QUOTE}, {'`', ESC_BACKQUOTE}, {'\\', ESC_BACKSLASH},
};

constexpr edword con(edword code, edword n) { return mkconstr(code, n); }

// Answers 0 beyond the end instead of reading past the vector; isletter_w refuses 0 and fr_atom
// writes nothing for it.
edword at(const Words &v, size_t i) { return i < v.size() ? v[i] : 0; }

void append(Words &out, const Words &w) { out.insert(out.end(), w.begin(), w.end()); }

// The mask 1E leaves out bit 0, so a letter with more to follow (05) and a last letter (04) both
// match, while digits (06, 07) and string characters (14) do not.
bool isletter_w(edword w) { return w != 0 && !isconstr(w) && (w & 0x1E) == 0x04; }
bool isstring_w(edword w) { return isconstr(w) && con_code(w) == STRING; }

// The start of each of the n sub-expressions that follow position i.
std::vector<size_t> starts(const Words &v, size_t i, edword n)
{
    std::vector<size_t> p;
    // Parts differ in length, so a start is known once the part before it has been walked. For
    // 00030708, 2., 1., plus and i = 1 the starts are 1, 4 and 7, as each number takes three
    // words.
    for (edword k = 0; k < n; ++k) {
        p.push_back(i);
        i = expr_end(v, i);
    }
    return p;
}

void fr(const Words &v, size_t i, Words &out);

// The first contradiction met in the result being translated, or empty.
std::string contradiction;

void contradicts(const std::string &text)
{
    if (contradiction.empty())
        contradiction = text;
}

// ---- atoms ----

// The first characters of a name at v[i] (without moving).
std::string nameat(const Words &v, size_t i)
{
    return isletter_w(at(v, i)) ? atom_chars(v, i) : std::string();
}

void fr_atom(const Words &v, size_t i, Words &out)
{
    edword w = clearmarks(at(v, i));
    if (w == 0)
        return;
    // A quoted run is spelled out as plain letters, its two quote words becoming ' and `: 01040003
    // 00610004 02040003 gives the three characters 'a`.
    if (w == QUOTE_OPEN) {
        std::string s;
        for (size_t k = i, end = expr_end(v, i); k < end; ++k) {
            edword c = clearmarks(v[k]);
            s.push_back(c == QUOTE_OPEN ? '\'' : c == QUOTE_CLOSE ? '`' : static_cast<char>(wordchar(c)));
        }
        put_atom(s, TAG_LETTER, out);
        return;
    }
    if (isletter_w(w)) {
        std::string s = nameat(v, i);
        // A string-pattern variable carries % before its name: %X becomes 0001004E over X. A lone
        // % has no name after it and is copied below as it stands.
        if (s.size() > 1 && s[0] == '%') {
            out.push_back(SPVAR_WORD);
            put_atom(s.substr(1), TAG_LETTER, out);
            return;
        }
    }
    for (size_t k = i, end = expr_end(v, i); k < end; ++k)
        out.push_back(clearmarks(v[k]));
}

// The digits of a number text at v[i] (a sign constructor over its characters), the closing
// point dropped when no digit follows it. A negative number that the truncation shows as zero
// is shown as zero, which is what `~0` reads as.
std::string numtext(const Words &v, size_t i)
{
    bool negative = con_code(at(v, i)) == MINUS;
    size_t k = i + 1;
    std::string s = atom_chars(v, k);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    bool zero = s.find_first_of("123456789") == std::string::npos;
    return negative && !zero ? "~" + s : s;
}

// ---- applications ----

// The arguments of an application in the editor's order (the unit has the last one first).
std::vector<size_t> arguments(const std::vector<size_t> &p)
{
    // rbegin() + 1 skips the function, which is the last part: the starts 1, 4, 7 give 4, 1. p
    // must hold at least the function, or the range is invalid.
    return std::vector<size_t>(p.rbegin() + 1, p.rend());
}

// Builds head f a1..an with the arguments in editor order.
void callform(edword head, size_t f, const std::vector<size_t> &args, const Words &v, Words &out)
{
    out.push_back(head);
    fr(v, f, out);
    for (size_t a : args)
        fr(v, a, out);
}

// The first reading: an internal function word in front, the operands after it as they stand.
bool internal_first(const Words &v, const std::vector<size_t> &p, Words &out)
{
    struct Form {
        edword fn, n, head;
    };
    // n counts the function word, the arity in head does not: dis$on has 5 parts here and a
    // constructor of arity 4, because the function word is not written.
    constexpr Form forms[] = {
        {ONEOF_FN, 2, ONEOF_WORD}, {SUCCESS_FN, 2, SUCCESS_WORD}, {MAPS_FN, 3, MAPS_WORD},
        {MAPS__FN, 3, MAPS__WORD}, {DISON_FN, 5, DISON_WORD},
    };
    edword first = p.empty() ? 0 : clearmarks(at(v, p[0]));
    for (const Form &f : forms) {
        if (f.fn != first || f.n != p.size())
            continue;
        out.push_back(f.head);
        // No reversal here, unlike in by_function: operands after an internal function word are
        // already in editor order.
        for (size_t k = 1; k < p.size(); ++k)
            fr(v, p[k], out);
        return true;
    }
    return false;
}

// The second reading: the function is the last sub-expression.
void by_function(const Words &v, const std::vector<size_t> &p, edword apword, Words &out)
{
    edword n = static_cast<edword>(p.size());
    size_t f = p.back();
    edword fw = clearmarks(at(v, f));
    std::vector<size_t> args = arguments(p);
    std::string name = nameat(v, f);
    // The order of these tests matters. An infix primitive with two arguments is caught before the
    // general test for predefined functions, so plus with 1 and 2 gives the infix form and not a
    // call.
    if (fw == SUCCESS_FN && n == 2) {
        out.push_back(SUCCESS_WORD);
        fr(v, args[0], out);
    } else if ((!name.empty() && name[0] != '$' && name[0] != '@') ||
               (isconstr(fw) && con_code(fw) == PROTECT && arity(fw) == 1)) {
        // A call needs a second part even without arguments, so NOPAR fills the place and the
        // arity is 2.
        if (args.empty()) {
            out.push_back(con(ED_CALL, 2));
            fr(v, f, out);
            out.push_back(NOPAR);
        } else {
            callform(con(ED_CALL, n), f, args, v, out);
        }
    } else if (isconstr(fw) && con_code(fw) == COND && arity(fw) == 2 && n == 2) {
        // A conditional applied to one argument is an if: T with 0002016C A X becomes 00020018 T
        // 0002006C A X. The branches are fetched one by one, since fr would turn the conditional
        // into a dot construct.
        out.push_back(IF_WORD);
        fr(v, args[0], out);
        std::vector<size_t> branches = starts(v, f + 1, 2);
        out.push_back(THEN_WORD);
        fr(v, branches[0], out);
        fr(v, branches[1], out);
    } else if (isfuncword(fw) && isprim(fw, kwtb, kwtblen) && n == 3) {
        out.push_back(INFIX_WORD);
        fr(v, args[0], out);
        fr(v, f, out);
        fr(v, args[1], out);
    } else if (isfuncword(fw) && (checkf(fw, apword) || checkia(fw, apword))) {
        callform(con(callkon(static_cast<int>(n)), n), f, args, v, out);
    } else {
        callform(con(ED_AP, n), f, args, v, out);
    }
}

void fr_plain_ap(const Words &v, const std::vector<size_t> &p, edword apword, Words &out)
{
    if (!internal_first(v, p, out))
        by_function(v, p, apword, out);
}

// `f(a1..an)`: only a predefined function or interaction of that arity can stand there; any
// other function gives the plain `ap f to [a1..an]`.
void fr_pred(edword w, const Words &v, const std::vector<size_t> &p, Words &out)
{
    size_t f = p.back();
    edword fw = clearmarks(at(v, f));
    edword n = static_cast<edword>(p.size());
    if (!isfuncword(fw) || (!checkf(fw, w) && !checkia(fw, w))) {
        char text[80];
        std::snprintf(text, sizeof text, "from_red: Error in AP_PRED (%08lx,%08lx,%08lx)",
                      static_cast<unsigned long>(w), static_cast<unsigned long>(at(v, p[0])),
                      static_cast<unsigned long>(fw));
        contradicts(text);
        callform(con(ED_AP, n), f, arguments(p), v, out);
        return;
    }
    callform(con(callkon(static_cast<int>(n)), n), f, arguments(p), v, out);
}

// `let` / `letpar`: the arguments are the values of the abstraction's names.
bool fr_let(edword code, const Words &v, const std::vector<size_t> &p, Words &out)
{
    edword fw = at(v, p.back());
    edword m = static_cast<edword>(p.size()) - 1;
    // The abstraction must have one name per argument and then the body. If it does not, false is
    // answered before a word is written, so the caller can still show the expression in another
    // form.
    if (!isconstr(fw) || con_code(fw) != SUB || arity(fw) != m + 1)
        return false;
    std::vector<size_t> names = starts(v, p.back() + 1, m + 1);
    std::vector<size_t> values = arguments(p);
    out.push_back(con(code, m + 1));
    for (edword k = 0; k < m; ++k) {
        // arguments() has undone the reversal, so names[k] belongs to values[k]: for X = 1, Y = 2
        // the unit has 2 before 1, and the pairs come out as X 1 and Y 2.
        out.push_back(LDEC_WORD);
        fr_atom(v, names[k], out);
        fr(v, values[k], out);
    }
    fr(v, names[m], out);
    return true;
}

// `letp`: the patterns of the when clause paired with the arguments.
bool fr_letp(const Words &v, const std::vector<size_t> &p, Words &out)
{
    edword fw = at(v, p.back());
    edword m = static_cast<edword>(p.size()) - 1;
    if (!isconstr(fw) || con_code(fw) != PM_WHEN || arity(fw) != m + 2)
        return false;
    std::vector<size_t> parts = starts(v, p.back() + 1, m + 2);
    edword guard = clearmarks(at(v, parts[m]));
    if (guard != TRUE_W) {
        char text[80];
        std::snprintf(text, sizeof text, "from_red: Error in LETP missing TRUE (%08lx)",
                      static_cast<unsigned long>(guard));
        contradicts(text);
        return false;
    }
    std::vector<size_t> values = arguments(p);
    out.push_back(con(ED_LETP, m + 1));
    for (edword k = 0; k < m; ++k) {
        out.push_back(PDEC_WORD);
        fr(v, parts[k], out);
        fr(v, values[k], out);
    }
    fr(v, parts[m + 1], out);
    return true;
}

void fr_application(edword w, edword key, const Words &v, size_t i, Words &out)
{
    std::vector<size_t> p = starts(v, i + 1, arity(w));
    // The code below reads p[0] and p.back(), so an application without parts is finished here.
    if (p.empty()) {
        out.push_back(con(ED_AP, 0));
        return;
    }
    edword n = static_cast<edword>(p.size());
    edword first = at(v, p[0]);
    switch (key) {
    case K_INTERNAL:
        // first is compared with its marks on, so a plain 02050003 is not taken for head. 02050103
        // before L gives 000200A9 00630011 L, the call head(L).
        if (n == 2 && (first == MARKED_TRUE || first == MARKED_FALSE)) {
            out.push_back(HEADCALL_WORD);
            out.push_back(first == MARKED_TRUE ? HEAD_FN : TAIL_FN);
            fr(v, p[1], out);
            return;
        }
        // dis$on, map$ and the other internal functions share this mark; they go on to
        // fr_plain_ap, where internal_first knows them.
        break;
    case K_CALL: by_function(v, p, w, out); return;
    case K_PRED: fr_pred(w, v, p, out); return;
    case K_SUCCESS:
        if (n == 2 && clearmarks(at(v, p[1])) == SUCCESS_FN) {
            out.push_back(SUCCESS_WORD);
            fr(v, p[0], out);
        } else {
            callform(con(ED_AP, n), p.back(), arguments(p), v, out);
        }
        return;
    case K_INFIX:
        // The unit has right operand, left operand, function; the editor wants left, function,
        // right. With another number of parts the plain reading below applies: 00020208 A F
        // becomes the call of F with A.
        if (n == 3) {
            out.push_back(INFIX_WORD);
            fr(v, p[1], out);
            fr(v, p[2], out);
            fr(v, p[0], out);
            return;
        }
        break;
    case K_LET:
        if (fr_let(ED_LET, v, p, out))
            return;
        break;
    case K_LETP:
        if (fr_letp(v, p, out))
            return;
        break;
    case K_IF:
        if (n == 2) {
            out.push_back(IF_WORD);
            fr(v, p[0], out);
            fr(v, p[1], out);
            return;
        }
        break;
    default: break;
    }
    // Reached without a mark, or when the parts do not fit the mark; the special form is then
    // given up, but no part of the expression is lost.
    fr_plain_ap(v, p, w, out);
}

// ---- other constructs ----

// `def`: the names list and the bodies list walked together.
bool fr_lrec(const Words &v, size_t i, Words &out)
{
    std::vector<size_t> p = starts(v, i + 1, 3);
    edword nl = at(v, p[0]), bl = at(v, p[1]);
    if (!isconstr(nl) || !isconstr(bl) || con_code(nl) != LIST || con_code(bl) != LIST ||
        arity(nl) != arity(bl))
        return false;
    std::vector<size_t> names = starts(v, p[0] + 1, arity(nl));
    std::vector<size_t> bodies = starts(v, p[1] + 1, arity(bl));
    Words defs;
    edword count = 0;
    for (size_t j = 0; j < names.size(); ++j, ++count) {
        std::string name = nameat(v, names[j]);
        // An import is a name of & and two characters, the last one holding the number of imported
        // names. For import [ B ] from A the names are this one and B, k is 1, and bodies[j] is A.
        if (name.size() == 3 && name[0] == '&') {
            size_t k = static_cast<unsigned char>(name[2]);
            // The count comes from the data, so it is cut to the names that are left; names[j + q]
            // could run past the vector otherwise.
            if (k > names.size() - j - 1)
                k = names.size() - j - 1;
            defs.push_back(con(ED_IMPORT, static_cast<edword>(k) + 1));
            fr(v, bodies[j], defs);
            for (size_t q = 1; q <= k; ++q)
                fr_atom(v, names[j + q], defs);
            // Skips the imported names, whose bodies are not written. The loop itself steps over
            // the & name, and count rises by one for the whole import.
            j += k;
            continue;
        }
        edword body = at(v, bodies[j]);
        // An abstraction as body gives the parameters: F with 00020038 X X becomes an ED_FDEC of
        // arity 3 over F, X, X. Another body gets NOPAR in their place.
        if (isconstr(body) && con_code(body) == SUB && arity(body) >= 1) {
            std::vector<size_t> s = starts(v, bodies[j] + 1, arity(body));
            defs.push_back(con(ED_FDEC, arity(body) + 1));
            fr_atom(v, names[j], defs);
            for (size_t q = 0; q + 1 < s.size(); ++q)
                fr_atom(v, s[q], defs);
            fr(v, s.back(), defs);
        } else {
            defs.push_back(con(ED_FDEC, 3));
            fr_atom(v, names[j], defs);
            defs.push_back(NOPAR);
            fr(v, bodies[j], defs);
        }
    }
    // The definitions were collected apart because an import folds several names into one, so the
    // arity is known only now.
    out.push_back(con(ED_DEF, count + 1));
    append(out, defs);
    fr(v, p[2], out);
    return true;
}

// A string: single character words become letters, the kind-0x14 ones of the escaped
// characters escapes; nested strings and everything else are translated as they stand.
void fr_string(const Words &v, size_t i, Words &out)
{
    std::vector<size_t> p = starts(v, i + 1, arity(v[i]));
    // The head is filled in at the end. Its place is kept as an index, since a reference would not
    // survive growth of the vector.
    size_t head = out.size();
    out.push_back(0);
    edword n = 0;
    for (size_t e : p) {
        edword w = clearmarks(at(v, e));
        if (isstring_w(w)) {
            fr_string(v, e, out);
            ++n;
            continue;
        }
        if (w == 0 || isconstr(w) || !rw_char(w) || ismultifirst(w)) {
            fr(v, e, out);
            ++n;
            continue;
        }
        int c = wordchar(w);
        edword letter = (static_cast<edword>(c) << 16) | TAG_LETTER;
        if (rw_single_char(w))
            for (const Escape &x : escapetb)
                if (x.ch == c)
                    letter = x.atom;
        out.push_back(letter);
        ++n;
    }
    out[head] = con(ED_STRING, n);
}

// The name a constructor application shows for the name string at v[s], chosen so that the
// way there, which puts `_` in front of a name that does not begin with one, gives the same
// string again: the characters after the `_` when they read as a name of their own (a capital
// letter first), else the whole string when it reads as one (`_`, `_ab`). No name (false)
// when no typed name gives the string: the list then stays a list.
bool typed_consname(const Words &v, size_t s, std::string &name)
{
    edword w = at(v, s);
    if (!isstring_w(w) || arity(w) == 0)
        return false;
    std::string chars;
    for (size_t e : starts(v, s + 1, arity(w))) {
        edword c = clearmarks(at(v, e));
        if (isconstr(c) || !rw_char(c) || rw_char_more(c) || !isnamech(wordchar(c)))
            return false;
        chars.push_back(static_cast<char>(wordchar(c)));
    }
    if (chars[0] != '_')
        return false;
    bool own = chars.size() > 1 && chars[1] >= 'A' && chars[1] <= 'Z';
    name = own ? chars.substr(1) : chars;
    return iskwrd(name.c_str(), kwrds, nkwrds) < 0;
}

// The constructor application `f{a1..an}` from a list whose first element is the name string,
// or, in a marked one, the bars over a name that stood in the name's place. false when the
// first element is neither (a list the marked one became, as by `reverse`): the list stays.
bool fr_consap(edword key, const Words &v, size_t i, Words &out)
{
    std::vector<size_t> p = starts(v, i + 1, arity(v[i]));
    edword n = static_cast<edword>(p.size());
    std::string name;
    bool named = typed_consname(v, p[0], name);
    edword first = at(v, p[0]);
    if (!named && (key != K_CONS || !isconstr(first) || con_code(first) != PROTECT))
        return false;
    out.push_back(con(ED_CONSAP, n == 1 ? 2 : n));
    if (named)
        put_atom(name, TAG_LETTER, out);
    else
        fr(v, p[0], out);
    if (n == 1)
        out.push_back(NOPAR);
    for (size_t k = 1; k < p.size(); ++k)
        fr(v, p[k], out);
    return true;
}

void fr_number(edword key, const Words &v, size_t i, Words &out)
{
    std::string s;
    if (key == K_EXPONENT) {
        // The exponent comes first in the unit's words: 000200BC over -2. and 1. gives 1e~2.
        std::vector<size_t> p = starts(v, i + 1, 2);
        s = numtext(v, p[1]) + "e" + numtext(v, p[0]);
    } else {
        s = numtext(v, i);
    }
    put_atom(s, TAG_DIGIT, out);
}

bool fr_matrix(const Words &v, size_t i, Words &out)
{
    std::vector<size_t> p = starts(v, i + 1, arity(v[i]));
    const ElementShape *s = p.empty() ? nullptr : shape_of_element(clearmarks(at(v, p[0])));
    if (!s)
        return false;
    out.push_back(con(s->mat, static_cast<edword>(p.size()) - 1));
    for (size_t k = 1; k < p.size(); ++k) {
        edword row = at(v, p[k]);
        if (!isconstr(row) || con_code(row) != LIST) {
            fr(v, p[k], out);
            continue;
        }
        out.push_back(con(LIST, arity(row)));
        for (size_t e : starts(v, p[k] + 1, arity(row)))
            fr(v, e, out);
    }
    return true;
}

bool fr_vector(edword key, const Words &v, size_t i, Words &out)
{
    std::vector<size_t> p = starts(v, i + 1, arity(v[i]));
    const ElementShape *s = p.size() == 2 ? shape_of_element(clearmarks(at(v, p[0]))) : nullptr;
    edword list = at(v, p.size() == 2 ? p[1] : 0);
    edword code = s ? (key == K_VECTOR ? s->vect : s->tvect) : 0;
    if (code == 0 || !isconstr(list) || con_code(list) != LIST)
        return false;
    out.push_back(con(code, arity(list)));
    for (size_t e : starts(v, p[1] + 1, arity(list)))
        fr(v, e, out);
    return true;
}

// `as p x`, or the string pattern `"as p "x"` when the variable carries a `%`.
void fr_as(const Words &v, size_t i, Words &out)
{
    std::vector<size_t> p = starts(v, i + 1, arity(v[i]));
    std::string var = p.size() == 2 ? nameat(v, p[1]) : std::string();
    // Tested before fr is called, because fr_atom would make a string-pattern variable of %X,
    // while STRAS_WORD takes the bare name X.
    if (var.size() > 1 && var[0] == '%') {
        out.push_back(STRAS_WORD);
        fr(v, p[0], out);
        put_atom(var.substr(1), TAG_LETTER, out);
        return;
    }
    out.push_back(con(0xAB, static_cast<edword>(p.size())));
    for (size_t e : p)
        fr(v, e, out);
}

void fr_when(const Words &v, size_t i, Words &out)
{
    edword n = arity(v[i]);
    std::vector<size_t> p = starts(v, i + 1, n);
    if (n <= 3) {
        out.push_back(con(ED_WHEN, n));
        for (size_t e : p)
            fr(v, e, out);
        return;
    }
    // Words are in prefix form, so the parts can simply follow both heads: the first n - 2 fall to
    // the tuple, the last two are guard and body. 000400EC X A true X gives 000300FB 0002002E X A
    // true X.
    out.push_back(con(ED_WHEN, 3));
    out.push_back(con(ED_TUPLE, n - 2));
    for (size_t e : p)
        fr(v, e, out);
}

void fr_kept(edword code, const Words &v, size_t i, Words &out)
{
    edword n = arity(v[i]);
    out.push_back(con(code, n));
    for (size_t e : starts(v, i + 1, n))
        fr(v, e, out);
}

bool fr_recoded(edword key, const Words &v, size_t i, Words &out)
{
    if ((key & 0xFF) == OPAQUE) {
        fr_kept(key >> 8, v, i, out);
        return true;
    }
    const Recode *r = recode_of_unit(key);
    if (r)
        fr_kept(r->editor, v, i, out);
    return r != nullptr;
}

bool fr_constr(edword w, edword key, const Words &v, size_t i, Words &out)
{
    if ((key & 0xFF) == ED_AP || key == K_LETPAR) {
        if (key == K_LETPAR) {
            std::vector<size_t> p = starts(v, i + 1, arity(w));
            return !p.empty() && fr_let(ED_LETPAR, v, p, out);
        }
        fr_application(w, key, v, i, out);
        return true;
    }
    switch (key) {
    case K_DOT:
        if (arity(w) != 2)
            return false;
        out.push_back(DOT_WORD);
        for (size_t e : starts(v, i + 1, 2))
            fr(v, e, out);
        return true;
    case K_LREC: return arity(w) == 3 && fr_lrec(v, i, out);
    case K_BRLAMBDA:
        if (arity(w) != 1)
            return false;
        out.push_back(BRLAMBDA_WORD);
        out.push_back(NOPAR);
        fr(v, i + 1, out);
        return true;
    case K_ASPAT: fr_as(v, i, out); return true;
    case K_WHEN: fr_when(v, i, out); return true;
    case K_CONS:
    case K_LIST: return arity(w) > 0 && fr_consap(key, v, i, out);
    case K_PLUS:
    case K_MINUS:
    case K_EXPONENT: fr_number(key, v, i, out); return true;
    case K_MATRIX: return fr_matrix(v, i, out);
    case K_VECTOR:
    case K_TVECTOR: return fr_vector(key, v, i, out);
    case K_STRING: fr_string(v, i, out); return true;
    default: return fr_recoded(key, v, i, out);
    }
}

void fr(const Words &v, size_t i, Words &out)
{
    edword w = at(v, i);
    if (!isconstr(w)) {
        fr_atom(v, i, out);
        return;
    }
    edword key = w & 0xFFFF;
    // A system application is read like an ordinary one and keeps its mark: 0F09 becomes 0F08. The
    // change is in the key alone; fr_pred still gets the word as it came.
    if ((key & 0xFF) == sysAP)
        key = (key & 0xFF00) | AP;
    if (!fr_constr(w, key, v, i, out))
        fr_kept(constrcode(w), v, i, out);
}

} // namespace

std::string fromred(edstack *src, edstack *dst, int)
{
    clearstack(&B);
    clearstack(&V);
    contradiction.clear();
    Words v = take_expr(src);
    Words out;
    fr(v, 0, out);
    for (size_t k = out.size(); k > 0; --k)
        push(dst, out[k - 1]);
    return contradiction;
}
