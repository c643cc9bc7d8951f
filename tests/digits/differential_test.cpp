// Digit arithmetic against an exact model: random operands of 1 to 10^4 decimal digits in
// several bases, with random exponents (integers and fractions), multiplication limits and
// division precisions, checked by python3's integers and fractions (tests/digits/digit_model.py),
// which also checks that every result is in the normal form.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include "digit_fixture.h"
#include "digits/number.h"

namespace {

// "S:E:d0,d1,..." or "0", the notation of digit_model.py.
std::string written(uint32_t x)
{
    const DigitView v = digit_view(x);
    if (v.zero())
        return "0";
    std::string s = std::to_string(v.neg ? 1 : 0) + ":" + std::to_string(v.exp) + ":";
    for (size_t i = 0; i < v.d.size(); ++i) {
        if (i > 0)
            s += ',';
        s += std::to_string(v.d[i]);
    }
    return s;
}

// Operands of the shapes that stress carries and estimates as well as random ones.
enum class Shape { random, all_top, power_ends, small_top };

struct Operands {
    std::mt19937_64 rng;
    uint32_t base;

    uint32_t below(uint64_t n) { return uint32_t(rng() % n); }

    // A size of 1 to 10^4 decimal digits, spread evenly over the orders of magnitude, in digits
    // of the base.
    size_t digit_count()
    {
        const double decimals = std::pow(10.0, std::uniform_real_distribution<double>(0, 4)(rng));
        return std::max<size_t>(1, size_t(decimals / std::log10(double(base))));
    }

    uint32_t make(size_t n, Shape shape, bool integer)
    {
        Scratch s;
        s.d.resize(n);
        for (size_t i = 0; i < n; ++i) {
            switch (shape) {
            case Shape::random: s.d[i] = below(base); break;
            case Shape::all_top: s.d[i] = base - 1; break;
            case Shape::power_ends: s.d[i] = (i == 0 || i + 1 == n) ? 1 : 0; break;
            case Shape::small_top: s.d[i] = i + 1 == n ? 1 + below(3) : below(base); break;
            }
        }
        s.d.front() = s.d.front() ? s.d.front() : 1;
        s.d.back() = s.d.back() ? s.d.back() : 1;
        s.neg = below(2);
        s.exp = integer ? int64_t(n) - 1 + below(3) : int64_t(below(uint32_t(2 * n + 6))) - int64_t(n) - 3;
        return digit_make(s);
    }

    uint32_t any()
    {
        const Shape shape = below(4) == 0 ? Shape(1 + below(3)) : Shape::random;
        return make(digit_count(), shape, below(2));
    }
};

// A copy of x, its last digit changed by one when nudge is set (near-equal operands).
uint32_t copy_of(uint32_t x, bool nudge)
{
    Scratch s = digit_scratch(x);
    if (nudge && s.d[0] > 1)
        --s.d[0];
    return digit_make(s);
}

class Differential : public DigitTest {
protected:
    std::string cases;

    void record(const char *op, uint32_t a, uint32_t b, int64_t extra, const std::string &result)
    {
        cases += std::string(op) + " " + written(a) + " " + written(b) + " " + std::to_string(extra) + " "
            + result + "\n";
    }
    void record(const char *op, uint32_t a, uint32_t b, int64_t extra, uint32_t result)
    {
        ASSERT_NE(result, 0u) << op;
        record(op, a, b, extra, written(result));
        ref_release(result);
    }

