// Screen display of the expression: display, fdisplay and dispfa redraw from row 3, displ lays
// out one expression by walking its kwtb format. Every drawn word moves from E to A; every shown
// word gets exactly one position on AADR, and a redraw first clears the display marks of every
// word on E, A, M and M1, so that "shown" always means "has a position on EADR or AADR".
// What does not fit is elided to `?` (one expression) or `..` (the rest of a list).
#include "syntax/display.h"

#include "terminal/session.h"
#include "terminal/terminal.h"
#include "syntax/syntax.h"
#include "syntax/walk.h"

#include <algorithm>
#include <cstdio>
#include <vector>

int small = 0;
int dmode = -1;
int width = 130;
DisplayState dsp = {0, 0, 0, 0};
int placeh = 0;

namespace {

constexpr int ET_NAME_FDEC = 26, ET_NAME_FCALL = 29, ET_NAME_LET = 52, ET_NAME_LETP = 55;

bool name_position(int t)
{
    return t == ET_NAME_FDEC || t == ET_NAME_FCALL || t == ET_NAME_LET || t == ET_NAME_LETP;
}

bool printable(int c) { return c >= 0x20 && c < 0x7F; }

// The screen position word of the current place, with c in the low byte.
edword here(int c)
{
    return (static_cast<edword>(srow * co + scol) << POS_SHIFT) | (static_cast<edword>(c) & 0xFF);
}

void set_low(edstack *st, int c)
{
    edword w = pop(st);
    push(st, (w & ~0xFFu) | (static_cast<edword>(c) & 0xFF));
}

// The remaining count of the innermost open constructor goes down by one (never below 0).
void count_down()
{
    if (arity(topof(&M1)) > 0)
        decrarity(&M1);
}

int remaining() { return static_cast<int>(arity(topof(&M1))); }

void put_char(int c)
{
    putch(c);
    scol += 1;
}

void put_text(const char *text)
{
    for (; *text; ++text)
        put_char(static_cast<unsigned char>(*text));
}

void newline(int c0)
{
    srow += 1;
    scol = c0;
    cursorxy(srow, scol);
}

// Gives the expression on top of st the type t and the display marks: every word of an atom,
// only the head word of a constructor.
void mark_head(edstack *st, int t, edword marks)
{
    edword w = pop(st);
    if (w == 0)
        return;
    std::vector<edword> words{w};
    walk_atom(w, popping(st), [&words](edword x) { words.push_back(x); });
    for (auto it = words.rbegin(); it != words.rend(); ++it)
        push(st, settype(*it, t) | marks);
}

// Clears the display marks of every word of st (the types stay).
void clear_marks(edstack *st)
{
    std::vector<edword> words;
    words.reserve(static_cast<size_t>(stacksize(st)));
    for (edword w; (w = pop(st)) != 0;)
        words.push_back(w & ~DISPLAY_MARKS);
    for (auto it = words.rbegin(); it != words.rend(); ++it)
        push(st, *it);
}

// The row that shows w in a position of type t, after the alternative layouts that the
// vertical switches of `small` select.
int display_row(int t, edword w)
{
    int row = encsearch(t, w, kwtb, kwtblen);
    if (row < 0)
        return row;
    const uint32_t options[] = {KW_VERT, KW_VERT1, KW_VERT2};
    for (uint32_t option : options)
        if ((kwtb[row].flags & option) && (small & static_cast<int>(option)) && row + 1 < kwtblen)
            row += 1;
    return row;
}

// The expression on top of E is shown as one character c (`?`, `~`): shown and elided, moved
// to A whole; its position (already on AADR) gets c.
void elide_top(int t, int c)
{
    mark_head(&E, t, DISPLAY_MARKS);
    transport(&E, &A);
    put_char(c);
    set_low(&AADR, c);
}

// Moves the sub-expression under the cursor to A without showing it.
void pass_unshown()
{
    count_down();
    transport(&E, &A);
}

// A hole escape of a format: the four bytes FMT_HOLE, type, flags, reserve.
struct Hole {
    int type;
    unsigned flags;
    int reserve;
};

Hole read_hole(const char *p)
{
    return {static_cast<unsigned char>(p[1]), static_cast<unsigned char>(p[2]),
            static_cast<unsigned char>(p[3])};
}

// The right margin of a hole: the parent's (flag 0x02) or the screen's less 2, less the reserve.
int hole_margin(const Hole &h, int lim)
{
    return (h.flags & HF_MARGIN ? lim : co) - ((h.flags & HF_MARGIN ? 0 : 2) + h.reserve);
}

const char *separator(unsigned flags)
{
    if (flags & HF_NOSEP)
        return "";
    return small & SMALL_SMALL ? ", " : " , ";
}

// The remaining n list elements as two dots: the first and the last element shown and elided
// under a dot each, the ones between moved to A unshown.
void list_tail(int n, int t, int depth)
{
    if (n == 1) {
        displ(t, scol, scol, 0, depth);
        return;
    }
    push(&AADR, here('.'));
    put_char('.');
    count_down();
    mark_head(&E, t, DISPLAY_MARKS);
    transport(&E, &A);
    for (int i = 0; i < n - 2; ++i)
        pass_unshown();
    push(&AADR, here('.'));
    put_char('.');
    count_down();
    mark_head(&E, t, DISPLAY_MARKS);
    transport(&E, &A);
}

// The elements of a list hole: the constructor's remaining sub-expressions less the one that
// flag 0x01 leaves to the next escape. What does not fit ends in a list tail.
void draw_list(int t, int c0, int lim, unsigned flags, int depth)
{
    int n = remaining() - static_cast<int>(flags & HF_LASTNEXT);
    bool string = (flags & HF_NOSEP) != 0;
    int s = small & SMALL_SMALL;
    edword owner = constrcode(topof(&M));
    bool call = owner == ED_CALL;
    for (int i = 0; i < n; ++i) {
        int left = n - i;
        if (left == 1) {
            if (call && lim - scol < 2 && dsp.freerows > 0 && scol != c0 && !string) {
                newline(c0);
                dsp.freerows -= 1;
            }
            displ(t, scol, lim, 0, depth);
            return;
        }
        if (flags & HF_VERTICAL) {
            if (dsp.freerows <= 0) {
                list_tail(left, t, depth);
                return;
            }
            dsp.freerows -= 1;
            bool plain = owner == ED_FDEC || owner == ED_IMPORT;
            displ(t, scol, plain ? lim : lim - 2, 0, depth);
            if (!plain)
                put_char(',');
            newline(c0);
            continue;
        }
        if (lim - scol > 5 - s) {
            displ(t, scol, lim + s - 5, 0, depth);
        } else {
            bool hopeless = scol == c0 && !call && lim - c0 <= 5 - s;
            if (dsp.freerows <= 0 || hopeless || (s && string)) {
                list_tail(left, t, depth);
                return;
            }
            newline(c0);
            dsp.freerows -= 1;
            displ(t, scol, lim + s - 5, 0, depth);
        }
        put_text(separator(flags));
    }
}

// A list hole of a constructor being laid out; skip leading elements are elided first.
void list_hole(const Hole &h, int lim, int &skip, int depth)
{
    int keep = static_cast<int>(h.flags & HF_LASTNEXT);
    if (skip > 0) {
        int k = std::min(skip, remaining() - keep);
        if (k > 0) {
            list_tail(k, h.type, depth - 1);
            if (remaining() > keep)
                put_text(separator(h.flags));
        }
        skip = 0;
    }
    draw_list(h.type, scol, hole_margin(h, lim), h.flags, depth - 1);
}

void single_hole(const Hole &h, int lim, int &skip, int depth)
{
    if (remaining() == 0)
        return;
    if (skip > 0) {
        displ(h.type, scol, scol, 0, depth - 1);
        skip -= 1;
        return;
    }
    displ(h.type, scol, hole_margin(h, lim), 0, name_position(h.type) ? depth : depth - 1);
}

// Closes the constructor opened on M/M1: sub-expressions the format had no place for go to A
// unshown, then the constructor (its marks set to marks when not 0).
void close_constructor(edword marks)
{
    while (remaining() > 0)
        pass_unshown();
    edword c = pop(&M);
    ppop(&M1);
    push(&A, marks ? (c & ~DISPLAY_MARKS) | marks : c);
}

// Normal layout of a constructor row: the format walked literally, holes drawn in place.
void layout(int row, int c0, int lim, int skip, int depth)
{
    const kwrow &r = kwtb[row];
    dsp.freerows -= r.rows;
    move2(&E, &M, &M1);
    set_low(&AADR, printable(static_cast<unsigned char>(r.fmt[0])) ? r.fmt[0] : 0);
    for (const char *p = r.fmt; *p != '\0';) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == static_cast<unsigned char>(FMT_HOLE)) {
            Hole h = read_hole(p);
            p += FMT_HOLE_LEN;
            if (h.flags & HF_LIST)
                list_hole(h, lim, skip, depth);
            else
                single_hole(h, lim, skip, depth);
            continue;
        }
        if (c == '\n')
            newline(c0);
        else if (printable(c))
            put_char(c);
        ++p;
    }
    close_constructor(0);
}

