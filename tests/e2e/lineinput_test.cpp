// The line editor and the word readers, typed at in a real terminal (the terminal probe in
// tmux, TERM=xterm, 80 columns): window placement, scrolling, overwrite and insert, deletion,
// the refusal of a full buffer, cancelling; and scanword on plain texts.
#include "terminal/terminal.h"
#include "support/tmux.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Edits text in a getline window, sends keys (tmux key names; "=text" sends text literally,
// HOME the home key of xterm's entry, which tmux's Home is not) and answers the result line.
struct Edit {
    // size counts the terminating NUL, so size 6 holds five characters. pos is the 0-based start
    // column and may lie beyond the text. w is the distance from the first to the last visible
    // column: with w 10 eleven characters show.
    int size, pos, w;
    std::string text;
    std::vector<std::string> keys;
};

// Packs the edit into one command line for the probe's getline mode. The keys are not part of it;
// the caller sends them afterwards, with send() or directly.
Probe start_getline(const Edit &e)
{
    // The text is quoted so that blanks or an empty string still arrive as a single argument.
    return start_probe("lineinput", "xterm",
                       "getline " + std::to_string(e.size) + " " + std::to_string(e.pos) + " " +
                           std::to_string(e.w) + " " + shell_quote(e.text));
}

// Sends the keys strictly in order, since a mode switch such as C-e or F3 changes what the text
// after it does.
void send(const Probe &p, const std::vector<std::string> &keys)
{
    for (const std::string &k : keys) {
        // The leading "=" keeps text apart from key names: "=X" types the letter X, while "Enter"
        // presses a key.
        if (!k.empty() && k[0] == '=')
            send_text(p.pane, k.substr(1));
        else if (k == "HOME")
            send_hex(p.pane, "1b 4f 48");
        else
            send_keys(p.pane, {k});
    }
}

// Waits until the log says "holding", then cuts out the line starting at "result ". Without such a
// line the answer is empty, which matches no expected result, so the comparison in the caller
// fails too.
std::string result_of(const Probe &p)
{
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void.
    EXPECT_TRUE(eventually([&] { return file_contains(p.log, "holding"); })) << read_file(p.log);
    std::string log = read_file(p.log);
    size_t at = log.find("result ");
    return at == std::string::npos ? "" : log.substr(at, log.find('\n', at) - at);
}

// The probe stays up after reporting its result, so tests can still look at the screen. "q" lets
// it go, and its exit status is awaited before the pane is stopped.
void finish(const Probe &p)
{
    send_keys(p.pane, {"q"});
    EXPECT_TRUE(eventually([&] { return !probe_status(p).empty(); }));
    stop_pane(p.pane);
}

// Row 1 of the screen from the input line's text column.
std::string input_line(const Probe &p)
{
    std::string row = screen_row(p.pane, INPUT_ROW);
    // substr throws when it starts past the end, so a row too short to reach the text column reads
    // as empty.
    row = row.size() > TEXT_COL ? row.substr(TEXT_COL) : "";
    // On a row of blanks find_last_not_of answers npos, and npos + 1 wraps to 0, giving the empty
    // string.
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// The last 34 columns of the message row, in three fields: 0-14 the "Out of Buffer!" notice, 15-21
// the insert mark, 22-33 the visible range counted from 1.
std::string status_fields(const Probe &p)
{
    std::string row = screen_row(p.pane, MSG_ROW);
    // Padding to the full 80 columns keeps the field offsets fixed and the substr below within the
    // string, even if the captured row is shorter.
    row.resize(80, ' ');
    return row.substr(80 - 34);
}

const std::string DIGITS = "0123456789abcdefghijklmnopqrstuvwxyzABCD";     // 40 characters

} // namespace

