// Number texts: reading them into digit numbers and scalars (st_dec, vali, valr), writing
// digit numbers and machine numbers back (ret_dec, convi, convr), static numbers from C
// strings (sts_dec), and the fatal stops of the conversions.
#include "tests/support/stack_ceiling.h"
#include <cmath>
#include "digit_fixture.h"

namespace {

// Each test turns a text or machine number into a value, or a value back into text, and compares
// the result with hand-worked tables. Texts travel over the stack E: num pushes one and lets
// st_dec consume it, while text_of has ret_dec write one and pops it again. The format, stacks and
// heap sit in the shared red, so a test that needs another base or truncation calls start or sets
// red.kept before converting. References matter as much as digits: num hands one to the caller,
// text_of gives one up, and several tests end by checking for an empty E or no live descriptors.
struct TextCase {
    const char *text;
    const char *written;
};

} // namespace

TEST_F(DigitTest, ReadingTextsInBase10000)
{
    // Digits are listed most significant first, and exp is the power of the base that the first
    // digit carries. "0.00005" is therefore the single digit 5000 at exponent -2, since 5000 /
    // 10000^2 = 0.00005, and "12.E-2." is 1200 at -1.
    struct Case {
        const char *text;
        std::vector<uint32_t> digits;
        int32_t exp;
        uint32_t sign;
    } cases[] = {
        {"12.50", {12, 5000}, 0, 0},
        {"-0.05", {500}, -1, 1},
        {"00012.", {12}, 0, 0},
        {"0.00005", {5000}, -2, 0},
        {"1.5E+3.", {1500}, 0, 0},
        {"12.E-2.", {1200}, -1, 0},
        {"-123456789012.", {1234, 5678, 9012}, 2, 1},
    };
    for (const auto &c : cases) {
        const uint32_t x = num(c.text);
        EXPECT_EQ(digits_of(x), c.digits) << c.text;
        EXPECT_EQ(dig_exp(x), c.exp) << c.text;
        EXPECT_EQ(dig_sign(x), c.sign) << c.text;
        ref_release(x);
    }
    // Every spelling of zero, signed or not, must give the one shared dig0; the release returns
    // the reference that num handed out.
    for (const char *zero : {"0.000", "0.0", "-0.", "000."}) {
        EXPECT_EQ(num(zero), red.heap.dig0) << zero;
        ref_release(red.heap.dig0);
    }
    EXPECT_TRUE(stack_empty(red.S_e));
}

TEST_F(DigitTest, ReadingTextsInOtherBases)
{
    start(Format{.base = 10});
    EXPECT_EQ(num("1.0"), red.heap.dig1);
    ref_release(red.heap.dig1);
    // -12.5E+2 is -1250: the leading 1 stands at 10^3, and the final zero is not stored as a
    // digit.
    const uint32_t x = num("-12.5E+2.");
    EXPECT_EQ(digits_of(x), (std::vector<uint32_t>{1, 2, 5}));
    EXPECT_EQ(dig_exp(x), 3);
    EXPECT_EQ(dig_sign(x), 1u);
    ref_release(x);
    // One tenth in base 16 is cut at one digit more than the number has at each division.
    start(Format{.base = 16});
    const uint32_t tenth = num("0.1");
    // The two digits kept are worth 1/16 + 9/256 = 0.09765625, so the value lies slightly below a
    // tenth.
    EXPECT_EQ(digits_of(tenth), (std::vector<uint32_t>{1, 9}));
    EXPECT_EQ(dig_exp(tenth), -1);
    ref_release(tenth);
}

