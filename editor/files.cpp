// Expression files: file names of the seven kinds, saving and loading the word file format,
// inserting a loaded expression at the cursor, and text files read through the parser.
// A file holds one "%08lx" line per editor word in reading order, then (every kind but
// Reduction) the edition, the version "2.3" and e or s (whole expression or subexpression).
// A save writes beside the old file and renames over it only after the read-back check passed.
#include "editor/files.h"
#include "terminal/session.h"
#include "syntax/edit.h"
#include "editor/keyloop.h"
#include "terminal/terminal.h"
#include "syntax/display.h"
#include "syntax/parser.h"
#include "syntax/syntax.h"
#include "syntax/walk.h"
#include "transl/transl.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

int edit_vers = 1;

namespace {

constexpr edword DEF_WORD = (static_cast<edword>(ET_DEF) << ETYPE_SHIFT) | ED_DEF;
constexpr edword FUNC_CLEAR = 0x7F000002;   // bits a function word never carries in a file
constexpr int QUESTION_SIZE = EDITFIL_SIZE + 32;

struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool hascode(edword w, edword code) { return isconstr(w) && constrcode(w) == code; }

int passed() { return static_cast<int>(arity(topof(&M))) - static_cast<int>(arity(topof(&M1))); }

// The cursor is on the first subexpression of a pass-through constructor (a call's name).
bool onpassthrough() { return istransparent(topof(&M)) && passed() == 0; }

// ---- the words of an expression, in reading order ----

// Appends the words of the expression on top of the record copy; false when the stack ends
// inside it.
bool take_expression(edstack *copy, std::vector<edword> &out)
{
    return walk_expr(popping<popnf>(copy), [&out](edword w) { out.push_back(w); }, Runs::either_mark);
}

// The words to save: count expressions of st (list elements when more than one), with the
// pass-through constructor in front when the cursor is on its first subexpression. Answers
// the count less the number taken, or a save code.
int collect(edstack *st, int count, int kind, std::vector<edword> &words)
{
    if (count > 1 && !islisttype(etype(topof(st))))
        return SAVE_NOT_LIST;
    edstack copy{};
    asgnst(&copy, st);
    if (kind != FK_RED && st == &E && onpassthrough()) {
        edword c = topof(&M);
        words.push_back(c);
        for (edword i = arity(c); i > 0; --i)
            if (!take_expression(&copy, words))
                return SAVE_FAILED;
    } else if (!take_expression(&copy, words)) {
        return SAVE_FAILED;
    }
    int taken = 1;
    for (; taken < count && !isempty(&copy) && islisttype(etype(topof(&copy))); ++taken)
        if (!take_expression(&copy, words))
            return SAVE_FAILED;
    return count - taken;
}

// ---- saving ----

// Asks a y/n question on the message line; batch runs answer y, the interrupt key n.
bool agree(const char *question)
{
    if (batch)
        return true;
    message(MSG_ROW, TEXT_COL, question);
    int k;
    do
        k = getkey();
    while (k != 'y' && k != 'n' && k != KEY_INTERRUPT_CODE);
    clrmsg(MSG_ROW, TEXT_COL);
    return k == 'y';
}

// The character before the last one of a file (e for a saved whole expression).
int trailer_mark(const char *path)
{
    File f(std::fopen(path, "r"));
    if (!f || std::fseek(f.get(), -2, SEEK_END) != 0)
        return EOF;
    return std::getc(f.get());
}

// The replacement questions for an existing file; true when it may be replaced.
bool may_replace(const char *path)
{
    if (!may_overwrite(path))
        return false;
    if (!istop() && trailer_mark(path) == 'e')
        return agree("Replace expression with subexpression (y/n) ? ");
    return true;
}

bool write_words(FILE *f, const std::vector<edword> &words, bool trailer)
{
    for (edword w : words)
        if (std::fprintf(f, "%08lx\n", static_cast<unsigned long>(w)) < 0)
            return false;
    if (trailer && std::fprintf(f, "%d\n%s\n%c\n", edit_vers, QRM_VERSION, istop() ? 'e' : 's') < 0)
        return false;
    return std::fflush(f) == 0 && fsync(fileno(f)) == 0;
}

// The file holds exactly the words and the trailer of the current edition and version.
bool reads_back(const char *path, const std::vector<edword> &words)
{
    File f(std::fopen(path, "r"));
    if (!f)
        return false;
    for (edword w : words) {
        unsigned long v;
        if (std::fscanf(f.get(), "%lx", &v) != 1 || v != w)
            return false;
    }
    int edition;
    char version[16];
    return std::fscanf(f.get(), "%d", &edition) == 1 && edition == edit_vers &&
           std::fscanf(f.get(), "%15s", version) == 1 && std::strcmp(version, QRM_VERSION) == 0;
}

// Writes the file beside the target, checks it and puts it in place; false on any failure,
// the target then being as it was.
bool write_file(const char *path, const std::vector<edword> &words, bool trailer, bool check)
{
    NewFile nf;
    if (!newfile_open(nf, path))
        return false;
    FILE *f = fdopen(nf.fd, "w");
    if (!f) {
        newfile_discard(nf);
        return false;
    }
    nf.fd = -1;                         // the stream owns it now
    bool ok = write_words(f, words, trailer);
    ok = std::fclose(f) == 0 && ok;
    ok = ok && (!check || reads_back(nf.temp.c_str(), words));
    if (!ok) {
        newfile_discard(nf);
        return false;
    }
    return newfile_commit(nf);
}

// ---- loading ----

bool nextword(FILE *f, edword &w)
{
    unsigned long v;
    if (std::fscanf(f, "%lx", &v) != 1 || v > 0xFFFFFFFFul)
        return false;
    w = static_cast<edword>(v);
    return true;
}

// A string mark of the older notation: 1 opening, 2 closing, 0 none.
int quoteclass(edword w)
{
    if (clearmarks(w) == QUOTE_OPEN || (isletterword(w) && wordchar(w) == '\''))
        return 1;
    if (clearmarks(w) == QUOTE_CLOSE || (isletterword(w) && wordchar(w) == '`'))
        return 2;
    return 0;
}

edword filed_function(edword w)
{
    edword low = w & 0x0F;
    return low == 1 || low == 2 ? (w & ~FUNC_CLEAR) | TAG_FUNC : w;
}

// A number as typed: ~? digits (. digits)? (e ~? digits)?
bool is_number_text(const std::string &s)
{
    size_t k = 0;
    auto sign = [&] { if (k < s.size() && s[k] == '~') ++k; };
    auto digits = [&] {
        size_t first = k;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9')
            ++k;
        return k > first;
    };
    auto part = [&](char c) { return k < s.size() && s[k] == c ? (++k, digits()) : true; };
    sign();
    if (!digits() || !part('.'))
        return false;
    if (k < s.size() && s[k] == 'e') {
        ++k;
        sign();
        if (!digits())
            return false;
    }
    return k == s.size();
}

// An atom the lexer could have written: a number of digit words, or a name of letter words
// without a NUL character.
bool well_formed_atom(const std::vector<edword> &words)
{
    std::string chars;
    for (edword w : words) {
        if (isdigitword(w) != isdigitword(words[0]) || wordchar(w) == 0)
            return false;
        chars.push_back(static_cast<char>(wordchar(w)));
    }
    return !isdigitword(words[0]) || is_number_text(chars);
}

// The rest of a multi-word atom whose first word was already read (first alone when it is a
// one-word atom); checked when it holds editor words.
bool read_atom(FILE *f, edword first, edstack *target, bool editor_words)
{
    std::vector<edword> words{first};
    auto char_word = [f](edword &w) { return nextword(f, w) && ischarword(w); };
    if (!walk_atom(first, char_word, [&words](edword w) { words.push_back(w); }))
        return false;
    if (editor_words && !well_formed_atom(words))
        return false;
    push(target, first & ~BIT0);
    for (size_t k = 1; k < words.size(); ++k)
        push(target, words[k] | BIT0);
    return true;
}

// The rest of a flat word run, pushed as it stands.
bool read_run(FILE *f, edword opener, edstack *target)
{
    push(target, opener);
    return walk_run(opener, [f](edword &w) { return nextword(f, w); },
                    [target](edword w) { push(target, w); });
}

// An open constructor (subexpressions still to read) or an open string level (older notation).
struct Open {
    edword word;        // the constructor, or the word that opened the string
    edword left;        // constructor: subexpressions still to read
    edword count;       // string: elements read at this level
    bool string;
};

// Reads one expression onto target, mirrored. strings: convert the older string notation
// (other kinds), else flat runs are kept word by word (Reduction kind).
bool read_expression(FILE *f, edstack *target, bool strings)
{
    std::vector<Open> open;
    for (;;) {
        edword w;
        if (!nextword(f, w))
            return false;
        if (!open.empty() && open.back().string) {
            int q = quoteclass(w), opener = quoteclass(open.back().word);
            if (q != 0 && q == opener) {
                open.push_back({w, 0, 0, true});
                continue;
            }
            if (q == 0) {
                if (isconstr(w))
                    return false;
                push(target, ischarword(w) ? (w & ~TAG_MASK) | TAG_LETTER : filed_function(w));
                ++open.back().count;
                continue;
            }
            Open level = open.back();
            open.pop_back();
            edword marks = level.word & MARK_MASK;
            push(target, level.count == 0 ? EMPTYSTRING | marks
                                          : mkconstr(ED_STRING, level.count) | marks);
        } else if (strings && quoteclass(w) != 0) {
            open.push_back({w, 0, 0, true});
            continue;
        } else if (!strings && isrunmark(w)) {
            if (!read_run(f, w, target))
                return false;
        } else if (isconstr(w) && arity(w) > 0) {
            // No deeper than typed text may nest: the editor's walks recurse per level.
            if (open.size() >= static_cast<size_t>(PARSE_DEPTH))
                return false;
            open.push_back({w, arity(w), 0, false});
            continue;
        } else if (ischarword(w)) {
            if (!read_atom(f, w, target, strings))
                return false;
        } else {
            push(target, filed_function(w));
        }
        // An expression is complete: it may complete the constructors around it.
        for (;;) {
            if (open.empty())
                return true;
            Open &o = open.back();
            if (o.string) {
                ++o.count;
                break;
            }
            if (--o.left > 0)
                break;
            push(target, o.word);
            open.pop_back();
        }
    }
}

// The next line of the file is a word (eight hexadecimal digits), not the edition of the
// trailer: a save with a count wrote further expressions. The file position is kept.
bool word_follows(FILE *f)
{
    long at = std::ftell(f);
    char token[16];
    bool word = std::fscanf(f, "%15s", token) == 1 && std::strlen(token) == 8 &&
                std::strspn(token, "0123456789abcdefABCDEF") == 8;
    std::fseek(f, at, SEEK_SET);
    return word;
}

void truncate_to(edstack *st, long size)
{
    while (stacksize(st) > size)
        ppop(st);
}

// An older version's expression type of the top word, translated where the table knows it.
void translate_type(edstack *target)
{
    edword w = topof(target);
    int t = etype(w);
    if (t >= NNEWETB || newetb[t] < 0 || newetb[t] >= NETYPES)
        return;
    ppop(target);
    push(target, (w & ~ETYPE_MASK) | (static_cast<edword>(newetb[t]) << ETYPE_SHIFT));
}

// ---- inserting ----

// The number of function definitions on top of st.
edword definitions_on(const edstack *st)
{
    edstack copy{};
    asgnst(&copy, st);
    edword n = 0;
    while (hascode(topof(&copy), ED_FDEC)) {
        ++n;
        deletenf(&copy);
    }
    return n;
}

bool fits(int t, int s, edword top, edstack *source, edstack *scratch)
{
    if (t < 0 || t >= NETYPES || s < 0 || s >= NETYPES)
        return false;
    bool fit = classes_meet(etptb[t].accepts, etptb[s].cls);
    if (fit && s >= ET_NUMBER_MAT_ELEMENTS && s <= ET_MAT_MAT_ELEMENTS) {
        clearstack(scratch);
        duplicate(source, scratch);
        fit = matchmat(t, scratch);
        clearstack(scratch);
    }
    return fit || (hascode(top, ED_FDEC) && t == ET_EXPR_OR_DEF &&
                   !hascode(topof(&E), ED_DEF));
}

// ---- text files ----

bool ends_with(const char *s, const char *tail)
{
    size_t n = std::strlen(s), m = std::strlen(tail);
    return m > 0 && n >= m && std::strcmp(s + n - m, tail) == 0;
}

// The user's own home directory: HOME as the shells take it, else the user database's entry
// for the login name or the user identity; null when none is known.
const char *own_home()
{
    const char *home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd *pw = nullptr;
    if (const char *login = getlogin())
        pw = getpwnam(login);
    if (!pw)
        pw = getpwuid(getuid());
    return pw ? pw->pw_dir : nullptr;
}

const char *user_home(const char *user)
{
    const passwd *pw = getpwnam(user);
    return pw ? pw->pw_dir : nullptr;
}

void hold(const char *text, const char *name)
{
    mesg2(MSG_ROW, TEXT_COL, text, name);
    getunget();
    clrmsg(MSG_ROW, TEXT_COL);
}

} // namespace