// The holes of a format in order.
std::vector<Hole> holes_of(const char *fmt)
{
    std::vector<Hole> holes;
    for (const char *p = fmt; *p != '\0';) {
        if (*p == FMT_HOLE) {
            holes.push_back(read_hole(p));
            p += FMT_HOLE_LEN;
        } else {
            ++p;
        }
    }
    return holes;
}

// An abbreviated `def`: "def*" alone, or "def " with the function list (switch 8) and the body
// on the next line (switch 4).
void abbreviated_def(int row, int c0, int lim, int skip, int depth)
{
    const kwrow &r = kwtb[row];
    dsp.freerows -= r.rows;
    move2(&E, &M, &M1);
    set_low(&AADR, 'd');
    put_text(small & SMALL_FCTLIST ? "def " : "def*");
    std::vector<Hole> holes = holes_of(r.fmt);
    Hole list = holes.size() > 0 ? holes[0] : Hole{ET_FDEC_LIST, HF_LIST | HF_LASTNEXT, 0};
    Hole body = holes.size() > 1 ? holes[1] : Hole{ET_EXPR, HF_MARGIN, 0};
    bool drew = false;
    if (small & SMALL_FCTLIST) {
        list_hole(list, lim, skip, depth);
        drew = true;
    } else {
        for (int n = remaining() - 1; n > 0; --n)
            pass_unshown();
    }
    if ((small & SMALL_GOAL) && remaining() > 0) {
        newline(c0);
        if (skip >= 1)
            displ(body.type, scol, scol, 0, depth - 1);
        else
            displ(body.type, scol, hole_margin(body, lim), 0, depth - 1);
        drew = true;
    }
    close_constructor(drew ? SHOWN_MARK : DISPLAY_MARKS);
}