TEST_F(DigitTest, FixedFormatReadsScalars)
{
    start(Format{.formated = 1});
    // Only "3." and "-45." become integers. A fraction or an exponent makes a real even when the
    // value is whole, and so does an integer text as large as -2147483647, although that would fit
    // in 32 bits.
    struct Case {
        const char *text;
        uint32_t header;
        double value;
    } cases[] = {
        {"3.", 0x00010102, 3},
        {"-45.", 0x00010102, -45},
        {"3.0", 0x00010103, 3},
        {"3000000000.", 0x00010103, 3e9},
        {"-2147483647.", 0x00010103, -2147483647.0},
        {"1.5E+2.", 0x00010103, 150},
        {"25.E-1.", 0x00010103, 2.5},
        {"0.0", 0x00010103, 0},
    };
    for (const auto &c : cases) {
        const uint32_t d = num(c.text);
        EXPECT_EQ(desc_at(d).header, c.header) << c.text;
        const double v = desc_type(d) == TY_INTEGER ? double(scal_int(d)) : double(scal_real(d));
        // Both sides are narrowed to float, so the check holds only to single precision.
        EXPECT_FLOAT_EQ(float(v), float(c.value)) << c.text;
        ref_release(d);
    }
    EXPECT_TRUE(stack_empty(red.S_e));
}

TEST_F(DigitTest, ValiAndValr)
{
    push_text("-45.");
    EXPECT_EQ(vali(), -45);
    push_text("+1234.");
    EXPECT_EQ(vali(), 1234);
    // A text beyond 32 bits saturates at INT32_MAX instead of ending in a fatal stop.
    push_text("+99999999999999.");
    EXPECT_EQ(vali(), INT32_MAX);
    // Starts at a value that is neither expected answer, so valr must really write the flag.
    int isreal = -1;
    push_text("2.5E+10.");
    EXPECT_DOUBLE_EQ(valr(&isreal), 2.5e10);
    EXPECT_EQ(isreal, 1);
    push_text("-17.");
    EXPECT_DOUBLE_EQ(valr(&isreal), -17);
    EXPECT_EQ(isreal, 0);
    push_text("-0.125");
    EXPECT_DOUBLE_EQ(valr(&isreal), -0.125);
    EXPECT_EQ(isreal, 1);
    EXPECT_TRUE(stack_empty(red.S_e));
}

TEST_F(DigitTest, ConviWritesIntegerTexts)
{
    const std::pair<int32_t, const char *> cases[] = {
        {0, "+0."}, {-45, "-45."}, {7, "+7."}, {2147483647, "+2147483647."}, {-2147483647, "-2147483647."}};
    for (const auto &[v, text] : cases) {
        convi(v);
        EXPECT_EQ(pop_text(), text);
    }
    // INT32_MIN has no positive counterpart in 32 bits; -2147483647 is the lowest value written.
    // The empty stack checked next shows that the stop leaves no partial text on E.
    EXPECT_EQ(fatal_message([] { convi(INT32_MIN); }), "convi :  integer overflow");
    EXPECT_TRUE(stack_empty(red.S_e));
}

TEST_F(DigitTest, ConvrCutsToTheTruncation)
{
    // Places are cut, not rounded: 0.999 at 2 gives 0.99. A value whose kept places are all zero
    // becomes the signless "0.0", while truncation 0 sets no such limit and lets 1e-7 through as
    // "+1.0E-7.".
    struct Case {
        int32_t truncation;
        double v;
        const char *text;
    } cases[] = {
        {5, 3.14159265, "+3.14159"},
        {5, 0.0, "0.0"},
        {5, 1e-7, "0.0"},
        {5, 2.5e10, "+2.5E+10."},
        {0, 1e-7, "+1.0E-7."},
        {5, -1234.5, "-1234.5"},
        {5, 123.0, "+123.0"},
        {2, 0.999, "+0.99"},
        {0, 0.5, "+0.5"},
        {8, 1.0 / 3, "+0.33333333"},
        {3, -1e12, "-1.0E+12."},
        {3, 1.5e-300, "0.0"},
        {0, 1.5e-300, "+1.5E-300."},
    };
    for (const auto &c : cases) {
        red.kept.trunc = c.truncation;
        convr(c.v);
        EXPECT_EQ(pop_text(), c.text) << c.v << " with truncation " << c.truncation;
    }
    EXPECT_EQ(fatal_message([] { convr(INFINITY); }), "convr : number out of range");
    EXPECT_TRUE(stack_empty(red.S_e));
}

