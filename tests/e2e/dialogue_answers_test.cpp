// What users get wrong at the terminal, on the built velmor in tmux: answers the dialogues do
// not expect. Each case shows what the screen reports and what reached the file.
#include <gtest/gtest.h>

#include <string>

#include "e2e/session_fixture.h"

namespace {

struct Editor : e2e::EditorSession {
    using EditorSession::EditorSession;

    // SHIFT-F2 with answer typed at the prompt; the report on the message line, then a key.
    std::string save(const std::string &answer)
    {
        key("S-F2");
        EXPECT_TRUE(wait_text("Enter output-filename")) << screen();
        type(answer);
        key("Enter");
        EXPECT_TRUE(wait([&] { return row(0).find("Wrote") != std::string::npos ||
                                      row(0).find("Can't") != std::string::npos; }))
            << screen();
        std::string report = row(0);
        key("F3");
        EXPECT_TRUE(wait_row(0, "Message :")) << screen();
        return report;
    }

    // The expression words of a saved file (its trailer of three lines left out).
    std::vector<std::string> words(const std::string &file) const
    {
        std::istringstream in(read_file(dir() + "/" + file));
        std::vector<std::string> all;
        for (std::string w; in >> w;)
            all.push_back(w);
        if (all.size() >= 3)
            all.resize(all.size() - 3);
        return all;
    }
};

TEST(SaveCountAnswer, ACountBelowOneSavesOneElementAndSaysSo)
{
    Editor ed;
    ed.enter("< 1, 2, 3 >");
    ed.key("Right");                    // on the first element
    const struct {
        const char *answer;
        const char *report;
        size_t words;
    } cases[] = {
        {"zero 0", "Message : Wrote 1 subexpression  to zero.ed", 1},
        {"minus -2", "Message : Wrote 1 subexpression  to minus.ed", 1},
        {"huge 2147483648", "Message : Wrote 3 subexpressions to huge.ed", 3},
        {"two 2", "Message : Wrote 2 subexpressions to two.ed", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(ed.save(c.answer), c.report);
        std::string file = std::string(c.answer).substr(0, std::string(c.answer).find(' ')) + ".ed";
        EXPECT_EQ(ed.words(file).size(), c.words);
    }
}

}  // namespace
