// The undo and redo lists: each change is the editing state before it and after it, each
// state the words of the stacks that split the expression at the cursor with their screen
// positions. The lists together hold at most HISTORY_WORDS words; the oldest changes go first.
#include "editor/history.h"

#include "syntax/display.h"
#include "syntax/stacks.h"
#include "terminal/session.h"
#include "terminal/terminal.h"

#include <deque>
#include <vector>

namespace {

constexpr size_t HISTORY_WORDS = size_t(1) << 24;  // 64 MB of words before the oldest go

// The words of one stack, its top first.
using Words = std::vector<edword>;

struct EditState {
    Words e, a, m, m1, eadr, aadr;
    size_t words() const { return e.size() + a.size() + m.size() + m1.size() + eadr.size() + aadr.size(); }
};

struct Change {
    EditState before, after;
};

std::deque<Change> undo_list;           // the last change at the back
std::deque<Change> redo_list;           // the change undone last at the back
size_t kept_words = 0;
EditState pending;                      // the state history_begin took
bool pending_taken = false;
unsigned restores = 0;                  // undo and redo so far; history_end skips their work
unsigned restores_at_begin = 0;

Words words_of(const edstack *st)
{
    edstack copy{};
    asgnst(&copy, st);
    Words words;
    for (edword w; (w = popnf(&copy)) != 0;)
        words.push_back(w);
    return words;
}

void refill(edstack *st, const Words &words)
{
    clearstack(st);
    for (auto w = words.rbegin(); w != words.rend(); ++w)
        push(st, *w);
}

EditState current()
{
    return {words_of(&E), words_of(&A), words_of(&M), words_of(&M1), words_of(&EADR), words_of(&AADR)};
}

void restore(const EditState &s)
{
    refill(&E, s.e);
    refill(&A, s.a);
    refill(&M, s.m);
    refill(&M1, s.m1);
    refill(&EADR, s.eadr);
    refill(&AADR, s.aadr);
}

// The whole expression of a state without its display marks, wherever its cursor stood.
Words whole(const EditState &s)
{
    EditState now = current();
    restore(s);
    closeall();
    Words words = words_of(&E);
    restore(now);
    for (edword &w : words)
        w &= ~DISPLAY_MARKS;
    return words;
}

void drop_redo()
{
    for (const Change &c : redo_list)
        kept_words -= c.before.words() + c.after.words();
    redo_list.clear();
}

void keep(Change change)
{
    kept_words += change.before.words() + change.after.words();
    undo_list.push_back(std::move(change));
    while (kept_words > HISTORY_WORDS && undo_list.size() > 1) {
        kept_words -= undo_list.front().before.words() + undo_list.front().after.words();
        undo_list.pop_front();
    }
}

void show_state(const EditState &s, const char *text)
{
    restore(s);
    ++restores;
    Changes = 1;
    dispfa();
    message(MSG_ROW, TEXT_COL, text);
}

int nothing(const char *text)
{
    putch(BELL);
    message(MSG_ROW, TEXT_COL, text);
    return -1;
}

// The last change of `from` shown as it was before it (undo) or after it (redo), and moved to `to`.
int shift_change(std::deque<Change> &from, std::deque<Change> &to, bool undo)
{
    if (from.empty())
        return nothing(undo ? "Nothing to undo" : "Nothing to redo");
    Change change = std::move(from.back());
    from.pop_back();
    show_state(undo ? change.before : change.after, undo ? "Undone" : "Redone");
    to.push_back(std::move(change));
    return 1;
}

}  // namespace

void history_begin()
{
    pending = current();
    pending_taken = true;
    restores_at_begin = restores;
}

void history_end()
{
    if (!pending_taken)
        return;
    pending_taken = false;
    if (restores != restores_at_begin)
        return;
    EditState after = current();
    if (after.e == pending.e && after.a == pending.a && after.m == pending.m && after.m1 == pending.m1)
        return;
    if (whole(after) == whole(pending))
        return;
    drop_redo();
    keep({std::move(pending), std::move(after)});
}

int undo_change()
{
    return shift_change(undo_list, redo_list, true);
}

int redo_change()
{
    return shift_change(redo_list, undo_list, false);
}
