// Digit arithmetic on the real heap: the representation, the edge cases of each operation,
// recycling of operands held once, the integer conversions and the internal fault of the
// in-place addition.
#include "bc_oracle.h"
#include "digit_fixture.h"

namespace {

using Op = uint32_t (*)(uint32_t, uint32_t);
using Unary = uint32_t (*)(uint32_t);

// Operands and result are kept as text. One test compares result with printed output ("10000"),
// another reads it back through num and so writes it with a trailing point ("10000."), as a and b
// are written.
struct BinaryCase {
    const char *name;
    Op op;
    const char *a, *b, *result;
};

// result is the printed form, so integers stand there without the trailing point that x needs.
struct UnaryCase {
    const char *name;
    Unary op;
    const char *x, *result;
};

} // namespace

// A number is a row of base 10000 digits, highest first, and the exponent is the power of the base
// that belongs to the first one. 12.5 is 12 + 5000/10000 with exponent 0; 0.000012345 is 1234 *
// 10000^-2 + 5000 * 10000^-3. Zero digits at either end are not stored.
TEST_F(DigitTest, RepresentationFollowsTheWorkedExamples)
{
    uint32_t x = num("12.5");
    EXPECT_EQ(digits_of(x), (std::vector<uint32_t>{12, 5000}));
    EXPECT_EQ(dig_exp(x), 0);
    ref_release(x);
    x = num("-123456789.");
    EXPECT_EQ(digits_of(x), (std::vector<uint32_t>{1, 2345, 6789}));
    EXPECT_EQ(dig_exp(x), 2);
    EXPECT_EQ(dig_sign(x), 1u);
    ref_release(x);
    x = num("0.000012345");
    EXPECT_EQ(digits_of(x), (std::vector<uint32_t>{1234, 5000}));
    EXPECT_EQ(dig_exp(x), -2);
    ref_release(x);
    // The count of live descriptors returns to 0 when each number taken from num has been released
    // once; a leak anywhere above fails here.
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(DigitTest, TwoOperandEdgeCases)
{
    // With recycling on, an operation may build its result in an operand held once. It is off here
    // so that a can be checked for change afterwards.
    red.kept.digit_recycling = 0;
    // digit_add and digit_sub work on magnitudes; the caller has to sort out the signs. digit_add
    // gives |a| + |b| the sign of a, so 0 and -7 give 7, and digit_sub gives |a| - |b|, so -4 and
    // 0 give 4. digit_mod takes the sign of the dividend. Quotients are cut, not rounded, and
    // 1/30000 keeps three base digits after the point where 1/3 keeps two.
    const BinaryCase cases[] = {
        {"carry into a new top digit", digit_add, "9999.", "1.", "10000"},
        {"add keeps the sign of a", digit_add, "-2.5", "-0.75", "-3.25"},
        {"add zero first operand", digit_add, "0.", "-7.", "7"},
        {"add zero second operand", digit_add, "-7.", "0.", "-7"},
        {"sub smaller magnitude", digit_sub, "3.", "10.", "-7"},
        {"sub borrows across digits", digit_sub, "100000000.", "0.0001", "99999999.9999"},
        {"sub equal magnitudes", digit_sub, "-5.5", "5.5", "0"},
        {"sub zero subtrahend", digit_sub, "-4.", "0.", "4"},
        {"sub zero minuend", digit_sub, "0.", "4.", "-4"},
        {"mul signs", digit_mul, "-12.5", "4.", "-50"},
        {"mul by a power of the base", digit_mul, "123.456", "10000.", "1234560"},
        {"mul by zero", digit_mul, "0.", "-3.", "0"},
        {"one third", digit_div, "1.", "3.", "0.33333333"},
        {"ten thirds", digit_div, "10.", "3.", "3.33333333"},
        {"small quotients keep more places", digit_div, "1.", "30000.", "0.000033333333"},
        {"division sign", digit_div, "-7.", "2.", "-3.5"},
        {"long divisor", digit_div, "1.", "12345678.9", "0.000000081"},
        {"zero dividend", digit_div, "0.", "5.", "0"},
        {"7 mod -2", digit_mod, "7.", "-2.", "1"},
        {"-7 mod 2", digit_mod, "-7.", "2.", "-1"},
        {"mod by one", digit_mod, "12.5", "-1.", "0.5"},
        {"integer mod by one", digit_mod, "-12.", "1.", "0"},
        {"mod of a smaller operand", digit_mod, "-1.5", "4.", "-1.5"},
        {"mod of reals", digit_mod, "10.5", "3.", "1.5"},
        {"mod with long operands", digit_mod, "123456789012345678901.", "9876543210.", "3395061631"},
    };
    for (const auto &c : cases) {
        const uint32_t a = num(c.a), b = num(c.b);
        // take hands back the text and gives up the reference to the result, so a and b are all
        // that is left to release.
        EXPECT_EQ(take(c.op(a, b)), c.result) << c.name;
        EXPECT_EQ(exact(a), bc_normal(c.a[0] == '+' ? c.a + 1 : c.a)) << c.name << ": the operand is unchanged";
        ref_release(a);
        ref_release(b);
    }
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(DigitTest, SmallIntegerSumsAndDifferencesAreInNormalForm)
{
    // Sums and differences of integers up to three digits are formed as machine words: each
    // result must have the digits, exponent and sign of the same number read from its text.
    const BinaryCase cases[] = {
        {"one digit", digit_add, "2.", "3.", "5."},
        {"a carry leaves a low zero digit", digit_add, "9999.", "1.", "10000."},
        {"a carry into the third position", digit_add, "99999999.", "1.", "100000000."},
        {"a carry past the third position", digit_add, "999999999999.", "1.", "1000000000000."},
        {"four digits", digit_add, "999999999999.", "999999999999.", "1999999999998."},
        {"negative sum", digit_add, "-20000.", "-3.", "-20003."},
        {"a wider operand goes the long way", digit_add, "1000000000000.", "1.", "1000000000001."},
        {"a borrow across a digit", digit_sub, "10000.", "1.", "9999."},
        {"a smaller minuend", digit_sub, "1.", "10000.", "-9999."},
        {"equal", digit_sub, "123456789.", "123456789.", "0."},
        {"a fraction goes the long way", digit_sub, "3.5", "1.", "2.5"},
    };
    // Both settings have to agree: with recycling on, the result may be put into an operand, whose
    // old digits, exponent and sign must then all be replaced.
    for (int recycling : {0, 1}) {
        red.kept.digit_recycling = recycling;
        for (const auto &c : cases) {
            // Printed text could hide a stored zero digit, so the parts are compared with those of
            // a number read from text. 9999 + 1 must end as the single digit 1 with exponent 1,
            // not as 1 and 0.
            const uint32_t a = num(c.a), b = num(c.b), want = num(c.result);
            const uint32_t got = c.op(a, b);
            EXPECT_EQ(digits_of(got), digits_of(want)) << c.name;
            EXPECT_EQ(dig_exp(got), dig_exp(want)) << c.name;
            EXPECT_EQ(dig_sign(got), dig_sign(want)) << c.name;
            // got may be the same object as a or b. It then holds a second reference, so releasing
            // all four is right in either case.
            for (uint32_t x : {a, b, want, got})
                ref_release(x);
        }
    }
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(DigitTest, SmallIntegerComparisonsFollowTheSigns)
{
    // The pairs cover equal lengths with different signs, such as -20000 and 10000, zero on either
    // side, and the step from three base digits to four at 1000000000000.
    const struct {
        const char *a, *b;
        int lt;
    } cases[] = {
        {"2.", "3.", 1}, {"3.", "2.", 0}, {"3.", "3.", 0}, {"-3.", "2.", 1}, {"2.", "-3.", 0},
        {"-3.", "-2.", 1}, {"-2.", "-3.", 0}, {"-2.", "-2.", 0}, {"0.5", "0.7", 1}, {"-0.5", "0.25", 1},
        {"9999.", "10000.", 1}, {"-10000.", "-9999.", 1}, {"-20000.", "10000.", 1}, {"20001.", "20001.", 0},
        {"0.", "-10000.", 0}, {"-10000.", "0.", 1}, {"999999999999.", "1000000000000.", 1},
    };
    for (const auto &c : cases) {
        const uint32_t a = num(c.a), b = num(c.b);
        EXPECT_EQ(digit_lt(a, b), c.lt) << c.a << " lt " << c.b;
        // a < b and b <= a exclude each other and one of them holds, so a single expected value
        // checks both functions.
        EXPECT_EQ(digit_le(b, a), 1 - c.lt) << c.b << " le " << c.a;
        ref_release(a);
        ref_release(b);
    }
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(DigitTest, DivisionAndRemainderByZeroAnswerNull)
{
    const uint32_t a = num("5."), zero = num("0.");
    // Zero isn't allocated anew: num answers the shared object dig0 with one more reference, which
    // is why it is released below like any other number.
    EXPECT_EQ(zero, red.heap.dig0);
    // 0 is the null reference, not the number zero, which would be dig0. Callers have to test for
    // it before they use the result.
    EXPECT_EQ(digit_div(a, zero), 0u);
    EXPECT_EQ(digit_mod(a, zero), 0u);
    ref_release(a);
    ref_release(zero);
}

TEST_F(DigitTest, ComparisonsOrderSignsMagnitudesAndZero)
{
    // Strictly ascending, so that the position in this list decides the expected answer of every
    // comparison. 10000 and 10000.0001 agree in their first digit and differ in the fraction
    // alone.
    const char *ordered[] = {"-10000.", "-12.5", "-12.", "-0.5", "0.", "0.00001", "0.5", "9999.",
                             "10000.", "10000.0001"};
    std::vector<uint32_t> xs;
    for (const char *t : ordered)
        xs.push_back(num(t));
    // All ordered pairs are compared, each number with itself included, so both argument orders of
    // every pair are covered.
    for (size_t i = 0; i < xs.size(); ++i)
        for (size_t j = 0; j < xs.size(); ++j) {
            EXPECT_EQ(digit_lt(xs[i], xs[j]), int(i < j)) << ordered[i] << " < " << ordered[j];
            EXPECT_EQ(digit_le(xs[i], xs[j]), int(i <= j)) << ordered[i] << " <= " << ordered[j];
            EXPECT_EQ(digit_eq(xs[i], xs[j]), int(i == j)) << ordered[i] << " = " << ordered[j];
        }
    for (uint32_t x : xs)
        ref_release(x);
}

TEST_F(DigitTest, OneOperandOperations)
{
    red.kept.digit_recycling = 0;
    // floor goes down and ceil up whatever the sign, trunc goes towards zero, and frac keeps the
    // sign: -123456.789 gives -0.789. A result of zero has no sign, so ceil of -0.5 is "0".
    // Rounding up can carry into a new digit (9999.5 to 10000), and the fraction of 5.00001 starts
    // with a zero digit that has to be dropped.
    const UnaryCase cases[] = {
        {"floor", digit_floor, "-0.5", "-1"},
        {"ceil", digit_ceil, "-0.5", "0"},
        {"floor", digit_floor, "-1.5", "-2"},
        {"trunc", digit_trunc, "-1.5", "-1"},
        {"ceil", digit_ceil, "0.25", "1"},
        {"floor", digit_floor, "0.25", "0"},
        {"ceil", digit_ceil, "9999.5", "10000"},
        {"floor", digit_floor, "-99999999.01", "-100000000"},
        {"floor of an integer", digit_floor, "-3.", "-3"},
        {"trunc drops low zero digits", digit_trunc, "10000.5", "10000"},
        {"trunc below one", digit_trunc, "-0.9", "0"},
        {"frac", digit_frac, "-123456.789", "-0.789"},
        {"frac with zero top fraction digit", digit_frac, "5.00001", "0.00001"},
        {"frac of an integer", digit_frac, "12.", "0"},
        {"frac below one", digit_frac, "0.75", "0.75"},
        {"abs", digit_abs, "-12.5", "12.5"},
        {"neg", digit_neg, "12.5", "-12.5"},
        {"neg of zero", digit_neg, "0.", "0"},
    };
    for (const auto &c : cases) {
        const uint32_t x = num(c.x);
        EXPECT_EQ(take(c.op(x)), c.result) << c.name << " " << c.x;
        ref_release(x);
    }
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(DigitTest, MultiplicationPrecisionCutsWithoutRounding)
{
    // The default format is replaced by one with 4 decimal places of multiplication precision,
    // which is one base digit after the first.
    start(Format{.mult_precision = 4});
    // The digits expected below hold for this cut alone, so the test stops if the setting comes
    // out differently.
    ASSERT_EQ(red.kept.prec_mult, 1);
    red.kept.digit_recycling = 0;
    struct Case {
        const char *a, *b;
        std::vector<uint32_t> digits;
    } cases[] = {
        // 817 0188 | 6762 8390: the cut keeps 0188 where rounding would give 0189.
        {"18470054.", "44234785.", {817, 188}},
        // 9999 9998 | 0000 0001: the lowest product is skipped, so its carry is missing too.
        {"99999999.", "99999999.", {9999, 9997}},
    };
    for (const auto &c : cases) {
        const uint32_t a = num(c.a), b = num(c.b);
        const uint32_t p = digit_mul(a, b);
        EXPECT_EQ(digits_of(p), c.digits) << c.a;
        // The full products have four base digits. Dropping the two lowest must leave the exponent
        // at 3, or the value would shrink by powers of the base.
        EXPECT_EQ(dig_exp(p), 3) << c.a;
        for (uint32_t x : {a, b, p})
            ref_release(x);
    }
}

TEST_F(DigitTest, RecyclingChangesOperandsHeldOnce)
{
    // 5 - x for a negative temporary x of two base digits: the sum is built in x itself.
    const uint32_t five = num("5."), x = num("-12345.");
    // digit_add adds magnitudes under the sign of its first operand, so 5 and -12345 give 12350.
    // The sum lies in x, and the old minus sign of x must be gone as well.
    const uint32_t r = digit_add(five, x);
    EXPECT_EQ(r, x);
    // x and r name one object. The operation added a reference for its result, so the caller still
    // releases the operand and the result separately.
    EXPECT_EQ(ref_count(x), 2u);
    EXPECT_EQ(exact(r), "12350");
    ref_release(x);
    ref_release(five);
    EXPECT_EQ(take(r), "12350");

    // A low zero digit left by the in-place sum is dropped: 1.5 + 10000.5 is an integer.
    const uint32_t big = num("10000.5"), half = num("1.5");
    // In base digits 1|0|5000 plus 1|5000 is 1|2|0, the value 10002. If the last zero stayed, the
    // number would look as if it had a fraction.
    const uint32_t sum = digit_add(half, big);
    EXPECT_EQ(sum, big);
    EXPECT_EQ(digits_of(sum), (std::vector<uint32_t>{1, 2}));
    // An integer has the shared zero as its fraction. digit_frac took a reference on it, which the
    // next line gives back.
    EXPECT_EQ(digit_frac(sum), red.heap.dig0);
    ref_release(red.heap.dig0);
    for (uint32_t y : {big, half, sum})
        ref_release(y);

    // A product by a power of the base only moves the exponent of the operand held once.
    const uint32_t m = num("-1.25"), shift = num("10000.");
    // -1.25 keeps its digits 1 and 2500 while the exponent goes from 0 to 1, which makes -12500.
    const uint32_t moved = digit_mul(m, shift);
    EXPECT_EQ(moved, m);
    EXPECT_EQ(exact(moved), "-12500");
    for (uint32_t w : {m, shift, moved})
        ref_release(w);

    // A unary operation reuses its operand; one held twice is copied.
    const uint32_t y = num("-2.5");
    // The fraction digit is dropped within y itself. After y is released, t holds the last
    // reference and the number must still be whole.
    const uint32_t t = digit_trunc(y);
    EXPECT_EQ(t, y);
    ref_release(y);
    EXPECT_EQ(take(t), "-2");
    const uint32_t z = num("2.5");
    // The second reference stands for another user of z. Changing the sign in place would change
    // that user's number too, so digit_neg has to copy.
    ref_inc(z);
    const uint32_t n = digit_neg(z);
    EXPECT_NE(n, z);
    EXPECT_EQ(take(n), "-2.5");
    EXPECT_EQ(exact(z), "2.5");
    ref_release(z);
    ref_release(z);
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(DigitTest, InPlaceCarryPastTheTopIsAnInternalFault)
{
    // Only a number outside the normal form can carry past the top of the covering operand.
    const uint32_t into = num("123456789.5"), other = num("0.5");
    // Digits lie lowest first in memory, the reverse of what digits_of shows. Adding 0.5 makes
    // d[0] 10000, the carry runs through both 9999s, and d[3] becomes 20001, still over the base
    // with no digit above it to take the carry.
    const auto spoil = [&] {
        uint32_t *d = heap_at(dig_data(into));
        d[3] = 20000;
        d[2] = d[1] = 9999;
        d[0] = 5000;
    };
    spoil();
    EXPECT_EQ(fatal_message([&] { digit_add(into, other); }), "dig-add: uebertrag (1) !");
    // The digits are set again because the stopped addition was working in place on them.
    spoil();
    // With the operands exchanged the longer number is the second one. The other branch of the
    // addition runs, which its own number in the message shows.
    EXPECT_EQ(fatal_message([&] { digit_add(other, into); }), "dig-add: uebertrag (2) !");
    ref_release(into);
    ref_release(other);
}

TEST_F(DigitTest, IntegerConversions)
{
    // 0 and 1 come back as the shared constants, each with a new reference that has to be
    // released.
    EXPECT_EQ(conv_int_digit(0), red.heap.dig0);
    EXPECT_EQ(conv_int_digit(1), red.heap.dig1);
    ref_release(red.heap.dig0);
    ref_release(red.heap.dig1);
    // The largest 32 bit value needs three base digits, 42|9496|7295, and must be taken as
    // unsigned.
    EXPECT_EQ(take(conv_int_digit(4294967295u)), "4294967295");
    EXPECT_EQ(take(conv_int_digit(20000)), "20000");

    // value counts only where ok is 1. With base 10000 the conversion takes integers of at most
    // two base digits, so 99999999 passes and 100000000 is refused although it would fit into 32
    // bits. Numbers with a fraction are refused, not cut.
    struct Case {
        const char *text;
        int ok;
        int32_t value;
    } cases[] = {
        {"0.", 1, 0}, {"9999.", 1, 9999}, {"-10000.", 1, -10000}, {"99999999.", 1, 99999999},
        {"100000000.", 0, 0}, {"12.5", 0, 0}, {"0.5", 0, 0},
    };
    for (const auto &c : cases) {
        const uint32_t x = num(c.text);
        int32_t v = -1;
        EXPECT_EQ(conv_digit_int(x, &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
        ref_release(x);
    }
}

TEST_F(DigitTest, ConversionToIntegerFailsBeyond32Bits)
{
    start(Format{.base = 65535});
    const uint32_t x = num("4294836224."); // 65535 x 65534 + 65534: two base digits
    int32_t v = 0;
    // Two digits are within the permitted length, so the refusal that follows must come from the
    // check of the value against the range of int32_t.
    EXPECT_EQ(dig_n(x), 2u);
    EXPECT_EQ(conv_digit_int(x, &v), 0);
    ref_release(x);
    // The lower end of the range: the magnitude 2147483648 is one more than the largest positive
    // int32_t, so it has to be accepted for negative numbers.
    const uint32_t y = num("-2147483648.");
    EXPECT_EQ(conv_digit_int(y, &v), 1);
    EXPECT_EQ(v, INT32_MIN);
    ref_release(y);
}

// The second argument is the number of base digits kept from the top, and the exponent and sign
// stay. Of 1|2345|6789|0001 two digits leave -123450000 and three drop the fraction. A count
// beyond the length gives the whole number.
TEST_F(DigitTest, SubDigKeepsTheTopDigits)
{
    const uint32_t x = num("-123456789.0001");
    EXPECT_EQ(take(sub_dig(x, 2)), "-123450000");
    EXPECT_EQ(take(sub_dig(x, 9)), "-123456789.0001");
    EXPECT_EQ(take(sub_dig(x, 3)), "-123456789");
    ref_release(x);
}

TEST_F(DigitTest, ExhaustedHeapGivesNullOrTheFatalStop)
{
    red.kept.digit_recycling = 0;
    const uint32_t a = num("123456789.123"), b = num("987654321.5");
    // The countdown makes the nth allocation from now fail. Two rounds cover a failure at the
    // first allocation of an operation and one at the second, when part of the result already
    // exists and must be freed again.
    for (int n = 1; n <= 2; ++n) {
        heap_test.fail_countdown = n;
        EXPECT_EQ(digit_mul(a, b), 0u) << "allocation " << n;
        // The failure uses the countdown up, so it is set anew before each call.
        heap_test.fail_countdown = n;
        EXPECT_EQ(digit_add(a, b), 0u) << "allocation " << n;
        heap_test.fail_countdown = n;
        // sub_dig has no null answer: it stops with a fatal message, so its callers need no test
        // for 0.
        EXPECT_EQ(fatal_message([&] { sub_dig(a, 2); }), "sub_dig : Heap out of space");
    }
    heap_test.fail_countdown = 0;
    // With the forced failures switched off, the same operands give the full product, so the
    // failed attempts left them unharmed.
    EXPECT_EQ(take(digit_mul(a, b)), "121932631295845145.0445");
    ref_release(a);
    ref_release(b);
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(DigitTest, CompactionDuringAnOperationKeepsOperandsIntact)
{
    red.kept.digit_recycling = 0;
    const uint32_t a = num("123456789012345678901234567890."), b = num("-0.000000000001");
    // From here the heap is compacted at every chance, which can move the operands' digits while
    // an operation allocates. An address taken before an allocation is then stale and has to be
    // fetched again through the reference.
    heap_test.compact_always = true;
    // digit_sub ignores the minus of b and takes 0.000000000001 away, so the borrow runs through
    // the whole fraction and every digit of the moved operand matters.
    EXPECT_EQ(take(digit_sub(a, b)), "123456789012345678901234567889.999999999999");
    EXPECT_EQ(take(digit_div(a, b)), "-123456789012345678901234567890000000000000");
    heap_test.compact_always = false;
    ref_release(a);
    ref_release(b);
}
