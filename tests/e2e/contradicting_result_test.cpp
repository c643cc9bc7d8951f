// A loaded file whose reduction result the way back cannot read as its marks say: the editor
// shows the message, keeps the result in its plain form and goes on editing.
#include <gtest/gtest.h>

#include "e2e/session_fixture.h"

namespace {

TEST(ContradictingResult, TheEditorReportsItAndGoesOn)
{
    e2e::Options opt;
    // plus(< ?, ? >, ?) with words the editor never writes in its argument places
    opt.files = {{"bad.ed", "000301b9\n00011d21\n00021e68\n00000009\n00000009\n00000079\n1\n2.3\ne\n"}};
    opt.args = "bad.ed";
    e2e::EditorSession ed(opt);
    ed.key("F1");
    ASSERT_TRUE(ed.wait_text("from_red: Error in AP_PRED (00030808,")) << ed.screen();
    ed.key("Enter");
    EXPECT_TRUE(ed.wait([&] { return ed.expression().rfind("ap ", 0) == 0; })) << ed.screen();
    ed.enter("( 5 + 1 )");
    EXPECT_TRUE(ed.reduce_reports("Performed 1 reduction step")) << ed.screen();
    EXPECT_EQ(ed.expression(), "6");
}

} // namespace
