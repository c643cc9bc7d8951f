// The screen frame and messages: the layout of the message, input and ruler lines in a real
// terminal, a message replacing a longer one at the same place, and batch-mode messages as
// lines on standard output.
#include "terminal/terminal.h"
#include "syntax/display.h"
#include "terminal/session.h"
#include "support/tmux.h"

#include <gtest/gtest.h>

TEST(ScreenFrame, DrawsTheLinesAndPlacesMessages)
{
    Probe p = start_probe("screen", "xterm", "messages");
    ASSERT_TRUE(eventually([&] { return file_contains(p.log, "holding"); }));
    std::string ruler;
    for (int column = 1; column <= 80; ++column)
        ruler += column % 10 == 0 ? '+' : '-';
    std::string row0 = screen_row(p.pane, 0);
    EXPECT_EQ(row0, "Message : short                         two parts");
    EXPECT_EQ(screen_row(p.pane, 1), "Input   :");
    EXPECT_EQ(screen_row(p.pane, 2), ruler);
    EXPECT_EQ(screen_row(p.pane, 6), "left behind^x");
    EXPECT_TRUE(file_contains(p.log, "cursor 5 9\n")) << read_file(p.log);
    EXPECT_EQ(cursor_position(p.pane), "6 13");
    send_keys(p.pane, {"q"});
    EXPECT_TRUE(eventually([&] { return !probe_status(p).empty(); }));
    stop_pane(p.pane);
}

// putcursor takes the position from the top of EADR; setcursor rewrites the word's character.
TEST(ScreenFrame, CursorGoesToTheShownWord)
{
    Probe p = start_probe("screen", "xterm", "cursor 4 20");
    ASSERT_TRUE(eventually([&] { return file_contains(p.log, "holding"); }));
    EXPECT_TRUE(file_contains(p.log, "cursor 4 20\n")) << read_file(p.log);
    EXPECT_EQ(screen_row(p.pane, 4), std::string(20, ' ') + "Z");
    EXPECT_EQ(cursor_position(p.pane), "4 20");
    EXPECT_EQ(screen_row(p.pane, 0), "Message : elsewhere");
    send_keys(p.pane, {"q"});
    EXPECT_TRUE(eventually([&] { return !probe_status(p).empty(); }));
    stop_pane(p.pane);
}

TEST(BatchMessages, AreLinesOnStandardOutput)
{
    batch = 1;
    testing::internal::CaptureStdout();
    initscreen();
    message(0, 10, "no newline");
    message(0, 10, "ends in one\n");
    message(0, 10, "");
    mesg2(5, 5, "two ", "texts");
    mesg2(5, 5, "first\n", "");
    mesg(0, 60, "mesg", 1, 10);
    dspstr2(3, 3, "a", "b\n");
    clrmsg(0, 10);
    clrmsg2(0, 10, 1, 10);
    iclrmsg(0, 10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "no newline\nends in one\n\ntwo texts\nfirst\nmesg\nab\n");
}
