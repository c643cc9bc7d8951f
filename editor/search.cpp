// Searching the expression for the expression held in S1 (holes in it match anything), and
// search and replace. A search walks the words from the cursor on, one position (constructor
// or atom) at a time, and moves the cursor onto the occurrence it finds, so that it is shown.
#include "editor/search.h"

#include "syntax/edit.h"
#include "editor/editstate.h"
#include "terminal/session.h"
#include "editor/commands.h"
#include "terminal/terminal.h"
#include "syntax/display.h"
#include "syntax/parser.h"
#include "syntax/walk.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int PROMPT_ROW = 10;          // where rePLACE asks for the parts not given (or the
                                        // last row of a smaller window)
constexpr int TEXT_SIZE = 256;          // each part: 255 characters and a NUL

// One position off x: a constructor (its sub-expressions stay), or a whole atom.
void skip_position(edstack *x)
{
    if (isconstr(topof(x)))
        ppop(x);
    else
        delete_expr(x);
}

// The whole expression on top of x; answers its number of positions.
int skip_expression(edstack *x)
{
    int n = 0;
    walk_parts(popping(x), [&n](edword) { ++n; }, [](edword) {});
    return n;
}

// The texts of rePLACE, kept from one call to the next.
struct ReplaceTexts {
    char search[TEXT_SIZE];
    char replace[TEXT_SIZE];
    char mode[TEXT_SIZE];
};
ReplaceTexts texts;

// Asks for one part on the prompt row, offering its previous text: false when abandoned.
bool ask_part(const char *prompt, char *text)
{
    int row = std::min(PROMPT_ROW, li - 1);
    int col = static_cast<int>(std::strlen(prompt)) + 1;
    dspstr(row, 0, prompt);
    int len = static_cast<int>(std::strlen(text));
    int w = co - col - 1;
    int r = w > 0 ? getline(text, TEXT_SIZE, len, len, row, col, w) : -1;
    iclrmsg(row, 0);
    return r >= 0;
}

// Asks for a part until it parses into st: false when abandoned.
bool ask_expression(const char *prompt, char *text, edstack *st)
{
    for (;;) {
        if (!ask_part(prompt, text))
            return false;
        if (ext_input(text, TEXT_SIZE, 1, st))
            return true;
        getunget();
        clrmsg(MSG_ROW, TEXT_COL);
    }
}

// y, n, q or a, asked with question; the end of the input answers q.
int answer(const char *question, const char *allowed)
{
    message(MSG_ROW, TEXT_COL, question);
    for (;;) {
        int k = getkey();
        if (k == KEYCODE_EOF)
            k = 'q';
        if (k > 0 && k < 128 && std::strchr(allowed, k)) {
            clrmsg(MSG_ROW, TEXT_COL);
            return k;
        }
    }
}

// The next occurrence of S1 from the cursor with the given start: 1 found (cursor on it).
int find_from(int next)
{
    clearstack(&B);
    clearstack(&V);
    copywhole(&B);
    duplicate(&S1, &V);
    int r = find(&V, &B, next);
    clearstack(&B);
    clearstack(&V);
    if (r < 0)
        return 0;
    if (r > 0)
        scright(r, 1);
    return 1;
}

// Puts the replacement at the cursor: its text parsed here, or S5 when the text is empty.
bool replace_here(const char *text)
{
    if (text[0] != '\0' && !ext_input(text, TEXT_SIZE, 1, &S5))
        return false;
    return putexpr(&S5) == 0;
}

void report(const char *text)
{
    message(MSG_ROW, TEXT_COL, text);
    getunget();
    clrmsg(MSG_ROW, TEXT_COL);
}

// Copies a part of the command line into text: false when it is longer than 255 characters.
bool take_part(const char *from, size_t len, char *text)
{
    if (len >= TEXT_SIZE)
        return false;
    std::memcpy(text, from, len);
    text[len] = '\0';
    return true;
}

}  // namespace

int find(edstack *p, edstack *x, int next)
{
    int count = 0;
    if (next == FIND_AFTER) {
        count = skip_expression(x);
    } else if (next == FIND_NEXT) {
        if (isempty(x))
            return -1;
        count = 1;
        if (istransparent(topof(x))) {
            ppop(x);
            count = 2;
        }
        skip_position(x);
    }
    while (!isempty(x)) {
        if (findp(p, x))
            return count;
        skip_position(x);
        ++count;
    }
    return -1;
}