// ---- file names ----

std::optional<std::string> completed_name(const char *name, int kind)
{
    if (kind < 0 || kind >= FILE_KINDS)
        return std::nullopt;
    std::string path = name && *name ? name : editfil[kind];
    if (path.find('/') == std::string::npos)
        path = editlib[kind] + path;
    size_t base = path.rfind('/');
    base = base == std::string::npos ? 0 : base + 1;
    if (path.find('.', base) == std::string::npos)
        path += editext[kind];
    if (kind == FK_PREP && base < path.size())
        path[base] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[base])));
    char expanded[EDITFIL_SIZE];
    if (tilde(path.c_str(), expanded, sizeof expanded) < 0)
        return std::nullopt;
    return std::string(expanded);
}

const char *chkfilname(const char *name, int kind)
{
    std::optional<std::string> path = completed_name(name, kind);
    if (!path)
        return nullptr;
    std::memcpy(editfil[kind], path->c_str(), path->size() + 1);
    return editfil[kind];
}

void getbase(char *dst, int kind)
{
    const char *file = editfil[kind];
    const char *slash = std::strrchr(file, '/');
    const char *base = slash ? slash + 1 : file;
    const char *dot = std::strrchr(base, '.');
    size_t n = dot ? static_cast<size_t>(dot - base) : std::strlen(base);
    std::memcpy(dst, base, n);
    dst[n] = '\0';
}

