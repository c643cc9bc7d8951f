// Strings and lists under the comparison handlers, through reduce: character-by-character
// equality that ignores the edit field, the lexicographic order with nested strings, max and
// min of strings, and the list cases that equality decides or leaves unreduced.
#include <gtest/gtest.h>
#include "prim_text.h"

using primtext::app;

namespace {

// A string text of plain characters; '(' .. ')' nests a string.
std::string str(const std::string &s)
{
    std::vector<std::string> parts;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(') {
            size_t close = s.find(')', i);
            parts.push_back(str(s.substr(i + 1, close - i - 1)));
            i = close;
        } else {
            parts.push_back(primtext::hex((uint32_t(uint8_t(s[i])) << 16) | 0x14));
        }
    }
    if (parts.empty())
        return "nilstring";
    std::string out = "str" + std::to_string(parts.size());
    for (const std::string &p : parts)
        out += " " + p;
    return out;
}

// Results are compared as the unit writes them back (strings as letters).
void check_cases(const std::vector<PrimCase> &cases) { check_prim_cases(cases, {.result_as_sent = true}); }

} // namespace

TEST(StringComparison, EqualityCharacterByCharacter)
{
    // The same character with an edit field (bits 15-8) set.
    const std::string marked_b = "str2 #00410014 #00420714";
    check_cases({
        {app("$eq", str("AB"), str("AB")), "true"},
        {app("$eq", str("AB"), str("AC")), "false"},
        {app("$eq", str("AB"), str("ABC")), "false"},
        {app("$eq", str("AB"), marked_b), "true"},
        {app("$ne", str("AB"), marked_b), "false"},
        {app("$eq", str("A(B)"), str("A(B)")), "true"},
        {app("$eq", str("A(B)"), str("AB")), "false"},   // a constant never equals a nested string
        {app("$eq", str("AB"), "nilstring"), "false"},
        {app("$eq", "nilstring", "nilstring"), "true"},
        {app("$eq", str("A"), "list1 a"), "false"},      // list types differ
    });
}

TEST(StringComparison, LexicographicOrder)
{
    check_cases({
        {app("$lt", str("AB"), str("AC")), "true"},
        {app("$lt", str("AC"), str("AB")), "false"},
        {app("$lt", str("AB"), str("ABC")), "true"},     // the shorter is the smaller
        {app("$lt", str("AB"), str("AB")), "false"},
        {app("$le", str("AB"), str("AB")), "true"},
        {app("$le", str("ABC"), str("AB")), "false"},
        {app("$gt", str("B"), str("AZ")), "true"},
        {app("$ge", str("AB"), str("AB")), "true"},
        {app("$ge", str("AA"), str("AB")), "false"},
        {app("$lt", str("AZ"), str("A(A)")), "true"},    // a constant before a nested string
        {app("$lt", str("(A)"), str("(B)")), "true"},
        {app("$lt", str("(A)B"), str("(A)C")), "true"},  // equal nested strings go on
        {app("$lt", "nilstring", str("A")), "true"},
        {app("$max", str("AB"), str("AC")), str("AC")},
        {app("$min", str("AB"), str("AC")), str("AB")},
        {app("$max", str("B"), str("AZ")), str("B")},
        {app("$lt", str("A"), "list1 a"), ""},           // a string orders only with a string
        {app("$lt", "list1 a", "list1 b"), ""},
        {app("$lt", str("A"), "1"), ""},
    });
}

TEST(ListEquality, DecidedOnlyWhereNoElementNeedsComparing)
{
    check_cases({
        {app("$eq", "list2 a b", "list2 a b"), ""},      // two non-empty lists stay unreduced
        {app("$eq", "list2 a b", "list1 c"), ""},
        {app("$eq", "nil", "nil"), "true"},
        {app("$eq", "nil", "list1 a"), "false"},
        {app("$eq", "list1 a", "nil"), "false"},
        {app("$eq", "1", "list1 a"), "false"},           // a number and a list
        {app("$ne", "1", "list1 a"), "true"},
        {app("$eq", "a", "a"), ""},                      // free variables are no values
        {app("$eq", "true", "1"), "false"},              // a constant and a descriptor
        {app("$eq", "true", "false"), "false"},
    });
}