bool abbreviate(int row, int lim, int depth, int outer_def)
{
    if (depth == dmode)
        return false;
    bool wanted = (small & SMALL_ABB_DEF) || ((small & SMALL_ABB_IDEF) && outer_def);
    if (!wanted)
        return false;
    const kwrow &r = kwtb[row];
    if (dsp.freerows < r.rows && (small & (SMALL_GOAL | SMALL_FCTLIST)))
        return false;
    return lim - scol >= r.width;
}

void draw_constructor(int t, int c0, int lim, int skip, int depth)
{
    edword w = topof(&E);
    int outer_def = dsp.indef;
    bool isdef = constrcode(w) == ED_DEF;
    if (isdef)
        dsp.indef = 1;
    int row = display_row(t, w);
    mark_head(&E, t, SHOWN_MARK);
    if (row < 0)
        elide_top(t, '~');
    else if (depth == 0)
        elide_top(t, '?');
    else if (isdef && abbreviate(row, lim, depth, outer_def))
        abbreviated_def(row, c0, lim, skip, depth);
    else if (dsp.freerows >= kwtb[row].rows && lim - scol >= kwtb[row].width)
        layout(row, c0, lim, skip, depth);
    else
        elide_top(t, '?');
    dsp.indef = outer_def;
}

// A constant or function word: its row's format, a blank for NOPAR, `%` without a row.
void draw_atom(int t, int lim, int depth)
{
    edword w = topof(&E);
    int row = display_row(t, w);
    if (row < 0) {
        mark_head(&E, t, SHOWN_MARK);
        move(&E, &A);
        put_char('%');
        set_low(&AADR, '%');
        return;
    }
    const kwrow &r = kwtb[row];
    if (lim - scol < r.width || (depth == 0 && r.width != 0)) {
        elide_top(t, '?');
        return;
    }
    mark_head(&E, t, SHOWN_MARK);
    move(&E, &A);
    if (r.fmt[0] == '@') {
        put_char(' ');
        set_low(&AADR, ' ');
        return;
    }
    set_low(&AADR, r.fmt[0]);
    for (const char *p = r.fmt; *p; ++p)
        if (printable(static_cast<unsigned char>(*p)))
            put_char(static_cast<unsigned char>(*p));
}

// A name or number: its text when it fits (a one-character atom even at depth 0), else `?`.
void draw_name(int t, int lim, int depth)
{
    std::vector<char> text(static_cast<size_t>(co) + 8);
    int n = travmastr(&E, &A, text.data(), co - 1);
    if (n <= lim - scol + 1 && (depth != 0 || n < 2)) {
        mark_head(&A, t, SHOWN_MARK);
        printstr(text.data());
        set_low(&AADR, text[0]);
    } else {
        mark_head(&A, t, DISPLAY_MARKS);
        put_char('?');
        set_low(&AADR, '?');
    }
}

void put_wrapped(int c)
{
    putch(c < 32 || c == 127 ? '^' : c);
    if (++scol >= co) {
        scol = 0;
        srow += 1;
        cursorxy(srow, scol);
    }
}