int tilde(const char *name, char *dst, size_t size)
{
    std::string out = name;
    int answer = 1;
    if (name[0] == '~') {
        size_t end = out.find('/');
        std::string user = out.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        const char *home = user.empty() ? own_home() : user_home(user.c_str());
        if (home)
            out = home + (end == std::string::npos ? std::string() : out.substr(end));
        else
            answer = 0;
    }
    if (out.size() >= size)
        return -1;
    std::memcpy(dst, out.c_str(), out.size() + 1);
    return answer;
}

// ---- saving ----

bool may_overwrite(const char *path)
{
    struct stat sb;
    if (stat(path, &sb) != 0)
        return true;
    char question[QUESTION_SIZE];
    std::snprintf(question, sizeof question, "Replace %s (y/n) ? ", path);
    return agree(question);
}

int saveexpr(edstack *st, const char *name, int count, int kind)
{
    if (!name || (!*name && !editfil[kind][0]))
        return SAVE_NO_NAME;
    const char *path = chkfilname(name, kind);
    if (!path)
        return SAVE_FAILED;
    if (clearmarks(topof(st)) == NOPAR)
        return SAVE_NOPAR;
    if (count < 1)
        count = 1;
    std::vector<edword> words;
    int answer = collect(st, count, kind, words);
    if (answer < 0)
        return answer;
    if (!may_replace(path))
        return SAVE_KEPT;
    bool trailer = kind != FK_RED;
    if (!write_file(path, words, trailer, trailer && answer == 0))
        return SAVE_FAILED;
    return answer;
}