    void run_pair(Operands &gen, uint32_t a, uint32_t b)
    {
        record("add", a, b, 0, digit_signed_add(a, b));
        record("sub", a, b, 0, digit_signed_sub(a, b));
        for (const char *op : {"lt", "le", "eq"}) {
            const int r = op[0] == 'e' ? digit_eq(a, b) : op[1] == 't' ? digit_lt(a, b) : digit_le(a, b);
            record(op, a, b, 0, std::to_string(r));
        }
        // Every other product is cut to a random number of top digits.
        red.kept.prec_mult = gen.below(2) ? 0 : int32_t(gen.below(uint32_t(dig_n(a) + dig_n(b) + 2)));
        record("mul", a, b, red.kept.prec_mult ? red.kept.prec_mult + 1 : 0, digit_mul(a, b));
        red.kept.prec_mult = 0;
        if (digit_view(b).zero())
            return;
        red.kept.prec = int32_t(gen.below(2) ? gen.below(5) : gen.below(uint32_t(std::max(dig_n(a), dig_n(b)) + 2)));
        record("div", a, b, red.kept.prec, digit_div(a, b));
        // A remainder's quotient is exact: keep it within a number's digits.
        if (int64_t{dig_exp(a)} - dig_exp(b) < 20000)
            record("mod", a, b, 0, digit_mod(a, b));
    }
};

} // namespace

TEST_F(Differential, ArithmeticAgreesWithPythonsIntegersAndFractions)
{
    ASSERT_EQ(std::system("command -v python3 >/dev/null 2>&1"), 0) << "python3 is needed (.ci/install-deps)";
    for (uint32_t base : {10u, 97u, 10000u, 65535u}) {
        start(Format{.base = int32_t(base)}, 4000000, 2000);
        red.kept.digit_recycling = 0;
        cases += "B " + std::to_string(base) + "\n";
        Operands gen{std::mt19937_64(base), base};
        for (int pair = 0; pair < 60; ++pair) {
            const uint32_t a = gen.any();
            const uint32_t b = pair % 6 == 5 ? copy_of(a, pair % 12 == 5) : gen.any();
            ASSERT_TRUE(a && b);
            run_pair(gen, a, b);
            ref_release(a);
            ref_release(b);
        }
        // One-digit factors and divisors of long operands.
        for (int pair = 0; pair < 20; ++pair) {
            const uint32_t a = gen.make(gen.digit_count() + 40, Shape::random, pair % 2 == 0);
            const uint32_t b = gen.make(1, Shape::random, pair % 3 != 0);
            run_pair(gen, a, b);
            ref_release(a);
            ref_release(b);
        }
        // Small operands: one or two digits, where the fast paths of the machine words lie.
        for (int pair = 0; pair < 60; ++pair) {
            const uint32_t a = gen.make(1 + gen.below(3), Shape::random, pair % 3 != 0);
            const uint32_t b = gen.make(1 + gen.below(3), pair % 5 ? Shape::random : Shape::all_top, pair % 4 != 0);
            run_pair(gen, a, b);
            ref_release(a);
            ref_release(b);
        }
        // Carries and borrows that run through whole blocks of digits: B^n - 1 and 1, B^n + 1 and 2.
        for (size_t n : {63u, 64u, 65u, 200u}) {
            Scratch one{{1}, 0}, two{{2}, 0};
            const uint32_t top = gen.make(n, Shape::all_top, true), ends = gen.make(n + 1, Shape::power_ends, true);
            for (const auto &[x, small] : {std::pair{top, digit_make(one)}, std::pair{ends, digit_make(two)}}) {
                desc_at(x).w1 = pack16(0, dig_n(x));
                set_dig_exp(x, int32_t(dig_n(x)) - 1);
                run_pair(gen, x, small);
                run_pair(gen, small, x);
                ref_release(small);
            }
            ref_release(top);
            ref_release(ends);
        }
        EXPECT_EQ(heap_live_descs(), 0);
    }
    const std::string path = std::string(VELMOR_TEST_TMP) + "/differential.txt";
    std::filesystem::create_directories(VELMOR_TEST_TMP);
    std::ofstream(path) << cases;
    const std::string cmd = "python3 " + std::string(VELMOR_SOURCE_DIR) + "/tests/digits/digit_model.py " + path;
    FILE *out = popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string report;
    char buf[512];
    while (std::fgets(buf, sizeof buf, out))
        report += buf;
    EXPECT_EQ(pclose(out), 0);
    EXPECT_EQ(report.substr(0, 3), "ok ") << report;
}
