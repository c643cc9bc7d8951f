// Lists, strings, vectors and matrices as their user sees them: typed in the editor, reduced with
// F1, and the result laid out in place of the expression.
#include <gtest/gtest.h>

#include <string>

#include "session_fixture.h"

namespace {

struct Editor : e2e::EditorSession {
    using EditorSession::EditorSession;

    // Types text, reduces it and answers what is shown in its place.
    std::string reduced(const std::string &text)
    {
        enter(text);
        key("F1");
        EXPECT_TRUE(wait([&] { return row(0).find("Performed") != std::string::npos; })) << screen();
        key("F3");
        EXPECT_TRUE(wait_row(0, "Message :")) << screen();
        return expression();
    }
};

class Structures : public testing::TestWithParam<const char *> {};

TEST_P(Structures, TypedReducedAndLaidOut)
{
    e2e::Options opt;
    opt.term = GetParam();
    Editor ed(opt);
    struct Case {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"( 2 + vect< 1, 2, 3 > )", "vect< 3 , 4 , 5 >"},
        {"lcut(1, < 1, 2, 3 >)", "< 2 , 3 >"},
        {"reverse('abc`)", "'cba`"},
        {"transpose(mat < 1, 2 >, < 3, 4 >.)", "mat|< 1 , 3 >,|< 2 , 4 >."},
        {"transpose(bvect< true, false >)", "btvect< true,|        false >"},
        {"mrotate(1, 0, smat < 'a`, 'b` >, < 'c`, 'd` >.)", "smat|< 'c` , 'd` >,|< 'a` , 'b` >."},
        {"( tvect< 1.5, 2 > * 2 )", "tvect< 3,|       4 >"},
        {"let V = vect< 1, 2, 3 > in ( V + vrotate(1, V) )", "vect< 3 , 5 , 4 >"},
        {"ap sub [ L ] in lunite(L, reverse(L)) to [ < 1, 2 > ]", "< 1 , 2 , 2 , 1 >"},
        {"vunite(svect< 'a` >, svect< 'b` >)", "svect< 'a` , 'b` >"},
        {"mselect(1, 1, mmat < mat < 1 >., mat < 2 >. >.)", "mat|< 1 >."},
        {"class(sub [ X ] in X)", "function"},
        {"not(bmat < true, false >.)", "bmat|< false , true >."},
        {"transpose(svect< 'a`, 'b` >)", "stvect< 'a`,|        'b` >"},
        {"vcut(4, vect< 1, 2, 3 >)", "vcut( 4 , vect< 1 , 2 , 3 > )"},  // stays unreduced
    };
    for (const Case &c : cases)
        EXPECT_EQ(ed.reduced(c.typed), c.shown) << c.typed << "\n" << ed.screen();
}

INSTANTIATE_TEST_SUITE_P(Terminals, Structures, testing::Values("xterm", "screen"));

}  // namespace