bool saved_words(std::vector<edword> &words)
{
    words.clear();
    return collect(&E, 1, FK_IO, words) == 0;
}

bool write_new_file(const char *path, const std::vector<edword> &words)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return false;
    FILE *f = fdopen(fd, "w");
    if (!f) {
        close(fd);
        unlink(path);
        return false;
    }
    bool ok = write_words(f, words, true);
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        unlink(path);
    return ok;
}

// ---- loading ----

LoadCode loadexpr(edstack *target, const char *name, int count, int kind)
{
    const char *path = chkfilname(name ? name : "", kind);
    File f(path ? std::fopen(path, "r") : nullptr);
    if (!f) {
        push(target, HOLE);
        return LOAD_NO_FILE;
    }
    long before = stacksize(target);
    for (int i = 0; i < (count < 1 ? 1 : count) || (kind != FK_RED && word_follows(f.get())); ++i)
        if (!read_expression(f.get(), target, kind != FK_RED)) {
            truncate_to(target, before);
            return LOAD_WRONG_EXPR;
        }
    if (kind == FK_RED)
        return LOAD_OK;
    int edition;
    char version[16];
    if (std::fscanf(f.get(), "%d", &edition) != 1)
        return LOAD_NO_EDITION;
    if (std::fscanf(f.get(), "%15s", version) != 1)
        return LOAD_NO_VERSION;
    if (std::strcmp(version, QRM_VERSION) == 0)
        return LOAD_OK;
    translate_type(target);
    return LOAD_OTHER_VERSION;
}

