// The printing commands and the print modes -p and -P: each completes its parameters and calls
// prettyprint with the flags and file kind of its row; proTOCOLL only sets protfil and the
// protocoll bits, which the reduction call reads.
#include "editor/printcmds.h"

#include <cctype>
#include <cstdio>

#include "editor/commands.h"
#include "editor/params.h"
#include "editor/prettyprint.h"
#include "syntax/printexpr.h"
#include "terminal/terminal.h"

namespace {

void show(const char *text) { message(MSG_ROW, TEXT_COL, text); }

// The file name at *p into name; false when it is longer than PP_NAME_MAX characters.
bool name_word(const char **p, char (&name)[PP_NAME_MAX + 1])
{
    while (**p == ' ' || **p == '\t')
        ++*p;
    const char *start = *p;
    int n = scanword(p, name, PP_NAME_MAX);
    unsigned char next = static_cast<unsigned char>(start[n]);
    if (next != '\0' && !std::isspace(next)) {
        show(INVALID_PARAMETER);
        return false;
    }
    return true;
}

int listing(const char *text, const char *mode, int flags, int kind)
{
    char name[PP_NAME_MAX + 1];
    if (!name_word(&text, name))
        return -1;
    return prettyprint(name, mode, width, flags, kind);
}

// Applies one protocol letter; false for a letter that means nothing.
bool protocol_letter(char c)
{
    switch (c) {
    case 'A': protocoll |= PROT_ASCII; return true;
    case 'P': protocoll &= ~PROT_ASCII; return true;
    case 'L': protocoll |= PROT_SEPARATOR; return true;
    case 'l': protocoll &= ~PROT_SEPARATOR; return true;
    case 'a': protocoll = (protocoll & ~PROT_BEFORE) | PROT_AFTER; return true;
    case 'p': protocoll = (protocoll | PROT_BEFORE) & ~PROT_AFTER; return true;
    case 'b': protocoll |= PROT_BEFORE | PROT_AFTER; return true;
    default: return false;
    }
}

}  // namespace

int cmd_pp(const char *text) { return listing(text, "w", PP_WAIT, FK_PRETTY); }

int cmd_append(const char *text) { return listing(text, "a", PP_WAIT, FK_PRETTY); }

int cmd_print(const char *text) { return listing(text, "w", PP_WAIT | PP_EXPLICIT, FK_ASCII); }

int cmd_paper(const char *text) { return listing(text, "w", PP_WAIT | PP_PAPER, FK_PRETTY); }

int cmd_protocoll(const char *text)
{
    char name[PP_NAME_MAX + 1];
    if (!name_word(&text, name)) {
        protfil[0] = '\0';
        return -1;
    }
    if (name[0] == '\0') {
        protfil[0] = '\0';
        show("Protocoll off");
        return 0;
    }
    std::snprintf(protfil, sizeof protfil, "%s", name);
    show("Protocoll on");
    for (; *text; ++text) {
        if (*text == ' ' || *text == '\t')
            continue;
        if (!protocol_letter(*text)) {
            char line[32];
            std::snprintf(line, sizeof line, "Unknown option %c", *text);
            show(line);
            return -1;
        }
    }
    return 0;
}

int print_file(const char *name, int format)
{
    return prettyprint(name, "w", width, format, FK_PRETTY);
}
