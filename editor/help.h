// The help viewer: one plain text file divided into sections by keyword, shown a page at a time
// on the full screen. The file's first line "# <number>" is the date stamp of the news.
#pragma once
#include <cstdio>

constexpr int HELP_KEYWORD_SIZE = 60;   // a keyword: 59 characters and a NUL

extern const char *helpfile;            // FHELPFILE, or "../inc/cvelmor.h"

// The help file: helpfile, else the installed copy, else the copy the build leaves beside the
// program; null when none opens.
FILE *open_helpfile();
// Shows the section of keyword ("help" when empty), then asks for more keywords until an empty
// answer; redraw set redraws the editor's screen at the end. A null keyword only checks that
// the file opens. Answers the last keyword asked for (empty when none).
const char *help(const char *keyword, int redraw);
