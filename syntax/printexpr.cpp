// Laying out one listing: fdispl walks the kwtb format of every word as the screen display does,
// but without recursion: each open constructor is a frame on an explicit stack, so an expression
// nested a million deep prints as well as a flat one. The expression is read in place: its
// words are copied once into an array with the end of every sub-expression, and a part that
// does not fit is deferred as a label that names where it starts. So nothing on the editor
// stacks moves, and a listing takes time in proportion to its words however often parts are
// deferred. Sections are printed in rounds: the labels written while one round is printed
// form the next.
#include "syntax/printexpr.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "syntax/display.h"
#include "syntax/stacks.h"
#include "syntax/syntax.h"
#include "syntax/walk.h"

PrintState pps = {nullptr, 0, 130, 0, 1};

namespace {

constexpr edword INFIX_CONSTR = 0x28;   // `( x f y )`, printed `( f x y )` in paper form
constexpr int ROOM = 5;                 // columns a label needs
constexpr int LONG_ATOM = 5;            // names and numbers up to this length are never labelled
constexpr const char *SEPARATOR_LINE =
    "---------------------------------------------------------\n\n";

// The expression being listed, in reading order (prefix, as on E from the top).
struct Words {
    std::vector<edword> w;          // its words
    std::vector<size_t> end;        // for the first word of each sub-expression: one past its end
    std::vector<size_t> last;       // for each constructor: the start of its last sub-expression
};
Words ex;

// A labelled part waiting for its section.
struct Deferred {
    int number;         // its label number
    int type;           // expression type of the position (element type of a list tail)
    unsigned flags;     // hole flags of the list (list tails only)
    size_t start;       // its first word
    int elements;       // 0 for an expression, else the number of list elements
};
std::vector<Deferred> deferred;     // in the order the labels were written

// A hole escape of a format: the four bytes FMT_HOLE, type, flags, reserve.
struct Hole {
    int type;
    unsigned flags;
    int reserve;
};

// An open constructor, or the pseudo constructor of a list-tail section.
struct Frame {
    size_t at;          // its constructor word; for a list-tail section the first element
    int remaining;      // sub-expressions not yet printed
    size_t next;        // first word of the next sub-expression
    const char *p;      // next byte of the format
    int c0, lim;        // column after a line break, right margin
    int printed;        // sub-expressions printed so far
    bool swap;          // paper infix: the second sub-expression printed first
    bool root;          // a section's list: its first element is never deferred
    // the list hole being printed
    bool inlist;
    Hole list;          // its escape
    int lc0, llim;      // its start column and margin
    int left;           // its elements still to print
    bool sepdue;        // a separator follows the element just printed
};
std::vector<Frame> frames;

bool explicit_form() { return (pps.mode & PP_EXPLICIT) != 0; }
bool paper() { return (pps.mode & PP_PAPER) != 0; }

// Copies the expression on top of st into ex and marks where each sub-expression ends.
void read_expression(const edstack *st)
{
    ex.w.clear();
    edstack copy = *st;
    walk_expr(popping<popnf>(&copy), [](edword w) { ex.w.push_back(w); });
    size_t n = ex.w.size();
    ex.end.assign(n, n);
    ex.last.assign(n, n);
    struct Open {
        size_t at;
        edword due;
    };
    std::vector<Open> open;
    for (size_t i = 0; i < n;) {
        if (!open.empty())
            ex.last[open.back().at] = i;
        edword w = ex.w[i];
        if (isconstr(w) && arity(w) > 0) {
            open.push_back({i, arity(w)});
            i += 1;
            continue;
        }
        size_t j = i + 1;
        walk_atom(w, reading(ex.w, j), [](edword) {});
        ex.end[i] = j;
        i = j;
        for (; !open.empty() && --open.back().due == 0; open.pop_back())
            ex.end[open.back().at] = i;
    }
}

void put(int c)
{
    std::fputc(c, pps.out);
    pps.col = c == '\n' ? 0 : pps.col + 1;
}

void puttext(const char *text)
{
    for (; *text; ++text)
        put(static_cast<unsigned char>(*text));
}

// "_%03d" with a label number.
void put_number(int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "_%03d", number);
    puttext(text);
}

void newline(int c0)
{
    put('\n');
    while (pps.col < c0)
        put(' ');
}

// A printable format character; letters in upper case in the paper form.
void putformat(unsigned char c) { put(paper() ? std::toupper(c) : c); }

Hole read_hole(const char *p)
{
    return {static_cast<unsigned char>(p[1]), static_cast<unsigned char>(p[2]),
            static_cast<unsigned char>(p[3])};
}

// The right margin of a hole: the parent's (flag 0x02) or the page's less 2, less the reserve.
int hole_margin(const Hole &h, int lim)
{
    return h.flags & HF_MARGIN ? lim - h.reserve : pps.width - (h.reserve + 2);
}