// Asks whether to show the next page of a long atom; y clears the expression area.
bool next_page()
{
    put_text(" ->");
    message(MSG_ROW, TEXT_COL, "Display next Page? (y/n) ");
    int key = getkey();
    clrmsg(MSG_ROW, TEXT_COL);
    if (key != 'y')
        return false;
    srow = EXPR_ROW;
    scol = 0;
    cursorxy(srow, scol);
    sendcap(Tcap.cd);
    put_text("-> ");
    return true;
}

// Room a page of a long atom keeps free at its end (for " ->") and, on the pages after the
// first, at its start (for "-> ").
constexpr long PAGE_END_ROOM = 5;
constexpr long PAGE_START_ROOM = 3;

// The whole expression is one name or number: printed page by page.
void draw_paged_atom()
{
    edword head = topof(&E);
    int t = etype(head);
    count_down();
    std::vector<edword> words{pop(&E)};
    walk_atom(head, popping(&E), [&words](edword x) { words.push_back(x); });
    int first = wordchar(head);
    push(&AADR, here(first < 32 || first == 127 ? '^' : first));
    long budget = static_cast<long>(expr_rows()) * co - PAGE_END_ROOM;
    long printed = 0;
    for (edword w : words) {
        if (printed == budget) {
            if (!next_page())
                break;
            budget = static_cast<long>(expr_rows()) * co - PAGE_END_ROOM - PAGE_START_ROOM;
            printed = 0;
        }
        put_wrapped(wordchar(w));
        printed += 1;
    }
    // onto A as transport lays an atom: reversed, bit 0 moved to the new top word
    bool multi = words.size() > 1;
    for (size_t i = 0; i < words.size(); ++i) {
        edword w = settype(words[i], t) | SHOWN_MARK;
        if (multi && i == 0)
            w &= ~BIT0;
        if (multi && i + 1 == words.size())
            w |= BIT0;
        push(&A, w);
    }
}

// The cursor stands on the function name of a call: the call itself is meant.
bool on_call_name()
{
    edword c = topof(&M1);
    return c != 0 && istransparent(c) && arity(topof(&M)) == arity(c);
}

// Clears the expression area and every display mark and position, ready to draw anew.
void begin_redraw()
{
    srow = EXPR_ROW;
    scol = 0;
    cursorxy(srow, scol);
    sendcap(Tcap.cd);
    dsp.freerows = li - 4;
    clearstack(&EADR);
    clearstack(&AADR);
    clear_marks(&E);
    clear_marks(&A);
    clear_marks(&M);
    clear_marks(&M1);
}

// Draws the expression on top of E as the outermost shown one, then puts the cursor back.
void draw_root(int skip)
{
    edword w = topof(&E);
    if (ischarword(w))
        draw_paged_atom();
    else
        displ(etype(w), 0, co - 2, skip, dmode);
    scrollback();
    std::fflush(stdout);
}

}  // namespace

void displ(int t, int c0, int lim, int skip, int depth)
{
    edword w = topof(&E);
    if (w == 0)
        return;
    push(&AADR, here(0));
    count_down();
    if (ischarword(w))
        draw_name(t, lim, depth);
    else if (isconstr(w))
        draw_constructor(t, c0, lim, skip, depth);
    else
        draw_atom(t, lim, depth);
}

void display(int redraw)
{
    if (batch)
        return;
    dsp.indef = 0;
    if (redraw && on_call_name())
        scrlup();
    if (topof(&E) == 0)
        return;
    begin_redraw();
    dsp.full = 0;
    dsp.skip = 0;
    draw_root(0);
}

void fdisplay(int redraw)
{
    if (batch)
        return;
    dsp.indef = 0;
    if (redraw && on_call_name())
        scrlup();
    edword c = topof(&M1);
    if (c == 0) {
        display(redraw);
        return;
    }
    scrlup();
    if (isempty(&M2))
        push(&M2, c);
    begin_redraw();
    dsp.full = 1;
    dsp.skip = static_cast<int>(arity(topof(&E))) - static_cast<int>(arity(c));
    draw_root(std::max(dsp.skip, 0));
}

void dispfa()
{
    if (batch)
        return;
    bool full = dsp.full && isshown(topof(&M));
    topb();
    if (topof(&E) == 0)
        return;
    begin_redraw();
    dsp.indef = 0;
    dsp.full = full;
    edword root = topof(&E);
    int skip = full && isconstr(root) ? std::min(dsp.skip, static_cast<int>(arity(root))) : 0;
    draw_root(skip);
}

void redraw_expression() { dispfa(); }
