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
#include <unistd.h>
#include "../digits/bc_oracle.h"
#include "prim_text.h"

using namespace primtext;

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

// Signs, arguments beyond 2 pi and near pi/2 (and near a pole of tan), each branch of ln's argument reduction (0.5
// doubles, 4 halves, 1.2 goes straight to the series), exp of negative and large arguments.
const Call CALLS[] = {
    {"$sin", "s(%x)", {"0.5", "1", "-1", "4", "7", "-20.5", "1.5707963", "0.001", TEN_TO_50}},
    {"$cos", "c(%x)", {"1", "-2", "7", "3.14159", TEN_TO_50}},
    {"$tan", "s(%x)/c(%x)", {"1", "-0.5", "1.5", "100", "1.5707963", "-4.71238898"}},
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
            // red.req.prec10 + 2 significant places, as a result below one keeps decimals).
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

TEST(DigitTranscendental, EdgeCasesOfTheReductions)
{
    check_prim_cases({
        {app("$sin", "0"), "0"},
        {app("$cos", "0"), "1"},
        {app("$exp", "0"), "1"},
        {app("$ln", "1"), "0"},
        {app("$tan", "0"), "0"},
        // The argument keeps its sign: sin(-2) + -2.
        {app("sub2 x " + app("$plus", app("$sin", "x"), "x"), "~2"), "~2.90929"},
        // sin(pi + y) = -sin(y), with pi to more places than div_precision.
        {app("$sin", "3.64159265358979323846"), "~0.47942"},
        {app("$cos", "3.14159265358979323846"), "~0.99999"},
        {app("$sin", "1000000"), "~0.34999"},
        {app("$ln", "0.5"), "~0.69314"},
        {app("$ln", "4"), "1.38629"},
        {app("$exp", "~1"), "0.36787"},
        // exp(10^6) doubles a number 1442695 times; its exponent still fits.
        {app("$gt", app("$exp", "1000000"), "1"), "true"},
        // exp of a number far below zero is zero, however large e^-x would be.
        {app("$exp", "~100000000000"), "0"},
        {app("$exp", "~85490947.3"), "0"},
        // The constants and the argument of a bad application are left as they were.
        {app("$sin", "true"), ""},
        {app("$ln", str("a")), ""},
        {app("$exp", "#0002008c #04030003 list1 1"), ""},
    }, {.formated = 0});
}

TEST(DigitTranscendental, UndefinedResultsStopTheReductionWithTheirMessage)
{
    PrimUnit unit(0);
    struct Case {
        std::string expr;
        const char *message;
    } cases[] = {
        {app("$ln", "0"), "the argument of ln(x) must be   gt  0"},
        {app("$ln", "~0.5"), "the argument of ln(x) must be   gt  0"},
        // At 5 decimals pi is held with 12: -pi/2 is exactly -1.5707963267945.
        {app("$tan", "~1.5707963267945"), "the result of tan(x)  is undefined"},
        // 2^n beyond the exponent a digit number can hold.
        {app("$exp", "100000000000"), "rbibfunc : Heap out of space"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expr);
        Answer r = unit.reduce_text(c.expr);
        EXPECT_EQ(r.errorflag, 1);
        EXPECT_EQ(r.errmes, c.message);
        EXPECT_EQ(unit.reduce_text(app("$ln", "2")).text, "0.69314");
        EXPECT_EQ(heap_check(), "");
    }
}

// Every allocation of a series in turn fails: the request ends with a heap message or, when the
// failure falls outside the computation, completes; the unit always goes on.
TEST(DigitTranscendental, AnAllocationFailureInsideASeriesEndsTheRequestCleanly)
{
    // At 101 decimals pi and ln 2 come from their own series too.
    const std::pair<int32_t, std::string> calls[] = {
        {20, app("$sin", "7")}, {20, app("$ln", "0.3")}, {20, app("$exp", "~2.5")},
        {101, app("$cos", "1")}, {101, app("$exp", "0.5")}};
    for (const auto &[decimals, e] : calls) {
        SCOPED_TRACE(e + " at " + std::to_string(decimals));
        PrimUnit unit(0, 10, decimals);
        const std::string expected = unit.reduce_text(e).text;
        bool in_series = false;
        for (int32_t n = 1;; ++n) {
            heap_test.fail_countdown = n;
            Answer a = unit.reduce_text(e);
            const bool failed = heap_test.fail_countdown == 0;
            heap_test.fail_countdown = 0;
            if (a.errorflag != 0) {
                EXPECT_TRUE(failed);
                EXPECT_NE(a.errmes.find("Heap out of"), std::string::npos) << a.errmes;
                in_series = in_series || a.errmes == "rbibfunc : Heap out of space";
            } else {
                EXPECT_EQ(a.text, expected) << "allocation " << n;
            }
            EXPECT_EQ(heap_check(), "");
            EXPECT_EQ(unit.reduce_text(app("$cos", "0")).text, "1");
            if (!failed)
                break;
            ASSERT_LT(n, 100000);
        }
        EXPECT_TRUE(in_series);
    }
}

TEST(DigitTranscendental, TheInterruptKeyStopsALongComputation)
{
    // Outside a request the signal must not end the test.
    struct sigaction ignore {}, saved {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &saved);
    PrimUnit unit(0);
    std::thread key([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(getpid(), SIGINT);
    });
    const auto start = std::chrono::steady_clock::now();
    // exp(10^8) doubles a number 144 million times.
    Answer r = unit.reduce_text(app("$exp", "100000000"));
    key.join();
    sigaction(SIGINT, &saved, nullptr);
    EXPECT_EQ(r.errmes, "reduction process interrupted");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(unit.reduce_text(app("$exp", "0")).text, "1");
    EXPECT_EQ(heap_check(), "");
}

// A negative precision never copies outside the stored texts; one too large for any number ends
// the request with the heap message. Neither leaves anything behind.
TEST(DigitTranscendental, PrecisionsBeyondTheUsualRangeEndCleanly)
{
    for (int32_t decimals : {-3, -50, 2147483647}) {
        PrimUnit unit(0, 5, decimals);
        for (const std::string &e : {app("$sin", "4"), app("$cos", "1"), app("$ln", "3"), app("$exp", "2")}) {
            SCOPED_TRACE(e + " at " + std::to_string(decimals));
            Answer r = unit.reduce_text(e);
            if (decimals > 0)
                EXPECT_EQ(r.errmes, "rbibfunc : Heap out of space");
            else
                EXPECT_EQ(r.errorflag, 0) << r.errmes;
            EXPECT_EQ(heap_check(), "");
        }
    }
}

// Scalars go through the C library in double precision and come back as single-precision reals;
// there is no domain test.
TEST(ScalarTranscendental, LibraryValuesWithoutADomainTest)
{
    struct Case {
        const char *function;
        double (*library)(double);
        std::string argument;
        double value;
    } cases[] = {
        {"$sin", [](double v) { return std::sin(v); }, "1", 1.0},
        {"$cos", [](double v) { return std::cos(v); }, "~2.5", -2.5},
        {"$tan", [](double v) { return std::tan(v); }, "0.5", 0.5},
        {"$ln", [](double v) { return std::log(v); }, "7", 7.0},
        {"$exp", [](double v) { return std::exp(v); }, "1.5", 1.5},
    };
    PrimUnit unit(1, 6);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.function);
        Answer r = unit.reduce_text(app(c.function, c.argument));
        ASSERT_EQ(r.errorflag, 0) << r.errmes;
        ASSERT_NE(r.text.find('.'), std::string::npos) << r.text;  // a real
        EXPECT_NEAR(std::stod(bc_text(r.text)), double(float(c.library(c.value))), 1e-6);
    }
    check_prim_cases({
        {app("$lt", app("$ln", "0"), "~1000000"), "true"},
        {app("sub2 x " + app("$ne", "x", "x"), app("$ln", "~1")), "true"},
        {app("$sin", "true"), ""},
    });
    // Beyond single precision a real is an infinity, which has no text.
    EXPECT_EQ(unit.reduce_text(app("$exp", "100")).errmes, "convr : number out of range");
}

// A continued expression keeps its heap; a new div_precision brings pi to it all the same.
TEST(DigitTranscendental, AContinuationAtAnotherPrecisionBringsPiToIt)
{
    PrimUnit unit(0, 30, 5);
    EXPECT_EQ(unit.reduce_text(app("$cos", "1"), 0).text, as_sent(app("$cos", "1")));
    unit.parms.div_precision = 30;
    Answer r = unit.send({0x04000003}, 10);  // the unchanged-expression word
    EXPECT_EQ(r.errorflag, 0) << r.errmes;
    EXPECT_EQ(r.text, "0.540302305868139717400936607442");
    EXPECT_EQ(heap_check(), "");
}
