// Listings longer than the window, a page at a time: each full page ends in a "--More--" line
// at the bottom of the screen; a blank (or any other key) shows the next page, q, Escape or the
// interrupt key stop. Defined in terminal/pager.cpp.
#pragma once
#include <string>

void show_more();                   // "--More--" in standout on the last screen row
bool more_wait();                   // show_more, then a key: true (screen cleared) to go on
// The screen cleared, then text ('\n' ends a line, '\r' is dropped) a page at a time; lines
// wider than the window take as many rows as they fill. False when the user stopped early.
bool page_text(const std::string &text);
int text_rows(const std::string &text); // the screen rows text fills, as page_text counts them
// What print writes on standard output, caught in a string instead of shown.
std::string captured(void (*print)());