// ---- inserting ----

int count_expressions(const edstack *st)
{
    edstack copy{};
    asgnst(&copy, st);
    int n = 0;
    for (; !isempty(&copy); ++n)
        deletenf(&copy);
    return n;
}

int insert(edstack *source, edstack *scratch, int redraw)
{
    edword top = topof(source);
    if (top == 0)
        return 0;
    bool through = onpassthrough();
    int t = etype(through ? topof(&M) : topof(&E));
    int s = etype(top);
    if (s == ET_FDEC)
        s = ET_EXPR;
    else if (s == ET_EXPR_OR_DEF)
        s = hascode(top, ED_DEF) ? ET_DEF : ET_EXPR;
    if (!fits(t, s, top, source, scratch))
        return 0;
    if (!islisttype(t) && !hascode(top, ED_FDEC) && count_expressions(source) > 1)
        return 0;       // several expressions fit only where list elements go
    if (through)
        closeenclosing();
    if (!hascode(top, ED_FDEC)) {
        clearstack(&S0);
        take_at_cursor(&S0);
    } else if (hascode(topof(&M), ED_DEF)) {
        incrarity(&M);
        incrarity(&M1);
    } else {
        edword n = definitions_on(source);
        take_at_cursor(source);
        push(source, setarity(DEF_WORD, n + 1));
    }
    transport_unmarked(source, &E);
    retype_expr(&E, t);
    if (islisttype(t))
        while (!isempty(source)) {
            transport_unmarked(source, &E);
            retype_expr(&E, t);
            incrarity(&M);
            incrarity(&M1);
        }
    Changes = 1;
    if (redraw && !batch) {
        clrmsg(MSG_ROW, TEXT_COL);
        dispfa();
    }
    return 1;
}

// ---- text files and the command line ----

int scanfile(const char *name)
{
    File f(std::fopen(name, "r"));
    struct stat sb;
    if (!f || fstat(fileno(f.get()), &sb) != 0) {
        hold("Can't open ", name);
        return -1;
    }
    size_t len = sb.st_size > 0 ? static_cast<size_t>(sb.st_size) : 0;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[len + 2]);
    if (!buf) {
        hold("Can't get enough space for input buffer", "");
        return -1;
    }
    size_t n = 0;
    bool blank = false;
    for (size_t consumed = 0; consumed < len; ++consumed) {
        int c = std::getc(f.get());
        if (c == EOF)
            break;
        if (std::isspace(c)) {
            blank = n > 0;
            continue;
        }
        if (blank)
            buf[n++] = ' ';
        blank = false;
        buf[n++] = static_cast<char>(c);
    }
    if (n > 0)
        buf[n++] = ' ';
    buf[n] = '\0';
    f.reset();
    lpos = 0;
    lmxpos = static_cast<int>(n);
    if (!batch)
        unget(KEYCODE_NEWLINE);
    int answer = input(buf.get(), static_cast<int>(len + 2), ends_with(name, editext[FK_ASCII]) ? 0 : 1);
    getunget();
    clrmsg(MSG_ROW, TEXT_COL);
    return answer;
}

LoadCode rdfile(const char *name)
{
    LoadCode code = loadexpr(&U, name, 1, FK_IO);
    res_read(code, 1, editfil[FK_IO], &U, &U2, 1);
    bool refused = loaded(code) && !isempty(&U);
    clearstack(&U);
    clearstack(&U2);
    return refused ? LOAD_WRONG_EXPR : code;
}

LoadCode cmdline_load(const char *name) { return rdfile(name); }

bool save_result(const char *outfile)
{
    int code = saveexpr(&E, outfile, 1, FK_IO);
    res_save(code, 1, editfil[FK_IO]);
    return code >= 0;
}

namespace {

bool load_inclusion(edstack *target, const char *name, int kind)
{
    return loaded(loadexpr(target, name, 1, kind));
}

}  // namespace

void files_install() { include_files = {.load = load_inclusion, .complete = chkfilname}; }
