// The pick, put and delete keys on the built velmor in a real terminal (tmux, TERM=xterm):
// what the screen shows after each key and where the cursor stands.
#include <gtest/gtest.h>

#include <string>

#include "e2e/session_fixture.h"
#include "terminal/terminal.h"

namespace {

using e2e::Velmor;

TEST(PickPutKeys, DeleteThenF5BringsItBack)
{
    Velmor s;
    s.type("f [a, b]");
    s.keys({"Enter"});
    EXPECT_TRUE(s.shows(EXPR_ROW, "F [ A , B ]")) << s.screen();
    s.keys({"Right", "BSpace"});
    EXPECT_TRUE(s.shows(EXPR_ROW, "F [ B ]")) << s.screen();
    EXPECT_EQ(s.cursor(), "4 3") << "the cursor on the next argument";
    s.keys({"F5"});
    EXPECT_TRUE(s.shows(EXPR_ROW, "F [ A ]")) << s.screen();
    s.keys({"F5"});
    EXPECT_TRUE(s.shows(EXPR_ROW, "F [ B ]")) << "F5 again undoes the put";
    s.keys({"BSpace"});
    EXPECT_TRUE(s.shows(EXPR_ROW, "F [   ]")) << s.screen();
}

TEST(PickPutKeys, PickIntoS1ByNumberAndTypeConflict)
{
    Velmor s;
    s.type("sub x in 5");
    s.keys({"Enter"});
    EXPECT_TRUE(s.shows(EXPR_ROW + 1, "in 5")) << s.screen();
    s.keys({"Right", "Right"});
    EXPECT_TRUE(eventually([&] { return s.cursor() == "3 4"; })) << s.screen();
    s.type(":");   // SHIFT-F6 typed by number
    s.keys({"BSpace"});
    s.type("F14");
    s.keys({"Enter"});
    EXPECT_TRUE(s.shows(MSG_ROW, "Picked up CE")) << s.screen();
    s.keys({"Left"});    // dismissed, and taken as the next key
    EXPECT_TRUE(eventually([&] { return s.cursor() == "6 3"; })) << s.screen();
    s.keys({"F6"});      // the number where a variable must stand
    EXPECT_TRUE(s.shows(MSG_ROW, "Type conflict, cmd ignored !")) << s.screen();
    s.keys({"Left"});
    EXPECT_TRUE(s.shows(EXPR_ROW, "sub [ X ]")) << "nothing changed";
}

} // namespace
