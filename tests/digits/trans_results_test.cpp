// The digits sin, cos, tan, ln and exp give, in three bases and at precisions from the stored
// constants' range to their series, checked against results recorded in trans_results.txt: the
// speed of the series and of the arithmetic under them must not change a single result digit.
// VELMOR_RECORD_TRANS=1 writes the file from the current results instead.
#include <cstdlib>
#include <fstream>
#include <map>
#include "digit_fixture.h"

namespace {

struct Function {
    const char *name;
    uint32_t (*apply)(uint32_t);
    std::vector<const char *> arguments;
};

const Function FUNCTIONS[] = {
    {"sin", digit_sin, {"1.", "-0.5", "2.75", "31.4159", "0.001"}},
    {"cos", digit_cos, {"1.", "-2.5", "100.125"}},
    {"tan", digit_tan, {"1.", "-0.75", "1.5707"}},
    {"ln", digit_ln, {"2.", "0.3", "1.2", "4.", "1000.", "0.0001"}},
    {"exp", digit_exp, {"1.", "-1.", "0.5", "10.", "-3.25", "0.001"}},
};

// The digits of x in its base, most significant first, with its sign and exponent.
std::string base_digits(uint32_t x)
{
    const uint32_t *d = heap_at(dig_data(x));
    std::string s(dig_sign(x) && d[0] ? "-" : "+");
    s += std::to_string(dig_exp(x));
    s += ':';
    for (uint32_t i = dig_n(x); i-- > 0;) {
        s += std::to_string(d[i]);
        if (i > 0)
            s += ',';
    }
    return s;
}

const std::string FILE_PATH = std::string(VELMOR_SOURCE_DIR) + "/tests/digits/trans_results.txt";

} // namespace

TEST_F(DigitTest, TranscendentalResultsKeepEveryRecordedDigit)
{
    struct Setting {
        int32_t base, decimals;
        bool all;   // every function and argument, or only the first argument of each
    };
    const Setting settings[] = {
        {10000, 5, true}, {10000, 40, true}, {10000, 100, true}, {10000, 101, true}, {10000, 300, true},
        {10, 60, true}, {10, 150, true}, {65535, 30, true}, {65535, 220, true}, {10000, 1200, false}, {10000, 2500, false},
    };
    std::map<std::string, std::string> results;
    for (const Setting &s : settings) {
        for (const Function &f : FUNCTIONS) {
            for (const char *argument : f.arguments) {
                start(Format{.div_precision = s.decimals, .base = s.base}, 2000000, 2000);
                const uint32_t x = num(argument);
                const uint32_t r = f.apply(x);
                const std::string key = std::to_string(s.base) + " " + std::to_string(s.decimals) + " " + f.name
                    + " " + argument;
                results[key] = base_digits(r);
                ref_release(r);
                ref_release(x);
                if (!s.all)
                    break;
            }
        }
    }
    if (std::getenv("VELMOR_RECORD_TRANS")) {
        std::ofstream out(FILE_PATH);
        for (const auto &[key, digits] : results)
            out << key << " " << digits << "\n";
        return;
    }
    std::ifstream in(FILE_PATH);
    ASSERT_TRUE(in) << FILE_PATH;
    std::map<std::string, std::string> recorded;
    for (std::string base, decimals, name, argument, digits; in >> base >> decimals >> name >> argument >> digits;)
        recorded[base + " " + decimals + " " + name + " " + argument] = digits;
    ASSERT_EQ(recorded.size(), results.size());
    for (const auto &[key, digits] : results)
        EXPECT_EQ(digits, recorded[key]) << key;
}
