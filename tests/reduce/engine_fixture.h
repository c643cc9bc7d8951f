// Recorded reductions: the engine's answers for a program at every step budget, as text lines
// that a fixture file keeps and a later engine must reproduce word for word. A line holds the
// budget, the steps used, the error flag, the result words and the continuation (the partial
// result sent again with an unlimited budget: its steps and words), then the message, if any.
#pragma once
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include "request.h"

namespace engfix {

constexpr int32_t UNLIMITED = 999999;     // the budget of a whole reduction
constexpr int32_t DENSE_UP_TO = 400;      // every budget up to here is recorded
constexpr int32_t SAMPLES_ABOVE = 200;    // and this many evenly spread above it
constexpr int32_t ENDLESS_SAMPLE = 3000;  // the budgets of a reduction that never ends

constexpr size_t WORDS_IN_FULL = 48;      // longer results are kept as their count and hash

inline std::string hex_words(const std::vector<uint32_t> &words)
{
    std::string s = std::to_string(words.size());
    char b[24];
    for (uint32_t w : words) {
        std::snprintf(b, sizeof b, " %08X", w);
        s += b;
    }
    return s;
}

// A result in full, or when long its count and the FNV-1a hash of its words: a difference in
// any word still shows.
inline std::string result_words(const std::vector<uint32_t> &words)
{
    if (words.size() <= WORDS_IN_FULL)
        return hex_words(words);
    uint64_t h = 14695981039346656037ull;
    for (uint32_t w : words)
        for (int byte = 0; byte < 4; ++byte)
            h = (h ^ ((w >> (8 * byte)) & 0xFF)) * 1099511628211ull;
    char b[24];
    std::snprintf(b, sizeof b, " #%016llX", static_cast<unsigned long long>(h));
    return std::to_string(words.size()) + b;
}

inline std::vector<uint32_t> read_hex_words(const std::string &text)
{
    std::istringstream in(text);
    std::vector<uint32_t> words;
    std::string token;
    while (in >> token)
        words.push_back(static_cast<uint32_t>(std::stoul(token, nullptr, 16)));
    return words;
}

inline std::string line_of(int32_t budget, const Answer &a, const Answer *continued)
{
    std::string s = std::to_string(budget) + " " + std::to_string(a.steps) + " " +
                    std::to_string(a.errorflag) + " " + result_words(a.words);
    if (continued)
        s += " | " + std::to_string(continued->steps) + " " + result_words(continued->words);
    if (a.errorflag)
        s += " ! " + a.errmes;
    return s;
}

// The answer at one budget, with its continuation when the budget ran out first (but for an
// endless reduction, whose continuation never ends).
inline std::string replay(Unit &unit, const std::vector<uint32_t> &words, int32_t budget, bool endless)
{
    Answer a = unit.send(words, budget);
    if (a.errorflag != 0 || a.left != 0 || endless)
        return line_of(budget, a, nullptr);
    Answer continued = unit.send(a.words, UNLIMITED);
    return line_of(budget, a, &continued);
}

// The budgets recorded for a reduction of full steps (ENDLESS_SAMPLE when it never ends).
inline std::vector<int32_t> budgets(int32_t full)
{
    std::vector<int32_t> b;
    int32_t dense = std::min(full, DENSE_UP_TO);
    for (int32_t k = 1; k <= dense; ++k)
        b.push_back(k);
    if (full > DENSE_UP_TO)
        for (int32_t k = 1; k <= SAMPLES_ABOVE; ++k)
            b.push_back(DENSE_UP_TO + static_cast<int32_t>(static_cast<int64_t>(full - DENSE_UP_TO) * k / SAMPLES_ABOVE));
    b.push_back(UNLIMITED);
    return b;
}

// An endless reduction interrupted by SIGINT while it runs.
inline std::string interrupted(Unit &unit, const std::vector<uint32_t> &words)
{
    std::thread interrupter([] {
        usleep(50000);
        kill(getpid(), SIGINT);
    });
    Answer a = unit.send(words, 2000000000);
    interrupter.join();
    return "interrupted " + std::to_string(a.errorflag) + " " + result_words(a.words) + " ! " + a.errmes;
}

// Every line of a program's record, its input words first.
inline std::vector<std::string> record(const std::vector<uint32_t> &words)
{
    Unit unit;
    std::vector<std::string> lines{"words " + hex_words(words)};
    Answer whole = unit.send(words, UNLIMITED);
    bool endless = whole.errorflag == 0 && whole.left == 0;
    for (int32_t budget : budgets(endless ? ENDLESS_SAMPLE : std::max(whole.steps, 1)))
        lines.push_back(replay(unit, words, budget, endless));
    if (endless)
        lines.push_back(interrupted(unit, words));
    EXPECT_EQ(heap_check(), "");
    return lines;
}

inline std::string fixture_dir() { return std::string(VELMOR_SOURCE_DIR) + "/tests/reduce/fixtures/"; }

} // namespace engfix
