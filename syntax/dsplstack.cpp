// The diagnostic listing of a whole editor stack: one line per word from the top, named by the
// syntax tables (or by the translator's word names), or read as a screen position. It pages by
// screenfuls: a blank shows the next one, any other key ends the listing.
#include "terminal/session.h"
#include "terminal/terminal.h"
#include "terminal/pager.h"
#include "syntax/display.h"
#include "syntax/syntax.h"

#include <cstdio>
#include <string>

namespace {

// The first literal of a row's format: the name the row gives its word.
std::string row_name(const kwrow &row)
{
    std::string name;
    for (const char *p = row.fmt; *p != '\0';) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == static_cast<unsigned char>(FMT_HOLE)) {
            if (!name.empty())
                break;
            p += FMT_HOLE_LEN;
            continue;
        }
        if (c > ' ' && c < 0x7F)
            name += static_cast<char>(c);
        else if (!name.empty())
            break;
        ++p;
    }
    return name;
}

std::string symbol(edword w)
{
    char text[32];
    if (ischarword(w)) {
        std::snprintf(text, sizeof text, "%c_%-1d", wordchar(w), static_cast<int>(w & BIT0));
        return text;
    }
    int row = kwsearch(w, kwtb, kwtblen);
    std::string name;
    if (row >= 0)
        name = row_name(kwtb[row]);
    else if ((row = kwsearch(w, rkwtb, rkwtblen)) >= 0)
        name = row_name(rkwtb[row]);
    if (isconstr(w)) {
        std::snprintf(text, sizeof text, "_%-d", static_cast<int>(arity(w)));
        name += text;
    }
    return name;
}

// Waits at the end of a screenful: true when the listing goes on.
bool next_screen()
{
    show_more();
    int key = getkey();
    if (key == KEY_INTERRUPT_CODE)
        error("Abbruch in dsplst");
    if (key != ' ')
        return false;
    clearscreen();
    return true;
}

}  // namespace

void dsplstack(const edstack *st, const char *title, int symbolic, int redraw)
{
    clearscreen();
    std::printf("Stack %s\n\r", title);
    edstack copy = *st;
    long pos = stacksize(st) - 1;
    int lines = 1;
    for (edword w; (w = popnf(&copy)) != 0; --pos) {
        if (lines >= li - 1) {
            if (!next_screen())
                break;
            lines = 0;
        }
        std::printf("pos: %4ld   %08lx  ", pos, static_cast<unsigned long>(w));
        if (symbolic) {
            std::printf("%s", symbol(w).c_str());
        } else {
            int place = static_cast<int>(w >> POS_SHIFT);
            std::printf("adr: ( %2d , %2d ) symb: %c", place / co, place % co,
                        static_cast<int>(w & 0xFF) >= ' ' ? static_cast<int>(w & 0xFF) : ' ');
        }
        std::printf("\n\r");
        ++lines;
    }
    std::fflush(stdout);
    getkey();
    if (redraw) {
        initscreen();
        dispfa();
    }
}