TEST(LineEditor, EditsAndAnswersTheLine)
{
    struct Case { const char *what; Edit edit; std::string result; };
    // lpos is the final cursor column and lmxpos the text length. Moving alone does not lengthen
    // the text: TAB from 8 ends at lpos 16 with length 0. Typing there does: from "ab", three
    // Rights reach column 3, Z lands there and column 2 becomes a blank, length 4. In the F3 case
    // X is inserted (aXbc), then Y overwrites the b (aXYc).
    Case cases[] = {
        {"accept unchanged", {50, 2, 40, "hello", {"Enter"}}, "result 5 lpos 2 lmxpos 5 [hello]"},
        {"overwrite", {50, 1, 40, "abcdef", {"=XY", "Enter"}}, "result 6 lpos 3 lmxpos 6 [aXYdef]"},
        {"type beyond the text pads", {50, 0, 40, "ab", {"Right", "Right", "Right", "=Z", "Enter"}},
         "result 4 lpos 4 lmxpos 4 [ab Z]"},
        {"insert mode", {50, 1, 40, "abc", {"C-e", "=XY", "Enter"}}, "result 5 lpos 3 lmxpos 5 [aXYbc]"},
        {"F3 toggles insert too", {50, 1, 40, "abc", {"F3", "=X", "F3", "=Y", "Enter"}},
         "result 4 lpos 3 lmxpos 4 [aXYc]"},
        {"DEL before the cursor", {50, 3, 40, "abcdef", {"BSpace", "Enter"}}, "result 5 lpos 2 lmxpos 5 [abdef]"},
        {"DEL at column 0 deletes under the cursor", {50, 0, 40, "abc", {"BSpace", "Enter"}},
         "result 2 lpos 0 lmxpos 2 [bc]"},
        {"F4 deletes under the cursor", {50, 2, 40, "abcdef", {"F4", "Enter"}}, "result 5 lpos 2 lmxpos 5 [abdef]"},
        {"ctrl-D cuts the rest", {50, 3, 40, "abcdef", {"C-d", "Enter"}}, "result 3 lpos 3 lmxpos 3 [abc]"},
        {"TAB from 8 goes to 16", {50, 8, 40, "", {"Tab", "Enter"}}, "result 0 lpos 16 lmxpos 0 []"},
        {"ctrl-F from 8 goes to 0", {50, 8, 40, "", {"C-f", "Enter"}}, "result 0 lpos 0 lmxpos 0 []"},
        {"ctrl-F from 9 goes to 8", {50, 9, 40, "", {"C-f", "Enter"}}, "result 0 lpos 8 lmxpos 0 []"},
        {"LEFT at the start does nothing", {50, 0, 40, "ab", {"Left", "=X", "Enter"}},
         "result 2 lpos 1 lmxpos 2 [Xb]"},
        {"HOME goes to the start", {50, 25, 20, DIGITS, {"HOME", "=#", "Enter"}},
         "result 40 lpos 1 lmxpos 40 [#" + DIGITS.substr(1) + "]"},
        {"unknown keys are ignored", {50, 0, 40, "ab", {"C-b", "F1", "Enter"}}, "result 2 lpos 0 lmxpos 2 [ab]"},
        {"interrupt cancels", {50, 0, 40, "abc", {"C-c"}}, "result -1 lpos 0 lmxpos 0 []"},
        {"SHIFT_F8 cancels", {50, 0, 40, "abc", {"C-e", "S-F8"}}, "result -1 lpos 0 lmxpos 0 []"},
    };
    for (const Case &c : cases) {
        // A probe of its own for each case, so that insert mode or leftover text cannot carry over
        // to the next one.
        Probe p = start_getline(c.edit);
        send(p, c.edit.keys);
        EXPECT_EQ(result_of(p), c.result) << c.what;
        finish(p);
    }
}

// Half of 20 is 10, and the largest multiple of 10 not above column 25 is 20, so the window opens
// at character 20 and the status shows 21-41.
TEST(LineEditor, WindowStartsAtAMultipleOfHalfItsWidth)
{
    Probe p = start_getline({100, 25, 20, DIGITS, {}});
    ASSERT_TRUE(eventually([&] { return input_line(p) == DIGITS.substr(20); })) << capture(p.pane);
    EXPECT_EQ(status_fields(p).substr(22), "    21-41   ");
    // Row 1, column 15: the text column 10 plus the cursor's distance 25 - 20 from the window's
    // start.
    EXPECT_EQ(cursor_position(p.pane), "1 15");
    send_keys(p.pane, {"Enter"});
    EXPECT_EQ(result_of(p), "result 40 lpos 25 lmxpos 40 [" + DIGITS + "]");
    finish(p);
}

