// Numbers through the reduction unit's one entry: a number text sent with `reduce` comes back
// as the text the unit writes for it under the parameter record's base, truncation and format.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "reduce/heapcheck.h"
#include "reduce/reduce.h"
#include "reduce/words.h"

namespace {

// The words of a number text in transfer order (first word first): "-12.5", "3.", "0.0".
std::vector<uint32_t> text_words(const std::string &s)
{
    std::vector<uint32_t> words;
    std::string chars = s;
    if (s != "0.0") {
        words.push_back(con_make(s[0] == '-' ? MINUS : PLUS, 1));
        if (s[0] == '-' || s[0] == '+')
            chars = s.substr(1);
    }
    for (size_t k = 0; k < chars.size(); ++k)
        words.push_back((uint32_t(uint8_t(chars[k])) << 16) | (k + 1 == chars.size() ? 6u : 7u));
    return words;
}

// The text of result words: "+12.5", "-3.", "0.0"; an exponent part follows the mantissa as
// "E+10.".
std::string words_text(const std::vector<uint32_t> &words)
{
    std::string exponent, out;
    for (uint32_t w : words) {
        if (rw_constructor(w) && con_code(w) == EXPONENT)
            out += "E";
        else if (rw_constructor(w))
            out += con_code(w) == MINUS ? "-" : "+";
        else
            out += char(rw_char_code(w));
    }
    if (out.rfind("E", 0) == 0) {
        const size_t point = out.find('.');
        return out.substr(point + 1) + out.substr(0, point + 1);
    }
    return out;
}

// Initialises a unit with the given number format and reduces one number text.
std::string reduce_number(const std::string &text, int32_t base, int32_t truncation, int32_t formated)
{
    heap_test = HeapTestSwitches{};
    heap_test.quiet = true;
    ParmRecord parms;
    parms.base = base;
    parms.truncation = truncation;
    parms.formated = formated;
    std::vector<uint32_t> buffer(size_t(parms.pagesize));
    int32_t counter = 0;
    parms.redcmd = CMD_INIT;
    reduce(buffer.data(), &counter, &parms);
    const std::vector<uint32_t> words = text_words(text);
    std::copy(words.begin(), words.end(), buffer.begin());
    counter = int32_t(words.size());
    parms.redcmd = CMD_REDUCE;
    reduce(buffer.data(), &counter, &parms);
    if (parms.errorflag)
        return parms.errmes;
    return words_text(std::vector<uint32_t>(buffer.begin(), buffer.begin() + counter));
}

} // namespace

TEST(NumberRequest, NumbersComeBackInTheRequestedFormat)
{
    struct Case {
        const char *text;
        int32_t base, truncation, formated;
        const char *result;
    } cases[] = {
        {"12.50", 10000, 5, 0, "+12.5"},
        {"-0.000001", 10000, 5, 0, "-0."},
        {"3.14159265358979", 10000, 3, 0, "+3.141"},
        {"1.5", 10000, 0, 0, "+1."},
        {"1.5", 10, 0, 0, "+1.5"},
        {"-65535.", 65535, 5, 0, "-65535."},
        {"3.", 10000, 5, 1, "+3."},
        {"3000000000.", 10000, 5, 1, "+3.0E+9."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reduce_number(c.text, c.base, c.truncation, c.formated), c.result)
            << c.text << " base " << c.base << " truncation " << c.truncation << " formated " << c.formated;
}
