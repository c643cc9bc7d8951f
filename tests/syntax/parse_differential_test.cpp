// The parser against its recorded readings: every text of parses/expected.txt (the fuzz corpus,
// the examples, texts the terminal tests type, programs of generate.py with seeds 1 and 2, whole
// and damaged, and texts a fuzzing run of typed text found) must give the expression or the
// refusal (message and position) recorded with it. With VELMOR_RECORD_PARSES set, the test
// writes the file anew from its texts instead.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "syntax/edit_fixture.h"

namespace {

using namespace edfix;

const std::string FIXTURE = std::string(VELMOR_SOURCE_DIR) + "/tests/syntax/parses/expected.txt";
constexpr size_t LONGEST_SHOWN = 160;   // longer expressions are kept as length and hash

std::string unescape(const std::string &s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
            out += static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string escape(const std::string &s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string digest(const std::string &s)
{
    if (s.size() <= LONGEST_SHOWN)
        return s;
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ULL;
    char buf[48];
    std::snprintf(buf, sizeof buf, "#%zu:%016llX", s.size(), static_cast<unsigned long long>(h));
    return buf;
}

// What the text gives at the cursor of an empty expression: "= expression" or
// "! position message".
std::string reading(const std::string &text)
{
    emptystacks();
    push(&E, EMPTY_EXPRESSION);
    edstack dst{};
    crstack(&dst, SEGMENT_CELLS);
    lpos = 0;
    lmxpos = static_cast<int>(text.size());
    testing::internal::CaptureStdout();
    int r = ext_input(text.c_str(), static_cast<int>(text.size()) + 1, 1, &dst);
    testing::internal::GetCapturedStdout();
    std::string result = r == 1 ? "= " + digest(text_of_mirrored(&dst))
                                : "! " + std::to_string(lpos) + " " + parser.errtext;
    killstack(&dst);
    emptystacks();
    return result;
}

constexpr int SHARDS = 8;   // the texts are compared in this many tests, which run side by side

class ParseDifferential : public EditStacks, public testing::WithParamInterface<int> {};

TEST_P(ParseDifferential, EveryRecordedTextReadsAsBefore)
{
    std::ifstream in(FIXTURE);
    ASSERT_TRUE(in) << FIXTURE;
    std::vector<std::pair<std::string, std::string>> cases;
    for (std::string line; std::getline(in, line);) {
        size_t tab = line.find('\t');
        cases.emplace_back(unescape(line.substr(0, tab)),
                           tab == std::string::npos ? "" : line.substr(tab + 1));
    }
    ASSERT_GT(cases.size(), 1000u);
    if (std::getenv("VELMOR_RECORD_PARSES")) {
        if (GetParam() != 0)
            return;
        std::ostringstream out;
        for (const auto &[text, expected] : cases)
            out << escape(text) << '\t' << reading(text) << '\n';
        std::ofstream(FIXTURE) << out.str();
        return;
    }
    int wrong = 0;
    for (size_t i = static_cast<size_t>(GetParam()); i < cases.size(); i += SHARDS) {
        const auto &[text, expected] = cases[i];
        std::string got = reading(text);
        if (got != expected && ++wrong <= 20)
            ADD_FAILURE() << "text: " << text << "\nrecorded: " << expected << "\nnow:      " << got;
    }
    EXPECT_EQ(wrong, 0) << "of " << cases.size() / SHARDS << " texts";
}

INSTANTIATE_TEST_SUITE_P(Shards, ParseDifferential, testing::Range(0, SHARDS));

} // namespace