int findexpr(int code)
{
    if (find_from(code == EC_NEXT ? FIND_NEXT : FIND_HERE)) {
        message(MSG_ROW, TEXT_COL, "Expression exists");
        getunget();                     // the cursor has moved: the message stays until the next key
        return 1;
    }
    message(MSG_ROW, TEXT_COL, "Expression does not exist");
    return 0;
}

int replexpr(int given, const char *search, const char *replace, const char *mode)
{
    if (given >= 1)
        std::snprintf(texts.search, TEXT_SIZE, "%s", search);
    if (given >= 2)
        std::snprintf(texts.replace, TEXT_SIZE, "%s", replace);
    std::snprintf(texts.mode, TEXT_SIZE, "%s", given >= 3 ? mode : "all");
    bool answered =
        (given >= 1 || ask_expression("Please enter search expression :", texts.search, &S1)) &&
        (given >= 2 || ask_expression("Please enter replace expression :", texts.replace, &S5)) &&
        (given >= 3 || ask_part("Please enter search/replace modus (ask,all,number) :", texts.mode));
    if (given < 3)
        clear_and_redraw();             // the questions wrote over the expression
    if (!answered)
        return 0;
    clrmsg(MSG_ROW, TEXT_COL);
    clrmsg(INPUT_ROW, TEXT_COL);
    bool ask = std::strcmp(texts.mode, "ask") == 0;
    long count = std::strtol(texts.mode, nullptr, 10);
    int limit = count < 1 ? 0 : static_cast<int>(std::min(count, static_cast<long>(INT_MAX)));
    int done = 0;
    bool searching = true;
    if (given >= 1 && !ext_input(texts.search, TEXT_SIZE, 1, &S1)) {
        getunget();
        searching = false;
    } else if (given >= 2 && !ext_input(texts.replace, TEXT_SIZE, 1, &S5)) {
        // The count follows: this key only dismisses the answer, the count waits for its own.
        message(MSG_ROW, TEXT_COL, find_from(FIND_NEXT) ? "Expression found !" : "Expression NOT found !");
        getswallow();
        searching = false;
    }
    int start = FIND_NEXT;
    while (searching && find_from(start)) {
        start = FIND_NEXT;
        if (ask) {
            int k = answer("Replace this expression (y/n/q/a)?", "ynqa");
            if (k == 'q')
                break;
            if (k == 'n')
                continue;
            if (k == 'a')
                ask = false;
        }
        if (!replace_here(texts.replace)) {
            int k = answer("Can't replace this expression ! Continue ?", "ynqa");
            if (k == 'n' || k == 'q')
                break;
            continue;
        }
        ++done;
        start = FIND_AFTER;
        if (limit > 0 && done >= limit)
            break;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%d substitutions done !", done);
    report(text);
    return done;
}

int cmd_findexpression(const char *par)
{
    if (!ext_input(par, LBUF_SIZE, 1, &S1))
        return -1;
    return findexpr(EC_FIND);
}

int cmd_replace(const char *par)
{
    const char *parts[3] = {};
    size_t lens[3] = {};
    int given = 0;
    const char *p = par;
    for (; given < 2; ++given) {
        size_t len = std::strcspn(p, ";");
        if (len == 0)
            break;
        parts[given] = p;
        lens[given] = len;
        p += len;
        if (*p != ';') {
            ++given;
            break;
        }
        ++p;
    }
    if (given == 2) {
        while (*p == ' ' || *p == '\t')
            ++p;
        size_t len = std::strcspn(p, " \t");
        if (len > 0) {
            parts[2] = p;
            lens[2] = len;
            given = 3;
        }
    }
    char search[TEXT_SIZE] = "", replace[TEXT_SIZE] = "", mode[TEXT_SIZE] = "";
    char *out[3] = {search, replace, mode};
    for (int k = 0; k < given; ++k)
        if (!take_part(parts[k], lens[k], out[k])) {
            message(MSG_ROW, TEXT_COL, INVALID_PARAMETERS);
            return -1;
        }
    replexpr(given, search, replace, mode);
    return 1;
}