TEST_F(DigitTest, RetDecWritesBase10000Numbers)
{
    red.kept.digit_recycling = 0;
    const uint32_t one = num("1."), three = num("3.");
    // text_of gives up only the quotient; the operands stay with the test until the releases at
    // the end.
    EXPECT_EQ(text_of(digit_div(one, three)), "+0.33333");
    // The sign outlives the cut, so -0.000001 at five places is "-0.", unlike convr's "0.0". Zeros
    // left at the end of a fraction go too: 12.000009 becomes "+12.".
    const TextCase cases[] = {
        {"1.5", "+1.5"}, {"10000.", "+10000."}, {"0.00001234", "+0.00001"}, {"0.000001", "+0."},
        {"-0.000001", "-0."}, {"-123456789.98765432", "-123456789.98765"}, {"0.", "+0."},
        {"100000000.00001", "+100000000.00001"}, {"12.000009", "+12."}, {"-7.", "-7."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text_of(num(c.text)), c.written) << c.text;
    // In base 10000 a truncation of 0 drops the whole fraction, whereas convr takes 0 as no limit.
    red.kept.trunc = 0;
    EXPECT_EQ(text_of(num("1.5")), "+1.");
    red.kept.trunc = 40;
    EXPECT_EQ(text_of(num("-0.0000000000000000000000000000000001")), "-0.0000000000000000000000000000000001");
    ref_release(one);
    ref_release(three);
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(DigitTest, RetDecWritesOtherBases)
{
    // In bases 10 and 1000, truncation 0 keeps every place and -1 drops the fraction. 4294836225
    // is 65535^2, a lone digit 1 at exponent 2, so its decimal text has to be computed from the
    // exponent.
    struct Case {
        int32_t base, truncation;
        const char *text, *written;
    } cases[] = {
        {10, 0, "1.5", "+1.5"},
        {10, 5, "0.", "+0."},
        {12, 5, "-0.000001", "-0."},
        {10, 5, "-2.000001", "-2."},
        {16, 3, "0.5", "+0.5"},
        {65535, 5, "4294836225.", "+4294836225."},
        {65535, 5, "-65535.", "-65535."},
        {1000, 0, "123456.789", "+123456.789"},
        {1000, 2, "123456.789", "+123456.78"},
        {1000, -1, "-123456.789", "-123456."},
    };
    for (const auto &c : cases) {
        start(Format{.truncation = c.truncation, .base = c.base});
        EXPECT_EQ(text_of(num(c.text)), c.written) << c.text << " in base " << c.base;
        EXPECT_EQ(heap_live_descs(), 0);
    }
    // A third in base 12 has no finite decimal expansion: the places written are bounded.
    start(Format{.truncation = 0, .base = 12});
    const uint32_t one = num("1."), three = num("3.");
    // In base 12 a third is exactly the digit 4 after the point, so the nine threes show the
    // writer's bound and not a division error.
    EXPECT_EQ(text_of(digit_div(one, three)), "+0.333333333");
    ref_release(one);
    ref_release(three);
}

TEST_F(DigitTest, TextsRoundTripThroughDigitNumbers)
{
    // 60 places exceed every fraction below, so nothing is cut. The texts are already in the form
    // ret_dec writes, with a sign, a point and no spare zeros, which is why they compare equal.
    red.kept.trunc = 60;
    const char *texts[] = {"+0.5", "-12.25", "+99999999999999999999.", "-0.000000000000000000000000001",
                           "+31415926535897932384626433832795028841971.6939937510582097494",
                           "+1.", "-10000000000000000.", "+0.0001"};
    for (const char *t : texts)
        EXPECT_EQ(text_of(num(t)), t);
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(DigitTest, StsDecMakesStaticNumbers)
{
    const uint16_t statics = red.heap.stdesccnt;
    const uint32_t pi = sts_dec("-3.14159", 0);
    EXPECT_EQ(ref_count(pi), 2u);
    EXPECT_EQ(red.heap.stdesccnt, statics + 1);
    EXPECT_EQ(exact(pi), "-3.14159");
    // The second argument is a decimal exponent: "1" with -5 is 0.00001, and "12.5" with 3 is
    // 12500.
    EXPECT_EQ(exact(sts_dec("1", -5)), "0.00001");
    EXPECT_EQ(exact(sts_dec("0.00005", 0)), "0.00005");
    EXPECT_EQ(digits_of(sts_dec("0.00005", 0)), (std::vector<uint32_t>{5000}));
    EXPECT_EQ(exact(sts_dec("000", 0)), "0");
    EXPECT_EQ(exact(sts_dec("12.5", 3)), "12500");
    // 125 decimals fill 31 base-10000 digits and leave one over, hence 32. 126 would also fit in
    // 32, so the limit counts decimals, not digits of the base.
    const std::string longest(125, '7');
    EXPECT_EQ(dig_n(sts_dec(longest.c_str(), 0)), 32u);
    const std::string too_long(126, '7');
    EXPECT_EQ(fatal_message([&] { sts_dec(too_long.c_str(), 0); }),
              "sts_dec: try to create digit_string of illegal length");
    EXPECT_EQ(fatal_message([&] { sts_dec(("-000" + too_long).c_str(), 0); }),
              "sts_dec: try to create digit_string of illegal length");
    start(Format{.base = 10});
    const uint32_t one = sts_dec("1", 0);
    // Unlike st_dec, sts_dec makes a new number for 1 instead of sharing dig1.
    EXPECT_NE(one, red.heap.dig1);
    EXPECT_EQ(ref_count(one), 2u);
    EXPECT_EQ(digits_of(sts_dec("-12.5", 0)), (std::vector<uint32_t>{1, 2, 5}));
}

TEST_F(DigitTest, ConversionsStopWhenTheHeapOrEIsFull)
{
    for (int n = 1; n <= 2; ++n) {
        push_text("123456.789");
        heap_test.fail_countdown = n;
        EXPECT_EQ(fatal_message([] { st_dec(); }), "st_dec: Heap out of space") << n;
        // Set anew, because the st_dec before it has already run against the countdown.
        heap_test.fail_countdown = n;
        EXPECT_EQ(fatal_message([] { sts_dec("2.5", 0); }), "sts_dec: Heap out of space") << n;
    }
    heap_test.fail_countdown = 0;
    // Clears whatever the stopped conversions left on E before the overflow checks.
    FormatStack();
    StackCeiling fixed;
    // 10^100000 is one digit at exponent 25000, tiny on the heap, yet its text needs 100001 digits
    // on E. The overflow therefore comes from writing, not from reading.
    const uint32_t huge = num("1.E+100000.");
    EXPECT_EQ(fatal_message([&] { ret_dec(huge); }), "stackmanager: Stackoverflow on Stack e");
    FormatStack();
    start(Format{.base = 10});
    const uint32_t big = num("1.E+30000.");
    EXPECT_EQ(fatal_message([&] { ret_dec(big); }), "stackmanager: Stackoverflow on Stack e");
}

TEST_F(DigitTest, HeapStartMakesTheStaticNumbersInEveryBase)
{
    for (int32_t base : {10000, 10, 16, 65535}) {
        start(Format{.div_precision = 8, .truncation = 20, .base = base});
        EXPECT_EQ(dig_n(red.heap.dig0), 1u);
        EXPECT_EQ(heap_at(dig_data(red.heap.dig0))[0], 0u);
        EXPECT_EQ(digits_of(red.heap.dig1), std::vector<uint32_t>{1}) << base;
        EXPECT_EQ(dig_exp(red.heap.dig1), 0) << base;
        // text_of gives up a reference, so one is added first to keep the static number alive;
        // digPI below needs the same.
        ref_inc(red.heap.digRG);
        const std::string unit = text_of(red.heap.digRG);
        if (base == 10000 || base == 10)
            EXPECT_EQ(unit, "+0.00000001") << base;
        else   // a tenth has no finite expansion here: the unit of the last place is cut below
            EXPECT_EQ(unit.substr(0, 9), "+0.000000") << base;
        ref_inc(red.heap.digPI);
        // Twelve characters cover the sign, "3." and nine decimals; later places may differ
        // between bases.
        EXPECT_EQ(text_of(red.heap.digPI).substr(0, 12), "+3.141592653") << base;
    }
}
