// Digit arithmetic checked against bc over a table of operands: signs, zero, carries across
// many base digits, long numbers, and quotients cut at the division precision. In base 10000
// results are compared as exact decimals; in other bases the result digits are handed back to
// bc as an expression in powers of the base.
#include "bc_oracle.h"
#include "digit_fixture.h"

namespace {

// A pseudo-random decimal digit string of length n (deterministic).
std::string digit_string(size_t n, uint32_t seed)
{
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        s += char('0' + (seed >> 16) % 10);
    }
    if (s[0] == '0')
        s[0] = '7';
    return s;
}

const std::vector<std::string> &base_10000_operands()
{
    static const std::vector<std::string> ops = {
        "0", "1", "-1", "7", "-3", "9999", "10000", "-99999999", "0.5", "-0.0001", "12.5",
        "-123456789.000123", "0.33333333", "99999999999999999999999999999999.9999",
        "10000000000000000000000000000000000000000", "0.00000000000000000001",
        digit_string(100, 1), "-" + digit_string(150, 2) + "." + digit_string(50, 3),
        "0." + digit_string(300, 4), digit_string(1000, 5), "-" + digit_string(500, 6),
    };
    return ops;
}

// The integer text of an operand for num(): "7" becomes "7.", "-0.5" stays.
std::string as_text(const std::string &s) { return s.find('.') == std::string::npos ? s + "." : s; }

// The signed sum and difference by the sign rules the primitives use.
uint32_t plus(uint32_t a, uint32_t b)
{
    const bool na = dig_sign(a) && heap_at(dig_data(a))[0], nb = dig_sign(b) && heap_at(dig_data(b))[0];
    if (na == nb)
        return digit_add(a, b);
    return na ? digit_sub(b, a) : digit_sub(a, b);
}
uint32_t minus(uint32_t a, uint32_t b)
{
    const bool na = dig_sign(a) && heap_at(dig_data(a))[0], nb = dig_sign(b) && heap_at(dig_data(b))[0];
    if (na != nb)
        return digit_add(a, b);
    return na ? digit_sub(b, a) : digit_sub(a, b);
}

// The lowest position of a quotient: the exponent difference after the divisor's scaling,
// capped at the units position, less red.kept.prec.
int64_t quotient_low(uint32_t a, uint32_t b)
{
    const uint32_t base = uint32_t(red.kept.base);
    const uint32_t nb = dig_n(b), top = heap_at(dig_data(b))[nb - 1];
    const uint32_t f = base / (top + 1);
    uint64_t carry = 0;
    for (uint32_t i = 0; i < dig_n(a); ++i)
        carry = (uint64_t{heap_at(dig_data(a))[i]} * f + carry) / base;
    const int64_t ea = dig_exp(a) + (nb > 1 && f > 1 && carry ? 1 : 0);
    return std::min<int64_t>(0, ea - dig_exp(b)) - red.kept.prec;
}

// x x base^k as a bc integer expression (k must lift x's lowest digit to the units or above).
std::string bc_scaled(uint32_t x, int64_t k)
{
    const uint32_t n = dig_n(x);
    const int64_t low = int64_t{dig_exp(x)} - n + 1;
    std::string sum = "0";
    for (uint32_t i = 0; i < n; ++i)
        sum += "+" + std::to_string(heap_at(dig_data(x))[i]) + "*" + std::to_string(red.kept.base) + "^"
            + std::to_string(low + i + k);
    return (dig_sign(x) && heap_at(dig_data(x))[0] ? "-(" : "(") + sum + ")";
}

// x as a bc expression of its exact value.
std::string bc_value(uint32_t x)
{
    const int64_t low = std::min<int64_t>(int64_t{dig_exp(x)} - dig_n(x) + 1, 0);
    return "(" + bc_scaled(x, -low) + "/" + std::to_string(red.kept.base) + "^" + std::to_string(-low) + ")";
}

} // namespace