// The row that prints w in a position of type t: the explicit row in the explicit form, then
// the alternative layouts that the vertical switches of `small` select.
int print_row(int t, edword w)
{
    int row = encsearch(t, w, kwtb, kwtblen);
    if (row < 0)
        return row;
    if (explicit_form() && (kwtb[row].flags & KW_EXPLICIT) && row + 1 < kwtblen)
        row += 1;
    const uint32_t options[] = {KW_VERT, KW_VERT1, KW_VERT2};
    for (uint32_t option : options)
        if ((kwtb[row].flags & option) && (small & static_cast<int>(option)) && row + 1 < kwtblen)
            row += 1;
    return row;
}

const char *format_of(int row)
{
    const kwrow &r = kwtb[row];
    return paper() && r.altfmt[0] != '\0' ? r.altfmt : r.fmt;
}

// The sub-expression at `at` becomes a label: `?_%03d`.
void label_expression(size_t at, int t)
{
    int number = pps.label++;
    deferred.push_back({number, t, 0, at, 0});
    put('?');
    put_number(number);
}

// The n list elements from `at` on become a list-tail label: `.._%03d`.
void label_tail(size_t at, const Hole &h, int n)
{
    int number = pps.label++;
    deferred.push_back({number, h.type, h.flags & ~HF_LASTNEXT, at, n});
    put('.');
    put('.');
    put_number(number);
}

// A name or number, character by character; in the paper form letters in lower case except
// in string elements.
void print_name(size_t at, int t, int lim, bool root)
{
    size_t end = ex.end[at];
    int n = static_cast<int>(end - at);
    if (!root && !explicit_form() && n > LONG_ATOM && n > lim - pps.col - 4 && pps.col > 0) {
        label_expression(at, t);
        return;
    }
    bool lower = paper() && t != ET_STRING_ELEM;
    for (size_t i = at; i < end; ++i) {
        int c = wordchar(ex.w[i]);
        put(lower ? std::tolower(c) : c);
    }
}

// A constant or function word: the printable characters of its format, `%` without a row.
// NOPAR is a blank, as on the screen, so that an empty list reads back as one.
void print_atom(size_t at, int t)
{
    edword w = ex.w[at];
    int row = print_row(t, w);
    if (row < 0) {
        put('%');
        return;
    }
    if (clearmarks(w) == NOPAR) {
        put(' ');
        return;
    }
    for (const char *p = format_of(row); *p; ++p)
        if (isprintch(static_cast<unsigned char>(*p)))
            putformat(static_cast<unsigned char>(*p));
}

// Starts printing the sub-expression at `at`: atoms at once, a constructor by opening a frame
// (the main loop walks it), or a label in its place when it is too wide for the room left.
void begin(size_t at, int t, int c0, int lim, bool root)
{
    if (at >= ex.w.size())
        return;
    edword w = ex.w[at];
    if (ischarword(w)) {
        print_name(at, t, lim, root);
        return;
    }
    if (!isconstr(w)) {
        print_atom(at, t);
        return;
    }
    int row = print_row(t, w);
    if (row < 0) {
        put('~');
        return;
    }
    if (!root && !explicit_form() && kwtb[row].width > lim - pps.col - ROOM) {
        label_expression(at, t);
        return;
    }
    Frame f{};
    f.at = at;
    f.remaining = static_cast<int>(arity(w));
    f.next = at + 1;
    f.p = format_of(row);
    f.c0 = c0;
    f.lim = lim;
    f.swap = paper() && constrcode(w) == INFIX_CONSTR && f.remaining >= 2;
    frames.push_back(f);
}

// The start of the next sub-expression of f, which is then counted as printed. In the paper
// infix the second one comes first.
// A constructor whose stack ran out before its arity has its missing sub-expressions at the
// end, where nothing is printed.
size_t take_next(Frame &f)
{
    auto end_of = [](size_t i) { return i < ex.end.size() ? ex.end[i] : ex.end.size(); };
    size_t at = f.next;
    if (f.swap && f.printed == 0)
        at = end_of(f.next);
    else if (f.swap && f.printed == 1)
        f.next = end_of(end_of(f.next));
    else
        f.next = end_of(at);
    f.remaining -= 1;
    f.printed += 1;
    return at;
}

const char *separator(const Frame &f)
{
    bool vertical = (small & SMALL_VERTICAL) || (f.list.flags & HF_VERTICAL);
    if (f.list.flags & HF_NOSEP)
        return "";
    if (paper())
        return vertical ? "\n" : " ";
    if (small & SMALL_SMALL)
        return vertical ? ",\n" : ", ";
    return vertical ? " ,\n" : " , ";
}

// One step of a list hole: the separator after the element just printed, then the next
// element or, in the flow layout with fewer than 5 columns left, the rest as a list tail.
void list_step(size_t i)
{
    Frame &f = frames[i];
    if (f.sepdue) {
        f.sepdue = false;
        for (const char *sep = separator(f); *sep; ++sep)
            if (*sep == '\n')
                newline(f.lc0);
            else
                put(static_cast<unsigned char>(*sep));
    }
    if (f.left == 0) {
        f.inlist = false;
        return;
    }
    int lim = f.llim;
    bool vertical = (small & SMALL_VERTICAL) || (f.list.flags & HF_VERTICAL);
    bool first = f.root && f.printed == 0;
    if (f.left > 1 && !vertical && !explicit_form() && !first && lim - pps.col < ROOM) {
        int n = f.left;
        size_t at = f.next;
        // what follows a list is the sub-expression flag 0x01 leaves, or nothing
        f.next = f.list.flags & HF_LASTNEXT ? ex.last[f.at] : ex.end[f.at];
        f.remaining -= n;
        f.left = 0;
        f.inlist = false;
        label_tail(at, f.list, n);
        return;
    }
    if (f.left > 1) {
        lim -= ROOM;
        f.sepdue = true;
    }
    f.left -= 1;
    int t = f.list.type;
    size_t at = take_next(f);
    begin(at, t, pps.col, lim, false);
}

