// Laying out one listing: fdispl walks the kwtb format of every word as the screen display does,
// but without recursion: each open constructor is a frame on an explicit stack, so an expression
// nested a million deep prints in the explicit form as well as a flat one. Printed words move
// from E to A in the order the display moves them, so transport(A, E) gives the expression back.
// A part that does not fit goes to B as a group LIST(label word, expression) or LIST(label word,
// elements...), the label word (number << 16) | 6; ppsections prints the groups in rounds.
#include "syntax/printexpr.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "editor/params.h"
#include "syntax/display.h"
#include "syntax/syntax.h"

PrintState pps = {nullptr, 0, 130, 0, 1};

namespace {

constexpr const char *SEPARATOR_LINE =
    "---------------------------------------------------------\n\n";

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

// Opens the call again after its print, as the cursor had it.
void reopen_call()
{
    if (!isempty(&M1))
        decrarity(&M1);
    edword c = move2(&E, &M, &M1);
    if (isshown(c))
        move(&EADR, &AADR);
}

constexpr edword GROUP_CONSTR = 0x68;   // groups the label word with what it stands for
constexpr edword LABEL_TAG = 6;         // low bits of a label word
constexpr edword INFIX_CONSTR = 0x28;   // `( x f y )`, printed `( f x y )` in paper form
constexpr int ROOM = 5;                 // columns a label needs
constexpr int LONG_ATOM = 5;            // names and numbers up to this length are never labelled

// A labelled part waiting in B for its section.
struct Deferred {
    int number;         // its label number
    int type;           // expression type of the position (element type of a list tail)
    unsigned flags;     // hole flags of the list (list tails only)
    int elements;       // 0 for an expression, else the number of list elements
};
std::vector<Deferred> deferred;     // in the order the labels were written

// A hole escape of a format: the four bytes FMT_HOLE, type, flags, reserve.
struct Hole {
    int type;
    unsigned flags;
    int reserve;
};

// An open constructor, or the pseudo constructor (word 0) of a list-tail section.
struct Frame {
    edword constr;      // the constructor word; it goes to A when the frame closes
    int remaining;      // sub-expressions not yet printed
    const char *p;      // next byte of the format
    int c0, lim;        // column after a line break, right margin
    int printed;        // sub-expressions printed so far
    bool swap;          // paper infix: the function printed first, A put right after two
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
void putformat(unsigned char c)
{
    put(paper() ? std::toupper(c) : c);
}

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

// Swaps the two expressions on top of st, each keeping its orientation.
void swap_top(edstack *st)
{
    static edstack first{}, second{};
    if (first.top == nullptr) {
        crstack(&first, SEGMENT_CELLS);
        crstack(&second, SEGMENT_CELLS);
    }
    transport(st, &first);
    transport(st, &second);
    transport(&first, st);
    transport(&second, st);
}

// The expression on top of E becomes a label: its copy goes to B as a group, the expression
// itself to A; `?_%03d` is written.
void label_expression(int t)
{
    int number = pps.label++;
    push(&B, (static_cast<edword>(number) << 16) | LABEL_TAG);
    duplicate(&E, &B);
    push(&B, mkconstr(GROUP_CONSTR, 2));
    deferred.push_back({number, t, 0, 0});
    transport(&E, &A);
    put('?');
    put_number(number);
}

// The n list elements on top of E become a list-tail label: their copies go to B as one group,
// the elements to A; `.._%03d` is written.
void label_tail(const Hole &h, int n)
{
    int number = pps.label++;
    put('.');
    push(&B, (static_cast<edword>(number) << 16) | LABEL_TAG);
    for (int i = 0; i < n; ++i) {
        duplicate(&E, &B);
        transport(&E, &A);
    }
    push(&B, mkconstr(GROUP_CONSTR, static_cast<edword>(n) + 1));
    deferred.push_back({number, h.type, h.flags, n});
    put('.');
    put_number(number);
}

// A name or number, character by character; in the paper form letters in lower case except
// in string elements.
void print_name(int t, int lim, bool root)
{
    std::string text;
    edword w = pop(&E);
    text += static_cast<char>(wordchar(w));
    std::vector<edword> words{w};
    if (ismultifirst(w))
        while ((w = pop(&E)) != 0) {
            words.push_back(w);
            text += static_cast<char>(wordchar(w));
            if ((w & BIT0) == 0)
                break;
        }
    for (auto it = words.rbegin(); it != words.rend(); ++it)
        push(&E, *it);
    int n = static_cast<int>(text.size());
    if (!root && !explicit_form() && n > LONG_ATOM && n > lim - pps.col - 4 && pps.col > 0) {
        label_expression(t);
        return;
    }
    transport(&E, &A);
    bool lower = paper() && t != ET_STRING_ELEM;
    for (char c : text)
        put(lower ? std::tolower(static_cast<unsigned char>(c)) : static_cast<unsigned char>(c));
}

// A constant or function word: the printable characters of its format, `%` without a row.
// NOPAR is a blank, as on the screen, so that an empty list reads back as one.
void print_atom(int t)
{
    int row = print_row(t, topof(&E));
    edword w = move(&E, &A);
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

// Starts printing the expression on top of E: atoms at once, a constructor by opening a frame
// (the main loop walks it), or a label in its place when it is too wide for the room left.
void begin(int t, int c0, int lim, bool root)
{
    edword w = topof(&E);
    if (w == 0)
        return;
    if (ischarword(w)) {
        print_name(t, lim, root);
        return;
    }
    if (!isconstr(w)) {
        print_atom(t);
        return;
    }
    int row = print_row(t, w);
    if (row < 0) {
        put('~');
        transport(&E, &A);
        return;
    }
    if (!root && !explicit_form() && kwtb[row].width > lim - pps.col - ROOM) {
        label_expression(t);
        return;
    }
    ppop(&E);
    Frame f{};
    f.constr = w;
    f.remaining = static_cast<int>(arity(w));
    f.p = format_of(row);
    f.c0 = c0;
    f.lim = lim;
    f.swap = paper() && constrcode(w) == INFIX_CONSTR && f.remaining >= 2;
    if (f.swap)
        swap_top(&E);
    frames.push_back(f);
}

// Sub-expressions the format had no place for go to A unprinted, then the constructor.
void close_frame()
{
    Frame &f = frames.back();
    for (; f.remaining > 0; --f.remaining)
        transport(&E, &A);
    if (f.constr != 0)
        push(&A, f.constr);
    frames.pop_back();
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
        const char *sep = separator(f);
        for (; *sep; ++sep)
            if (*sep == '\n')
                newline(f.lc0);
            else
                put(static_cast<unsigned char>(*sep));
    }
    if (f.left == 0) {
        f.inlist = false;
        return;
    }
    int t = f.list.type;
    int c0 = pps.col, lim = f.llim;
    bool vertical = (small & SMALL_VERTICAL) || (f.list.flags & HF_VERTICAL);
    bool first = f.root && f.printed == 0;
    if (f.left > 1 && !vertical && !explicit_form() && !first && lim - pps.col < ROOM) {
        int n = f.left;
        f.remaining -= n;
        f.left = 0;
        f.inlist = false;
        label_tail(f.list, n);
        return;
    }
    if (f.left > 1) {
        lim -= ROOM;
        f.sepdue = true;
    }
    f.left -= 1;
    f.remaining -= 1;
    f.printed += 1;
    begin(t, c0, lim, false);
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
    if (f.swap && f.printed == 2) {
        swap_top(&A);
        f.swap = false;
    }
    if (f.inlist) {
        list_step(i);
        return;
    }
    unsigned char c = static_cast<unsigned char>(*f.p);
    if (c == 0) {
        close_frame();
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
        f.remaining -= 1;
        f.printed += 1;
        begin(h.type, pps.col, hole_margin(h, f.lim), false);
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

}  // namespace

void fdispl(int t, int c0, int lim, int root)
{
    size_t base = frames.size();
    begin(t, c0, lim, root != 0);
    run(base);
}

void pplist(int t, int n, unsigned f, int c0, int lim)
{
    size_t base = frames.size();
    Frame tail{};
    tail.remaining = n;
    tail.p = "";
    tail.c0 = c0;
    tail.lim = lim;
    tail.root = true;
    frames.push_back(tail);
    start_list(base, Hole{t, f | HF_MARGIN, 0});
    run(base);
}

void ppbegin()
{
    clearstack(&B);
    deferred.clear();
    pps.label = 1;
}

void ppsections()
{
    size_t done = 0;
    while (!isempty(&B)) {
        size_t round = deferred.size();
        for (size_t i = done; i < round; ++i)
            transport(&B, &E);
        for (size_t i = done; i < round; ++i) {
            Deferred d = deferred[i];
            ppop(&E);       // the group
            ppop(&E);       // the label word
            int lim = pps.width - 2;
            if (d.elements == 0) {
                std::fprintf(pps.out, "\n\n\n?_%03d:\n\n", d.number);
                pps.col = 0;
                fdispl(d.type, 0, lim, 1);
                delete_expr(&A);
            } else {
                std::fprintf(pps.out, "\n\n\n.._%03d:\n\n", d.number);
                pps.col = 0;
                pplist(d.type, d.elements, d.flags, 0, lim);
                for (int k = 0; k < d.elements; ++k)
                    delete_expr(&A);
            }
        }
        done = round;
    }
}

int pp_stream(FILE *out, int page, int flags)
{
    pps.out = out;
    pps.mode = print_mode(flags);
    pps.width = page;
    pps.col = 0;
    ppbegin();
    if (flags & PP_SEPARATOR)
        std::fputs(SEPARATOR_LINE, out);
    bool call = on_call_name();
    if (call)
        closeenclosing();
    edword top = topof(&E);
    if (top != 0) {
        fdispl(etype(top), 0, page - 2, 1);
        transport(&A, &E);
        ppsections();
    }
    if (call)
        reopen_call();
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