TEST_F(DigitTest, Base10000ArithmeticAgreesWithBc)
{
    if (!bc_available())
        GTEST_SKIP() << "bc is not installed";
    red.kept.digit_recycling = 0;
    const auto &ops = base_10000_operands();
    std::string script;
    std::vector<std::string> ours, what;
    for (const auto &sa : ops)
        for (const auto &sb : ops) {
            const uint32_t a = num(as_text(sa)), b = num(as_text(sb));
            const std::string pair = sa.substr(0, 20) + " , " + sb.substr(0, 20);
            script += "scale=0\n(" + sa + ")+(" + sb + ")\n(" + sa + ")-(" + sb + ")\n";
            ours.push_back(take(plus(a, b)));
            ours.push_back(take(minus(a, b)));
            what.push_back("add " + pair);
            what.push_back("sub " + pair);
            script += "scale=100000\n(" + sa + ")*(" + sb + ")\n";
            ours.push_back(take(digit_mul(a, b)));
            what.push_back("mul " + pair);
            if (sb != "0") {
                script += "scale=" + std::to_string(-4 * quotient_low(a, b)) + "\n(" + sa + ")/(" + sb + ")\n";
                ours.push_back(take(digit_div(a, b)));
                what.push_back("div " + pair);
                script += "scale=0\n(" + sa + ")%(" + sb + ")\n";
                ours.push_back(take(digit_mod(a, b)));
                what.push_back("mod " + pair);
            }
            ref_release(a);
            ref_release(b);
        }
    const auto expected = bc_run(script);
    ASSERT_EQ(expected.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(ours[i], expected[i]) << what[i];
    EXPECT_EQ(heap_live_descs(), 0);
}

// The partial products below the kept digits are skipped: the last kept digit (one more than
// the precision asks for) may lack their carry, at most one unit per digit of the shorter operand.
TEST_F(DigitTest, LimitedProductsMissAtMostTheCarriesOfTheSkippedProducts)
{
    if (!bc_available())
        GTEST_SKIP() << "bc is not installed";
    for (int32_t mult_precision : {4, 20, 100}) {
        start(Format{.mult_precision = mult_precision});
        red.kept.digit_recycling = 0;
        const uint32_t limit = uint32_t(red.kept.prec_mult) + 1;
        const std::vector<std::string> ops = {digit_string(30, 7), "-" + digit_string(400, 8),
                                              "0." + digit_string(120, 9), "99999999999999999999"};
        std::string script = "scale=100000\n";
        for (const auto &sa : ops)
            for (const auto &sb : ops) {
                const uint32_t a = num(as_text(sa)), b = num(as_text(sb));
                const uint32_t p = digit_mul(a, b);
                EXPECT_LE(dig_n(p), limit);
                const int64_t low = int64_t{dig_exp(p)} - dig_n(p) + 1;
                // (exact - product) in units of the last kept digit: in [0, 2) when cut below.
                const std::string product = "(" + sa + ")*(" + sb + ")";
                script += "d=(" + product + "-" + bc_value(p) + ")/10000^(" + std::to_string(low)
                    + ")\nif(" + product + "<0)d=-d\nd\n(d>=0)&&(d<" + std::to_string(std::min(dig_n(a), dig_n(b)) + 1) + ")\n";
                for (uint32_t x : {a, b, p})
                    ref_release(x);
            }
        const auto lines = bc_run(script);
        ASSERT_EQ(lines.size(), 2 * ops.size() * ops.size());
        for (size_t i = 0; i < lines.size(); i += 2)
            EXPECT_EQ(lines[i + 1], "1") << "mult_precision " << mult_precision << ": " << lines[i] << " units below";
    }
}

TEST_F(DigitTest, OtherBasesAgreeWithBc)
{
    if (!bc_available())
        GTEST_SKIP() << "bc is not installed";
    for (int32_t base : {10, 12, 1000, 65535}) {
        start(Format{.base = base});
        red.kept.digit_recycling = 0;
        std::vector<std::string> ops = {"0", "1", "-7", "65534", "65535", "4294967296", "-999999999999",
                                        digit_string(60, 10), "-" + digit_string(200, 11)};
        if (base % 2 == 0)
            ops.insert(ops.end(), {"12.5", "-0.5"});
        std::string script;
        for (const auto &sa : ops) {
            const uint32_t a = num(as_text(sa));
            script += "scale=0\n" + sa + "\nscale=200\n" + bc_value(a) + "\n";
            for (const auto &sb : ops) {
                const uint32_t b = num(as_text(sb));
                const std::pair<std::string, uint32_t> results[] = {
                    {"(" + sa + ")+(" + sb + ")", plus(a, b)},
                    {"(" + sa + ")-(" + sb + ")", minus(a, b)},
                    {"(" + sa + ")*(" + sb + ")", digit_mul(a, b)}};
                for (const auto &[expr, r] : results) {
                    script += "scale=200\n" + expr + "\n" + bc_value(r) + "\n";
                    ref_release(r);
                }
                if (sb != "0") {
                    const int64_t low = quotient_low(a, b);
                    const uint32_t q = digit_div(a, b);
                    script += "scale=0\n((" + sa + ")*" + std::to_string(base) + "^" + std::to_string(-low) + ")/(" + sb
                        + ")\n" + bc_scaled(q, -low) + "\n";
                    ref_release(q);
                    const uint32_t m = digit_mod(a, b);
                    script += "scale=0\nq=(" + sa + ")/(" + sb + ")\nscale=200\n(" + sa + ")-q*(" + sb + ")\n"
                        + bc_value(m) + "\n";
                    ref_release(m);
                }
                ref_release(b);
            }
            ref_release(a);
        }
        const auto lines = bc_run(script);
        ASSERT_EQ(lines.size() % 2, 0u);
        ASSERT_GT(lines.size(), 0u);
        for (size_t i = 0; i + 1 < lines.size(); i += 2)
            EXPECT_EQ(lines[i + 1], lines[i]) << "base " << base << ", result " << i / 2;
        EXPECT_EQ(heap_live_descs(), 0);
    }
}

TEST_F(DigitTest, WrittenTextsAreTheNumbersCutLikeBc)
{
    if (!bc_available())
        GTEST_SKIP() << "bc is not installed";
    std::string script;
    std::vector<std::string> ours;
    for (int32_t truncation : {0, 3, 10, 200}) {
        red.kept.trunc = truncation;
        for (const auto &s : base_10000_operands()) {
            std::string text = text_of(num(as_text(s)));
            text.erase(0, text[0] == '+' ? 1 : 0);
            if (text.back() == '.')
                text.pop_back();
            if (text == "-0")   // a number cut to zero keeps its sign in the text
                text = "0";
            ours.push_back(text);
            script += "scale=" + std::to_string(truncation) + "\n(" + s + ")/1\n";
        }
    }
    const auto expected = bc_run(script);
    ASSERT_EQ(expected.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(ours[i], expected[i]) << i;
    EXPECT_EQ(heap_live_descs(), 0);
}
