// What the editor's user sees of memory and limits: a reduction whose heap was compacted says so
// once after its step report, and an application refused because its result would pass a
// length field says why on the message line.
#include <gtest/gtest.h>

#include <string>

#include "e2e/session_fixture.h"

namespace {

using Editor = e2e::EditorSession;

TEST(MemoryNotices, CompactionIsMentionedOnceAfterTheSteps)
{
    Editor ed;
    // 60000 characters: the heap compacts (and grows) on the way.
    ed.enter("def B [ N, S ] = if ( N eq 0 ) then ldim(S) else B [ ( N - 1 ), lunite(S, 'ab`) ] "
             "in B [ 30000, '` ]");
    EXPECT_TRUE(ed.reduce_reports("Performed 150004 reduction steps heap compaction initiated.")) << ed.screen();
    EXPECT_EQ(ed.expression(), "60000");
    ed.enter("( 2 + 3 )");
    EXPECT_TRUE(ed.reduce_reports("Performed 1 reduction step")) << ed.screen();
}

TEST(MemoryNotices, AResultBeyondALengthFieldIsRefusedWithItsMessage)
{
    e2e::Options opt;
    opt.files = {{"red.init", "redcount        999999\ndiv_precision   5\nmult_precision  -1\ntruncation      5\n"
                              "heapdes         200\nheapsize        250000\nqstacksize      1000000\n"
                              "mstacksize      1000000\nistacksize      1000000\nformated        0\n"
                              "base            10000\nbeta_count      0\ndebug_info      0\n"
                              "add_par1        0\nadd_par2        0\n"}};
    Editor ed(opt);
    ed.enter("def D [ N, X ] = if ( N eq 0 ) then ldim(X) else D [ ( N - 1 ), lunite(X, X) ] in D [ 16, < 1 > ]");
    EXPECT_TRUE(ed.reduce_reports("Performed 82 reduction steps lunite: result over 65535 elements")) << ed.row(0);
    EXPECT_EQ(ed.expression().rfind("ldim( lunite( < 1 , 1 ,", 0), 0u);
}

} // namespace