// A window asked wider than the rest of the screen line ends at the screen's edge instead of
// running into the ruler below.
TEST(LineEditor, WindowStopsAtTheScreenEdge)
{
    std::string text = DIGITS + DIGITS + DIGITS;        // 120 characters
    Probe p = start_getline({300, 0, 200, text, {}});
    // The text starts at column 10 of 80, which leaves room for 70 of the 120 characters.
    ASSERT_TRUE(eventually([&] { return input_line(p) == text.substr(0, 70); })) << capture(p.pane);
    EXPECT_EQ(screen_row(p.pane, RULER_ROW).substr(0, 10), "---------+");
    EXPECT_EQ(status_fields(p).substr(22), "     1-70   ");
    send_keys(p.pane, {"Enter"});
    // Only the display is clipped; all 120 characters come back.
    EXPECT_EQ(result_of(p), "result 120 lpos 0 lmxpos 120 [" + text + "]");
    finish(p);
}

TEST(LineEditor, ScrollsByHalfWindows)
{
    Probe p = start_getline({100, 0, 10, "", {}});
    send_text(p.pane, "abcdefghijkl");          // the eleventh character scrolls by 5
    ASSERT_TRUE(eventually([&] { return input_line(p) == "fghijkl"; })) << capture(p.pane);
    EXPECT_EQ(status_fields(p).substr(22), "     6-16   ");
    // Eight steps left from column 12 reach column 4, before the window's start at 5, so it
    // scrolls back to 0. The l at column 11 is then out of view.
    send_keys(p.pane, {"Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left"});
    ASSERT_TRUE(eventually([&] { return input_line(p) == "abcdefghijk"; })) << capture(p.pane);
    send_text(p.pane, "X");                     // position 4
    send_keys(p.pane, {"Down"});
    ASSERT_TRUE(eventually([&] { return input_line(p) == "fghijkl"; })) << capture(p.pane);
    send_keys(p.pane, {"Up"});
    ASSERT_TRUE(eventually([&] { return input_line(p) == "abcdXfghijk"; })) << capture(p.pane);
    send_keys(p.pane, {"Enter"});
    // X overwrote the e and left the cursor at 5; Down and Up cancel out, so lpos is 5 again.
    EXPECT_EQ(result_of(p), "result 12 lpos 5 lmxpos 12 [abcdXfghijkl]");
    finish(p);
}

// The screen shows the text as it is after inserting and deleting, also on terminals that
// have no insert-character capability (xterm).
TEST(LineEditor, ScreenFollowsInsertAndDelete)
{
    Probe p = start_getline({50, 2, 40, "abcdef", {}});
    send_keys(p.pane, {"C-e"});
    ASSERT_TRUE(eventually([&] { return status_fields(p).substr(15, 7) == " Insert"; })) << capture(p.pane);
    EXPECT_EQ(status_fields(p).substr(22), "     1-41   ");
    send_text(p.pane, "XY");
    ASSERT_TRUE(eventually([&] { return input_line(p) == "abXYcdef"; })) << capture(p.pane);
    // With the cursor at 4, BSpace removes the Y before it and F4 the c under it.
    send_keys(p.pane, {"BSpace", "F4"});
    ASSERT_TRUE(eventually([&] { return input_line(p) == "abXdef"; })) << capture(p.pane);
    send_keys(p.pane, {"C-e"});
    ASSERT_TRUE(eventually([&] { return status_fields(p).substr(15, 7) == "       "; })) << capture(p.pane);
    EXPECT_EQ(status_fields(p).substr(22), "     1-41   ");
    send_keys(p.pane, {"C-e", "Enter"});        // accepting in insert mode removes the mark
    EXPECT_EQ(result_of(p), "result 6 lpos 3 lmxpos 6 [abXdef]");
    EXPECT_EQ(status_fields(p), std::string(34, ' '));
    finish(p);
}