// Opens the list hole h of frame i: its elements are the remaining sub-expressions less the one
// that flag 0x01 leaves to the next escape.
void start_list(size_t i, const Hole &h)
{
    Frame &f = frames[i];
    f.inlist = true;
    f.list = h;
    f.lc0 = pps.col;
    f.llim = hole_margin(h, f.lim);
    f.left = f.remaining - static_cast<int>(h.flags & HF_LASTNEXT);
    if (f.left < 0)
        f.left = 0;
    f.sepdue = false;
}

// One step of frame i: the next format byte, or the frame closes at the end of its format.
void frame_step(size_t i)
{
    Frame &f = frames[i];
    if (f.inlist) {
        list_step(i);
        return;
    }
    unsigned char c = static_cast<unsigned char>(*f.p);
    if (c == 0) {
        frames.pop_back();
        return;
    }
    if (c == static_cast<unsigned char>(FMT_HOLE)) {
        Hole h = read_hole(f.p);
        f.p += FMT_HOLE_LEN;
        if (h.flags & HF_LIST) {
            start_list(i, h);
            return;
        }
        if (f.remaining == 0)
            return;
        int lim = hole_margin(h, f.lim);
        size_t at = take_next(f);
        begin(at, h.type, pps.col, lim, false);
        return;
    }
    f.p += 1;
    if (c == '\n')
        newline(f.c0);
    else if (isprintch(c))
        putformat(c);
}

// Runs the frames above depth `base` until they are all closed.
void run(size_t base)
{
    while (frames.size() > base)
        frame_step(frames.size() - 1);
}

// The print mode of a set of print flags: paper, explicit or normal.
int print_mode(int flags)
{
    if (flags & PP_PAPER)
        return PP_PAPER;
    return flags & PP_EXPLICIT;
}

// The cursor rests on the function name of a call: the call itself is printed.
bool on_call_name()
{
    edword c = topof(&M1);
    return c != 0 && istransparent(c) && arity(topof(&M)) == arity(c);
}

// Takes the open call back onto E for the print and opens it again afterwards, as the cursor
// had it.
void reopen_call()
{
    if (!isempty(&M1))
        decrarity(&M1);
    edword c = move2(&E, &M, &M1);
    if (isshown(c))
        move(&EADR, &AADR);
}

}  // namespace

void fdispl(size_t at, int t, int c0, int lim, int root)
{
    size_t base = frames.size();
    begin(at, t, c0, lim, root != 0);
    run(base);
}

void pplist(size_t at, int t, int n, unsigned f, int c0, int lim)
{
    size_t base = frames.size();
    Frame tail{};
    tail.at = at;
    tail.remaining = n;
    tail.next = at;
    tail.p = "";
    tail.c0 = c0;
    tail.lim = lim;
    tail.root = true;
    frames.push_back(tail);
    start_list(base, Hole{t, (f & ~HF_LASTNEXT) | HF_MARGIN, 0});
    run(base);
}

void ppsections()
{
    for (size_t i = 0; i < deferred.size(); ++i) {
        Deferred d = deferred[i];
        int lim = pps.width - 2;
        std::fprintf(pps.out, d.elements == 0 ? "\n\n\n?_%03d:\n\n" : "\n\n\n.._%03d:\n\n",
                     d.number);
        pps.col = 0;
        if (d.elements == 0)
            fdispl(d.start, d.type, 0, lim, 1);
        else
            pplist(d.start, d.type, d.elements, d.flags, 0, lim);
    }
}

int pp_stream(FILE *out, int page, int flags)
{
    pps.out = out;
    pps.mode = print_mode(flags);
    pps.width = page;
    pps.col = 0;
    pps.label = 1;
    deferred.clear();
    if (flags & PP_SEPARATOR)
        std::fputs(SEPARATOR_LINE, out);
    bool call = on_call_name();
    if (call)
        closeenclosing();
    read_expression(&E);
    if (call)
        reopen_call();
    if (!ex.w.empty()) {
        fdispl(0, etype(ex.w[0]), 0, page - 2, 1);
        ppsections();
    }
    std::fputs("\n\n", out);
    std::fflush(out);
    pps.out = nullptr;
    return std::ferror(out) ? -1 : 0;
}

std::string pp_text(int page, int flags)
{
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    if (out == nullptr)
        return "";
    pp_stream(out, page, flags);
    std::fclose(out);
    std::string listing(text, size);
    std::free(text);
    return listing;
}
