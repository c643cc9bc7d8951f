// The transcendental functions seen from the digit package: the shared numbers they answer for
// the arguments whose value is known, and where pi and ln 2 come from at each precision.
#include "digit_fixture.h"
#include "digits/trans.h"

class Transcendental : public DigitTest {};

TEST_F(Transcendental, KnownValuesAreTheSharedNumbers)
{
    struct Case {
        uint32_t (*function)(uint32_t);
        uint32_t argument, result;
    } cases[] = {
        {digit_sin, red.heap.dig0, red.heap.dig0}, {digit_tan, red.heap.dig0, red.heap.dig0}, {digit_cos, red.heap.dig0, red.heap.dig1},
        {digit_exp, red.heap.dig0, red.heap.dig1}, {digit_ln, red.heap.dig1, red.heap.dig0},
    };
    for (const Case &c : cases) {
        const uint32_t r = c.function(c.argument);
        EXPECT_EQ(r, c.result);
        ref_release(r);
    }
    EXPECT_EQ(red.kept.prec, 2);
    EXPECT_EQ(red.kept.digit_recycling, 1);
}

TEST_F(Transcendental, PiAndLn2ComeFromTheTextsUpTo100DecimalsAndFromTheirSeriesBeyond)
{
    const std::string pi116 = "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803482534211706798214808651328230";
    const std::string ln116 = "0.69314718055994530941723212145817656807550013436025525412068000949339362196969471560586332699641868754200148102057068";
    const auto prefix = [](const std::string &text, size_t n) {
        std::string p = text.substr(0, n);
        return p.erase(p.find_last_not_of('0') + 1);
    };
    // A new heap takes the first red.req.prec10 + 9 characters of both texts; a later red.req.prec10 brings
    // pi to its first red.req.prec10 + 6 and ln 2 to its first red.req.prec10 + 9.
    for (int32_t heap_decimals : {100, 5}) {
        Format f;
        f.div_precision = heap_decimals;
        start(f);
        red.req.prec10 = 100;
        inittrig();
        initexp();
        EXPECT_EQ(exact(red.heap.digPI), prefix(pi116, heap_decimals == 100 ? 109 : 106));
        EXPECT_EQ(exact(red.heap.digLN2), prefix(ln116, 109));
    }
    // Beyond 100 decimals the series give red.req.prec10 + 3 places and more.
    for (int32_t decimals : {101, 180}) {
        SCOPED_TRACE(decimals);
        Format f;
        f.div_precision = decimals;
        start(f);
        inittrig();
        initexp();
        const size_t n = std::min<size_t>(pi116.size(), size_t(decimals) + 5);
        EXPECT_EQ(exact(red.heap.digPI).substr(0, n), pi116.substr(0, n));
        EXPECT_EQ(exact(red.heap.digLN2).substr(0, n), ln116.substr(0, n));
    }
}

// exp of a negative number below every digit of the precision is zero, however long
// exp of its magnitude would take to compute (that has millions of digits here).
TEST_F(Transcendental, ExpOfAHugeNegativeNumberIsZeroAtOnce)
{
    for (const char *x : {"-1000.", "-85490947.3", "-1.0E+40."}) {
        const uint32_t a = num(x);
        const uint32_t r = digit_exp(a);
        EXPECT_EQ(text_of(r), "+0.") << x;
        ref_release(a);
    }
    const uint32_t a = num("-5.");    // exp(-5) = 0.0067 has digits at this precision
    const uint32_t r = digit_exp(a);
    EXPECT_NE(text_of(r), "+0.");
    ref_release(a);
}
