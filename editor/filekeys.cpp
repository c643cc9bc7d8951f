// The file keys of the key loop: F2 loads an Input/Output file at the cursor, SHIFT_F2 saves
// the expression at the cursor (a number after the name saves that many list elements).
// Both ask on the input line; an empty answer proposes the current Input/Output file name.
#include "editor/files.h"
#include "editor/params.h"
#include "editor/keyloop.h"
#include "terminal/terminal.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The answer of the file-name dialogue: the name and what followed it on the line.
struct NameAnswer {
    char line[EDITFIL_SIZE];            // the line as typed
    char name[EDITFIL_SIZE];            // its first word
    const char *rest;                   // the text after the first word
};

// Asks for a file name after prompt. 1 with a name, 0 an empty answer, -1 cancelled.
int ask_name(const char *prompt, NameAnswer &a)
{
    putrev(static_cast<int>(topof(&EADR) & 0xFF));
    message(MSG_ROW, TEXT_COL, prompt);
    char *word = nullptr;
    int r = readword(a.line, sizeof a.line, &word);
    if (r < 0)
        return -1;
    if (r == 1) {
        std::snprintf(a.name, sizeof a.name, "%s", word);
        const char *after = word + std::strlen(word);
        a.rest = after < a.line + lmxpos ? after + 1 : after;
        return 1;
    }
    std::snprintf(a.line, sizeof a.line, "%s", editfil[FK_IO]);
    int len = static_cast<int>(std::strlen(a.line));
    lpos = lmxpos = len;
    r = getline(a.line, sizeof a.line, len, len, INPUT_ROW, TEXT_COL, co - LINE_MARGIN);
    clrmsg(INPUT_ROW, TEXT_COL);
    if (r < 0)
        return -1;
    a.rest = a.line;
    return scanword(&a.rest, a.name, NAME_MAX_LEN) > 0 ? 1 : 0;
}

// The count typed after the file name: a positive number, cut to the largest int; anything else
// (no number, zero, a negative number) saves the one expression at the cursor.
int save_count(const char *text)
{
    char *end = nullptr;
    long long n = std::strtoll(text, &end, 10);
    if (end == text || n < 1)
        return 1;
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

void finish()
{
    setcursor();
    getunget();
    clrmsg(MSG_ROW, TEXT_COL);
}

} // namespace

void infile()
{
    clearstack(&U);
    clearstack(&U2);
    NameAnswer a;
    int r = ask_name("Enter input-filename", a);
    if (r < 0) {
        clrmsg(MSG_ROW, TEXT_COL);
        setcursor();
        return;
    }
    const char *path = r > 0 ? chkfilname(a.name, FK_IO) : nullptr;
    if (!path) {
        message(MSG_ROW, TEXT_COL, "Wrong input-filename");
        finish();
        return;
    }
    char text[EDITFIL_SIZE + 16];
    std::snprintf(text, sizeof text, "Reading \"%s\"", path);
    message(MSG_ROW, TEXT_COL, text);
    LoadCode code = loadexpr(&U, path, 1, FK_IO);
    res_read(code, 1, editfil[FK_IO], &U, &U2, 0);
    clearstack(&U);
    finish();
}

void writefile(edstack *st)
{
    NameAnswer a;
    int r = ask_name("Enter output-filename", a);
    if (r < 0) {
        clrmsg(MSG_ROW, TEXT_COL);
        setcursor();
        return;
    }
    if (r == 0 || !chkfilname(a.name, FK_IO)) {
        message(MSG_ROW, TEXT_COL, "Wrong output-filename");
        finish();
        return;
    }
    int count = save_count(a.rest);
    message(MSG_ROW, TEXT_COL, "Please wait");
    int code = saveexpr(st, editfil[FK_IO], count, FK_IO);
    res_save(code, count, editfil[FK_IO]);
    finish();
}
