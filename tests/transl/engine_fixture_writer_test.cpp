// Writes the engine fixtures of tests/reduce/fixtures from the programs listed there: each
// program typed, translated and reduced at every recorded budget by the engine as it is. Run
// only on purpose, when the engine's answers are meant to change:
//   test_transl --gtest_also_run_disabled_tests --gtest_filter='*WriteEngineFixtures*'
#include <fstream>
#include "reduce/engine_fixture.h"
#include "transl/transl_fixture.h"

namespace {

class EngineFixtures : public trfix::Transl {};

TEST_F(EngineFixtures, DISABLED_WriteEngineFixtures)
{
    std::ifstream programs(engfix::fixture_dir() + "programs.txt");
    ASSERT_TRUE(programs);
    for (std::string line; std::getline(programs, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::string name = line.substr(0, line.find('|'));
        std::string text = line.substr(line.find('|') + 1);
        SCOPED_TRACE(name);
        std::vector<uint32_t> words;
        if (text[0] == '=') {
            words = engfix::read_hex_words(text.substr(1));
        } else {
            ASSERT_EQ(translate(text.c_str()), TR_OK) << text;
            std::vector<edword> sent = trfix::words_of(&R);
            words.assign(sent.begin(), sent.end());
        }
        std::ofstream out(engfix::fixture_dir() + name + ".fix");
        out << "# " << text << "\n";
        for (const std::string &recorded : engfix::record(words))
            out << recorded << "\n";
    }
}

} // namespace