TEST(LineEditor, AFullBufferRefusesMoreText)
{
    // size 6: five characters and the NUL
    Probe p = start_getline({6, 4, 40, "abcd", {}});
    // "e" takes the fifth and last place; "f" is the one refused.
    send_text(p.pane, "e");
    send_text(p.pane, "f");
    ASSERT_TRUE(eventually([&] { return status_fields(p).substr(0, 15) == " Out of Buffer!"; }))
        << capture(p.pane);
    EXPECT_EQ(status_fields(p).substr(22), "     1-41   ");
    send(p, {"HOME", "C-e"});                   // the next key removes the notice
    ASSERT_TRUE(eventually([&] { return status_fields(p).substr(0, 15) == std::string(15, ' '); }));
    send_text(p.pane, "x");                     // inserting into a full buffer is refused too
    ASSERT_TRUE(eventually([&] { return status_fields(p).substr(0, 15) == " Out of Buffer!"; }));
    EXPECT_EQ(status_fields(p).substr(15, 7), " Insert");
    // A line that lost a character is not taken until it is emptied.
    send_keys(p.pane, {"Enter"});
    ASSERT_TRUE(eventually([&] { return status_fields(p).substr(0, 15) == std::string(15, ' '); }));
    // The cleared notice shows that Enter was handled, so a missing "holding" now means the line
    // was refused rather than the key still being on its way.
    EXPECT_FALSE(file_contains(p.log, "holding")) << read_file(p.log);
    // The cursor still stands at column 0, since the refused x did not move it; that is why ctrl-D
    // empties the whole line here.
    send(p, {"C-d", "=ab", "Enter"});
    EXPECT_EQ(result_of(p), "result 2 lpos 2 lmxpos 2 [ab]");
    finish(p);
}

// The three answers are 0 for a blank line, 1 with the first word, and -1 after a cancel; only 1
// comes with a word.
TEST(LineEditor, ReadwordAnswersTheFirstWord)
{
    struct Case { const char *typed; const char *key; const char *answer; };
    Case cases[] = {
        {"   ", "Enter", "readword 0 null"},
        {"  hello world", "Enter", "readword 1 [hello]"},
        {"abc", "C-c", "readword -1 null"},
    };
    for (const Case &c : cases) {
        Probe p = start_probe("lineinput", "xterm", "readword");
        send_text(p.pane, c.typed);
        send_keys(p.pane, {c.key});
        ASSERT_TRUE(eventually([&] { return file_contains(p.log, "holding"); })) << c.typed;
        // The added newline makes the answer match to the end of its log line, so extra text after
        // it would fail.
        EXPECT_TRUE(file_contains(p.log, std::string(c.answer) + "\n")) << read_file(p.log);
        EXPECT_EQ(input_line(p), "") << "the input line is cleared";
        finish(p);
    }
}

// max limits the characters copied, without the NUL, hence out[65] for 64. "abc def" and "abcdef"
// with max 3 give the same word, count and rest, so the caller cannot tell a cut word from a
// complete one by these.
TEST(Scanword, CopiesOneWordAndSkipsTheBlanksAfterIt)
{
    struct Case { const char *text; int max; const char *word; const char *rest; };
    Case cases[] = {
        {"save  x", 64, "save", "x"},
        {"save", 64, "save", ""},
        {"  ab\tcd", 64, "ab", "cd"},
        {"a\n  b", 64, "a", "b"},
        {"abc def", 3, "abc", "def"},
        {"abcdef", 3, "abc", "def"},            // too long: the rest of the word stays
        {"   ", 64, "", ""},
        {"", 64, "", ""},
    };
    for (const Case &c : cases) {
        const char *p = c.text;
        char out[65];
        int n = scanword(&p, out, c.max);
        EXPECT_STREQ(out, c.word) << c.text;
        EXPECT_EQ(n, int(std::strlen(c.word))) << c.text;
        EXPECT_STREQ(p, c.rest) << c.text;
    }
    char text[] = "load file";
    // A char ** does not convert to const char ** in C++, so this checks that scanword also takes
    // a pointer into writable text. It moves past the four letters and the blank, to text + 5.
    char *p = text;
    char out[8];
    EXPECT_EQ(scanword(&p, out, 7), 4);
    EXPECT_EQ(p, text + 5);
}
