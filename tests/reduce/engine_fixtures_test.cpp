// The engine against its recorded answers: every program of tests/reduce/fixtures reduced at
// every recorded budget gives the same steps, result words, continuation and message as the
// engine that recorded it (tests/transl/engine_fixture_writer_test.cpp writes them).
#include <algorithm>
#include <filesystem>
#include "engine_fixture.h"

namespace {

// Replays stored programs through the engine and compares the outcome line by line. read_fixture
// splits one file into input words and answer lines, and all_fixtures gathers the files in name
// order. One test looks only at the stored lines, so it never runs the engine; the other hands
// each program's words to engfix::record and compares what it returns.
struct Fixture {
    std::string name;
    std::vector<uint32_t> words;
    std::vector<std::string> lines;  // the recorded lines after the input words
};

Fixture read_fixture(const std::filesystem::path &file)
{
    Fixture f{file.stem().string(), {}, {}};
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("words ", 0) == 0) {
            std::vector<uint32_t> counted = engfix::read_hex_words(line.substr(6));
            // The first word read is dropped, so the program handed to engfix::record starts at
            // the second.
            f.words.assign(counted.begin() + 1, counted.end());
        } else if (!line.empty() && line[0] != '#') {
            f.lines.push_back(line);
        }
    }
    return f;
}

std::vector<Fixture> all_fixtures()
{
    std::vector<Fixture> all;
    for (const auto &entry : std::filesystem::directory_iterator(engfix::fixture_dir()))
        if (entry.path().extension() == ".fix")
            all.push_back(read_fixture(entry.path()));
    std::ranges::sort(all, {}, &Fixture::name);
    return all;
}

TEST(EngineFixtures, ThereAreEnoughProgramsOfEveryKind)
{
    std::vector<Fixture> all = all_fixtures();
    EXPECT_GE(all.size(), 30u);
    auto has = [&](const char *what) {
        return std::ranges::any_of(all, [&](const Fixture &f) {
            return std::ranges::any_of(f.lines, [&](const std::string &l) { return l.find(what) != std::string::npos; });
        });
    };
    EXPECT_TRUE(has("interrupted 1")) << "no interrupted reduction";
    EXPECT_TRUE(has("illegal word")) << "no refused reduction";
}

TEST(EngineFixtures, EveryBudgetGivesTheRecordedAnswer)
{
    for (const Fixture &f : all_fixtures()) {
        SCOPED_TRACE(f.name);
        std::vector<std::string> now = engfix::record(f.words);
        // The fresh record has one line in front that f.lines lacks, so stored line k pairs with
        // now[k + 1]. A different length ends the whole test, later fixtures included, which keeps
        // both indexes in range.
        ASSERT_EQ(now.size() - 1, f.lines.size());
        int mismatches = 0;
        for (size_t k = 0; k < f.lines.size() && mismatches < 3; ++k) {
            EXPECT_EQ(now[k + 1], f.lines[k]);
            mismatches += now[k + 1] != f.lines[k];
        }
    }
}

} // namespace
