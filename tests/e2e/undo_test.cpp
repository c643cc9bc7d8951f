// Undo and redo on the built velmor in tmux: every kind of change (typed text, the Delete
// key, a put, replace, a reduction, a file loaded) is undone with the expression and the
// cursor as they were before it, by ctrl-_, Alt-U and F8 undo, and redone by Alt-E and F8 redo;
// a new change ends what can be redone.
#include <gtest/gtest.h>

#include "e2e/session_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

struct Editing : e2e::EditorSession {
    using e2e::EditorSession::EditorSession;

    // A message, dismissed (F3 only redraws).
    void dismiss() const
    {
        key("F3");
        EXPECT_TRUE(wait_row(0, "Message :")) << screen();
    }
};

struct State {
    std::string expression;
    std::string cursor;
};

TEST(Undo, EveryKindOfChangeGoesBackWithItsCursorAndComesAgain)
{
    Editing ed(e2e::on_sum());
    ed.key("C-_");
    EXPECT_TRUE(ed.wait_row(0, "Message : Nothing to undo")) << ed.screen();
    ed.dismiss();

    std::vector<State> before;
    std::vector<std::string> after;
    auto change = [&](const char *what, const std::function<void()> &act) {
        SCOPED_TRACE(what);
        before.push_back({ed.expression(), ed.cursor()});
        act();
        EXPECT_TRUE(ed.wait([&] { return ed.expression() != before.back().expression; })) << ed.screen();
        if (ed.row(0).size() > 10)
            ed.dismiss();
        ed.bytes(e2e::HOME_KEY);        // the whole expression, wherever the change left the display
        after.push_back(ed.expression());
    };
    change("typed text", [&] { ed.enter("< 1, 2, 3 >"); });
    ed.command("finde 2");
    ASSERT_TRUE(ed.wait_cursor("6 3")) << ed.cursor();
    ed.dismiss();
    change("the Delete key", [&] { ed.bytes("1b 5b 33 7e"); });
    ed.bytes(e2e::HOME_KEY);
    ed.key("S-F6");                     // pick the whole list into buffer 1
    ed.dismiss();
    ed.key("Right");
    change("a put", [&] { ed.key("F6"); });
    ed.bytes(e2e::HOME_KEY);
    change("replace", [&] { ed.command("replace 1;( 1 + 2 );all"); });
    ed.bytes(e2e::HOME_KEY);
    change("a reduction", [&] { ed.key("F1"); });
    change("a file loaded", [&] { ed.command("get sum"); });
    ASSERT_EQ(after.back(), before.front().expression);

    const char *undo_keys[] = {"C-_", "M-u", "F8 undo"};
    for (size_t i = before.size(); i-- > 0;) {
        SCOPED_TRACE("undo of change " + std::to_string(i));
        std::string how = undo_keys[i % 3];
        if (how == "F8 undo")
            ed.command("undo");
        else
            ed.key(how);
        EXPECT_TRUE(ed.wait_expression(before[i].expression)) << ed.screen();
        EXPECT_TRUE(ed.wait_cursor(before[i].cursor)) << ed.cursor();
    }
    ed.key("C-_");
    EXPECT_TRUE(ed.wait_row(0, "Message : Nothing to undo")) << ed.screen();
    ed.dismiss();
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE("redo of change " + std::to_string(i));
        if (i % 2 == 0)
            ed.key("M-e");
        else
            ed.command("redo");
        ed.bytes(e2e::HOME_KEY);
        EXPECT_TRUE(ed.wait_expression(after[i])) << after[i] << "\n" << ed.screen();
    }
    ed.key("M-e");
    EXPECT_TRUE(ed.wait_row(0, "Message : Nothing to redo")) << ed.screen();
    ed.dismiss();

    // Two undos, then a new change: the two can no longer be redone.
    ed.key("C-_");
    ed.key("C-_");
    ASSERT_TRUE(ed.wait_expression(before[4].expression)) << ed.screen();
    ed.enter("7");
    ed.key("M-e");
    EXPECT_TRUE(ed.wait_row(0, "Message : Nothing to redo")) << ed.screen();
    EXPECT_EQ(ed.expression(), "7");
}

}  // namespace
