// showKEYS: every key of the key loop with what it does, the rows of the key table with the
// sequences they have now (from termcap, the init file or deFKEYS), then the keys that are
// fixed characters, a page at a time.
#include "editor/commands.h"
#include "terminal/pager.h"
#include "terminal/terminal.h"

#include <cstdio>
#include <string>

namespace {

struct KeyUse {
    int code;
    const char *does;
};

// What the key loop does with each code of the key table.
constexpr KeyUse key_uses[] = {
    {KEY_UP, "up: the enclosing expression (line mode: the row above)"},
    {KEY_DOWN, "down: the next expression on the level (line mode: below)"},
    {KEY_RIGHT, "right: the next expression"},
    {KEY_LEFT, "left: the expression before"},
    {KEY_HOME, "the whole expression"},
    {KEY_F1, "reduce with redcount steps"},
    {KEY_F2, "insert an expression file at the cursor"},
    {KEY_F3, "redraw"},
    {KEY_F4, "help"},
    {KEY_F5, "put pick buffer 0"},
    {KEY_F6, "put pick buffer 1"},
    {KEY_F7, "put pick buffer 2"},
    {KEY_F8, "the command line"},
    {KEY_SHIFT_F1, "reduce without a step limit"},
    {KEY_SHIFT_F2, "write the expression to a file"},
    {KEY_SHIFT_F3, "redraw in full"},
    {KEY_SHIFT_F4, "no function"},
    {KEY_SHIFT_F5, "pick into pick buffer 0"},
    {KEY_SHIFT_F6, "pick into pick buffer 1"},
    {KEY_SHIFT_F7, "pick into pick buffer 2"},
    {KEY_SHIFT_F8, "end the editing"},
    {KEY_DELETE, "delete the expression at the cursor"},
    {KEY_UNDO, "undo the last change"},
    {KEY_REDO, "redo the change undone last"},
    {KEY_STEPPER, "step view of the reduction at the cursor"},
    {KEY_END, "step view: the result"},
};

// The keys that are plain characters.
constexpr struct {
    const char *key;
    const char *does;
} fixed_keys[] = {
    {"letters etc.", "start typing an expression at the cursor"},
    {":", "a function key by number (F1..F16)"},
    {"Return, ^L", "right: the next expression"},
    {"^H", "left: the expression before"},
    {"^K", "down: the next expression on the level"},
    {"^F", "the next structured subexpression"},
    {"^G", "the goal expression"},
    {"^R", "reduce with redcount steps"},
    {"DEL", "delete the expression at the cursor"},
    {"ESC u", "undo the last change"},
    {"ESC [3~", "delete the expression at the cursor"},
    {"^C", "clear the screen, end the editing"},
    {"^Z", "end the editing"},
};

const char *does(int code)
{
    for (const KeyUse &use : key_uses)
        if (use.code == code)
            return use.does;
    return "no function";
}

// A key's bytes as a reader sees them: ESC, ^X for control characters, DEL, \xNN beyond ASCII.
std::string readable(const KeyRow &row)
{
    if (row.len == 0)
        return "(none)";
    std::string text;
    for (int k = 0; k < row.len; ++k) {
        unsigned char b = row.seq[k];
        if (b == ESC) {
            text += "ESC ";
        } else if (b < 32) {
            text += '^';
            text += static_cast<char>(b + 64);
        } else if (b == 127) {
            text += "DEL";
        } else if (b > 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            text += hex;
        } else {
            text += static_cast<char>(b);
        }
    }
    return text;
}

std::string line(const char *name, const std::string &keys, const char *what)
{
    char text[160];
    std::snprintf(text, sizeof text, "%-9s %-12s %s\n", name, keys.c_str(), what);
    return text;
}

}  // namespace

std::string key_list()
{
    std::string text = "Keys and what they do (the key table: deFKEYS changes it):\n";
    for (const KeyRow &row : keytab)
        text += line(row.name, readable(row), does(row.code));
    text += "\nKeys that are characters:\n";
    for (const auto &key : fixed_keys)
        text += line("", key.key, key.does);
    return text;
}

int cmd_showkeys()
{
    if (page_text(key_list()))
        wait_and_redraw();
    else
        clear_and_redraw();
    return 1;
}
