// sin, cos, tan, ln and exp through reduce. Digit results are checked against bc -l, computed
// far beyond the places compared: a result written to div_precision places (cut) lies less than
// one unit of its last place from the exact value (of its last significant place kept, for a
// result of one and above), so it agrees with bc's cut value or is one unit below or above it.
// Scalars go through the C library; the messages of the digit functions are exact.
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>
#include "../digits/bc_oracle.h"
#include "prim_text.h"

using primtext::app;

namespace {

std::string asm_number(const std::string &s) { return s[0] == '-' ? "~" + s.substr(1) : s; }

std::string bc_text(std::string s)
{
    if (!s.empty() && s[0] == '~')
        s[0] = '-';
    return bc_normal(s);
}

const std::string TEN_TO_50 = "100000000000000000000000000000000000000000000000000";

struct Call {
    const char *function;   // the primitive
    const char *bc;         // its bc expression, %x standing for the argument
    std::vector<std::string> arguments;
};

// Signs, arguments beyond 2 pi and near pi/2, each branch of ln's argument reduction (0.5
// doubles, 4 halves, 1.2 goes straight to the series), exp of negative and large arguments.
const Call CALLS[] = {
    {"$sin", "s(%x)", {"0.5", "1", "-1", "4", "7", "-20.5", "1.5707963", "0.001", TEN_TO_50}},
    {"$cos", "c(%x)", {"1", "-2", "7", "3.14159", TEN_TO_50}},
    {"$tan", "s(%x)/c(%x)", {"1", "-0.5", "1.5", "100"}},
    {"$ln", "l(%x)", {"0.5", "4", "1.2", "0.1", "1000", "0.000123", "2", "1.0001", "0.9"}},
    {"$exp", "e(%x)", {"-1", "1", "0.5", "10", "-10", "100", "0.000001", "2.5"}},
};

std::string fill(std::string pattern, const std::string &x)
{
    for (size_t at; (at = pattern.find("%x")) != std::string::npos;)
        pattern.replace(at, 2, "(" + x + ")");
    return pattern;
}

struct Precision {
    int32_t decimals;
    int32_t base;
};

// Checks every call at one precision and base: each result lies less than one unit of its last
// place from bc's value.
void check_against_bc(Precision p)
{
    PrimUnit unit(0, p.decimals, p.decimals);
    unit.parms.base = p.base;
    unit.command(16);
    std::string script;
    std::vector<std::string> exprs;
    for (const Call &c : CALLS)
        for (const std::string &x : c.arguments) {
            // A decimal fraction has no exact value in base 65535.
            if (p.base % 10 != 0 && x.find('.') != std::string::npos)
                continue;
            exprs.push_back(app(c.function, asm_number(x)));
            Answer r = unit.reduce_text(exprs.back());
            EXPECT_EQ(r.errorflag, 0) << exprs.back() << ": " << r.errmes;
            EXPECT_EQ(r.steps, 1) << exprs.back();
            // The difference from bc's value in units of the last place, or of the last
            // significant place kept for a result of one and above (exp and tan keep
            // _prec10 + 2 significant places, as a result below one keeps decimals).
            script += "scale = " + std::to_string(p.decimals + 80) + "; v = " + fill(c.bc, x) +
                      "; m = 1; if (v > 1) m = v; if (v < -1) m = -v; d = (" + bc_text(r.text) +
                      " - v) / m * 10^" + std::to_string(p.decimals) + "; scale = 3; d / 1\n";
        }
    const std::vector<std::string> lines = bc_run(script, true);
    EXPECT_EQ(lines.size(), exprs.size());
    for (size_t i = 0; i < exprs.size() && i < lines.size(); ++i) {
        const double units = std::stod(lines[i]);
        EXPECT_LT(std::fabs(units), 1.0) << exprs[i] << " at " << p.decimals << " decimals, base "
                                         << p.base << ": " << lines[i] << " units from bc's value";
    }
    EXPECT_EQ(heap_check(), "");
}

} // namespace

TEST(DigitTranscendental, AgreesWithBcToTheLastPlace)
{
    if (!bc_available())
        GTEST_SKIP() << "bc is not installed";
    // 100 decimals take pi and ln 2 from their texts, 101 and 150 from their series.
    for (Precision p : {Precision{5, 10000}, {20, 10000}, {100, 10000}, {101, 10000},
                        {150, 10000}, {20, 10}, {20, 65535}})
        check_against_bc(p);
}
