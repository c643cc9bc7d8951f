// The step view: the expression at the cursor as it stands after step k of its reduction, with
// what changed since the step before in standout. Right or a blank goes a step further (a
// count typed first goes that many), Left a step back, End to the result within redcount;
// Return takes the expression shown in place of the original, Escape or the interrupt key
// leave the original. Every step shown is kept, so going back reduces nothing again.
#include "editor/stepper.h"

#include "editor/editstate.h"
#include "editor/params.h"
#include "editor/redcall.h"
#include "syntax/display.h"
#include "syntax/printexpr.h"
#include "terminal/session.h"
#include "terminal/terminal.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int MOST_COUNT = 1000000000;
constexpr const char HINT[] = "Right/blank: step  Left: back  End: result  Return: take  Esc: leave";

struct Shot {
    ExprWords words;
    std::string text;       // its listing in the window's width
};

struct StepView {
    ExprWords original;
    std::map<int, Shot> shots;  // every step shown so far
    int shown = 0;              // the step on the screen
    int last = -1;              // the step of the result, once a reduction ended before its budget
    int count = 0;              // a count typed before Right or Left
    std::string note;           // a message instead of the step number, for one drawing
};
StepView view;

int listing_width() { return std::max(co - 1, MIN_WIDTH + 1); }

Shot shot_at_cursor()
{
    return {words_at_cursor(), pp_text(listing_width(), 0)};
}

// The part of now that differs from before: what lies between their common start and end.
std::pair<size_t, size_t> changed_part(const std::string &before, const std::string &now)
{
    size_t from = 0;
    while (from < before.size() && from < now.size() && before[from] == now[from])
        ++from;
    size_t tail = 0;
    while (tail < before.size() - from && tail < now.size() - from &&
           before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    return {from, now.size() - tail};
}

void draw()
{
    const Shot &now = view.shots.at(view.shown);
    auto before = view.shots.find(view.shown - 1);
    auto [from, to] = before == view.shots.end() ? std::pair<size_t, size_t>{0, 0}
                                                 : changed_part(before->second.text, now.text);
    cursorxy(EXPR_ROW, 0);
    sendcap(Tcap.cd);
    int rows = li - EXPR_ROW;
    // The first row shown: the top, or the row of the change when the listing is longer.
    int change_row = static_cast<int>(std::count(now.text.begin(), now.text.begin() + long(from), '\n'));
    int first = change_row < rows ? 0 : change_row - 1;
    int row = 0;
    bool standout = false;
    for (size_t k = 0; k < now.text.size() && row - first < rows; ++k) {
        if (row >= first) {
            bool in = k >= from && k < to && now.text[k] != '\n';
            if (in != standout) {
                sendcap(in ? Tcap.so : Tcap.se);
                standout = in;
            }
        }
        if (now.text[k] == '\n') {
            if (standout)
                sendcap(Tcap.se);
            standout = false;
            ++row;
            if (row >= first && row - first < rows)
                cursorxy(EXPR_ROW + row - first, 0);
        } else if (row >= first) {
            putch(static_cast<unsigned char>(now.text[k]));
        }
    }
    if (standout)
        sendcap(Tcap.se);
    iclrmsg(INPUT_ROW, TEXT_COL);
    dspstr(INPUT_ROW, TEXT_COL, std::string(HINT).substr(0, size_t(std::max(co - TEXT_COL - 1, 0))).c_str());
    char text[120];
    if (!view.note.empty())
        std::snprintf(text, sizeof text, "%s", view.note.c_str());
    else if (view.count > 0)
        std::snprintf(text, sizeof text, "Step %d, count %d", view.shown, view.count);
    else
        std::snprintf(text, sizeof text, view.shown == view.last ? "Step %d: the result" : "Step %d",
                      view.shown);
    view.note.clear();
    iclrmsg(MSG_ROW, TEXT_COL);
    message(MSG_ROW, TEXT_COL, text);
}

void redraw_view()
{
    initscreen();
    draw();
}

void refuse(const std::string &why)
{
    putch(BELL);
    view.note = why;
}

// Reduces the original with a budget of k steps and keeps what it gives: step k, or the
// result when the reduction ended sooner. False after a failure (its message noted).
bool reduce_to(int k)
{
    put_at_cursor(view.original);
    int performed = budget_reduce(k);
    if (performed < 0) {
        refuse(msg);
        return false;
    }
    if (performed < k)
        view.last = performed;
    view.shots[performed] = shot_at_cursor();
    view.shown = performed;
    return true;
}

void go_to(int k)
{
    if (view.last >= 0)
        k = std::min(k, view.last);
    k = std::max(k, 0);
    if (k == view.shown) {
        refuse(k == 0 ? "Step 0: no step before" : "The result: no further step");
        return;
    }
    if (view.shots.count(k) != 0)
        view.shown = k;
    else
        reduce_to(k);
}

void go_to_result()
{
    if (view.last >= 0)
        go_to(view.last);
    else if (view.shots.count(def_redcnt) != 0)
        view.shown = def_redcnt;
    else
        reduce_to(def_redcnt);
}

void leave_with(const ExprWords &words)
{
    put_at_cursor(words);
    Changes = 1;
    clrmsg(INPUT_ROW, TEXT_COL);
    initscreen();
    dispfa();
}

int run_view()
{
    for (;;) {
        draw();
        void (*outer)() = on_resize;
        on_resize = redraw_view;
        int k = getkey();
        on_resize = outer;
        if (k >= '0' && k <= '9') {
            view.count = std::min(view.count * 10 + (k - '0'), MOST_COUNT);
            continue;
        }
        int steps = std::max(view.count, 1);
        view.count = 0;
        switch (k) {
        case KEY_RIGHT:
        case ' ': go_to(static_cast<int>(std::min<long>(long(view.shown) + steps, MOST_COUNT))); break;
        case KEY_LEFT: go_to(view.shown - steps); break;
        case KEY_END: go_to_result(); break;
        case KEY_RETURN: {
            int taken = view.shown;
            leave_with(view.shots.at(taken).words);
            char text[64];
            std::snprintf(text, sizeof text, "Step %d taken", taken);
            message(MSG_ROW, TEXT_COL, text);
            return 1;
        }
        case KEY_INTERRUPT_CODE:
        case KEYCODE_ESCAPE:
            leave_with(view.original);
            clrmsg(MSG_ROW, TEXT_COL);
            return 0;
        default: refuse("Right, Left, End, Return or Escape"); break;
        }
    }
}

}  // namespace

int stepper()
{
    if (!reducible_at_cursor()) {
        putch(BELL);
        message(MSG_ROW, TEXT_COL, "No reducible Expression !");
        return -1;
    }
    view = StepView{};
    view.original = words_at_cursor();
    view.shots[0] = shot_at_cursor();
    int answer = run_view();
    view = StepView{};
    return answer;
}
