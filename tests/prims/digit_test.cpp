// Arithmetic and comparison on digit numbers (variable format) through reduce, checked against
// bc as an independent oracle over a table of operands: signs, zero, carries across base
// digits, long fractions. The precisions and the truncation come from the parameter record.
#include <gtest/gtest.h>
#include "../digits/bc_oracle.h"
#include "prim_text.h"

using primtext::app;

namespace {

const std::vector<std::string> OPERANDS = {
    "0", "1", "-1", "7", "-3", "2.5", "-0.0001", "9999", "10000", "-123456789.000123",
    "99999999999999999999.9999", "0.33333333", "99999999", "-10000",
};

// The operand in the assembler's notation: "-3" is "~3".
std::string asm_number(const std::string &s) { return s[0] == '-' ? "~" + s.substr(1) : s; }

// A result text in bc's notation.
std::string bc_number(std::string s)
{
    if (!s.empty() && s[0] == '~')
        s[0] = '-';
    return bc_normal(s);
}

bool is_zero(const std::string &s) { return s == "0"; }

// One operation: its function, its bc expression, and whether a zero divisor refuses it.
struct Operation {
    const char *function;
    const char *bc;  // %a and %b stand for the operands
    bool divides;
    bool boolean;    // bc answers 1 or 0 for true or false
};

const Operation OPERATIONS[] = {
    {"$plus", "%a + %b", false, false}, {"$minus", "%a - %b", false, false},
    {"$mult", "%a * %b", false, false}, {"$div", "%a / %b", true, false},
    {"$mod", "m(%a, %b)", true, false}, {"$lt", "%a < %b", false, true},
    {"$le", "%a <= %b", false, true},   {"$gt", "%a > %b", false, true},
    {"$ge", "%a >= %b", false, true},   {"$eq", "%a == %b", false, true},
    {"$ne", "%a != %b", false, true},   {"$max", "x(%a, %b)", false, false},
    {"$min", "n(%a, %b)", false, false},
};

std::string fill(std::string pattern, const std::string &a, const std::string &b)
{
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            out += "(" + (pattern[i + 1] == 'a' ? a : b) + ")";
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// bc's definitions: the remainder of the quotient truncated toward zero, max and min.
const char *BC_PRELUDE =
    "define m(a, b) { auto s, q; s = scale; scale = 0; q = a / b; scale = s; return (a - q * b); }\n"
    "define x(a, b) { if (a > b) return (a); return (b); }\n"
    "define n(a, b) { if (a <= b) return (a); return (b); }\n"
    "scale = 20\n";

} // namespace

TEST(DigitArithmetic, AgreesWithBcOverATableOfOperands)
{
    if (!bc_available())
        GTEST_SKIP() << "bc is not installed";
    struct Pending {
        std::string expr;
        std::string expected;  // filled from bc unless refused
        bool refused;
        bool boolean;
    };
    std::vector<Pending> cases;
    std::string script = BC_PRELUDE;
    for (const Operation &op : OPERATIONS)
        for (const std::string &a : OPERANDS)
            for (const std::string &b : OPERANDS) {
                bool refused = op.divides && is_zero(b);
                cases.push_back({app(op.function, asm_number(a), asm_number(b)), "", refused, op.boolean});
                if (!refused)
                    script += fill(op.bc, a, b) + "\n";
            }
    std::vector<std::string> lines = bc_run(script);
    size_t next = 0;
    for (Pending &c : cases)
        if (!c.refused) {
            ASSERT_LT(next, lines.size());
            c.expected = c.boolean ? (lines[next] == "1" ? "true" : "false") : lines[next];
            ++next;
        }
    ASSERT_EQ(next, lines.size());

    // Division at 30 decimals, written with 20: the written quotient is bc's at scale 20.
    PrimUnit unit(0, 20, 30);
    for (const Pending &c : cases) {
        SCOPED_TRACE(c.expr);
        Answer r = unit.reduce_text(c.expr);
        ASSERT_EQ(r.errorflag, 0) << r.errmes;
        if (c.refused) {
            EXPECT_EQ(r.text, primtext::as_sent(c.expr));
            EXPECT_EQ(r.steps, 0);
        } else {
            EXPECT_EQ(c.boolean ? r.text : bc_number(r.text), c.expected);
            EXPECT_EQ(r.steps, 1);
        }
    }
    EXPECT_EQ(heap_check(), "");
}

TEST(DigitArithmetic, OneOperandOperations)
{
    struct Case {
        std::string expr;
        std::string result;
    } cases[] = {
        {app("$abs", "~12.5"), "12.5"},        {app("$abs", "3"), "3"},
        {app("$neg", "12.5"), "~12.5"},        {app("$neg", "~0.0001"), "0.0001"},
        {app("$trunc", "~12.75"), "~12"},      {app("$trunc", "0.5"), "0"},
        {app("$frac", "~12.75"), "~0.75"},     {app("$frac", "10000"), "0"},
        {app("$floor", "~2.5"), "~3"},         {app("$floor", "~2"), "~2"},
        {app("$floor", "123456789012.5"), "123456789012"},
        {app("$ceil", "2.5"), "3"},            {app("$ceil", "~0.5"), "0"},
        {app("$ceil", "~123456789012.5"), "~123456789012"},
    };
    PrimUnit unit(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expr);
        Answer r = unit.reduce_text(c.expr);
        ASSERT_EQ(r.errorflag, 0) << r.errmes;
        EXPECT_EQ(r.text, c.result);
    }
    EXPECT_EQ(heap_check(), "");
}

TEST(DigitArithmetic, PrecisionsAndTruncationComeFromTheParameterRecord)
{
    struct Case {
        int32_t div_precision, mult_precision, truncation;
        std::string expr;
        std::string result;
    } cases[] = {
        // 5 decimals of division are 2 base digits: 0.3333 3333, written with 10 or 5 places.
        {5, -1, 10, app("$div", "1", "3"), "0.33333333"},
        {5, -1, 5, app("$div", "1", "3"), "0.33333"},
        {20, -1, 30, app("$div", "2", "3"), "0.66666666666666666666"},
        // 8 decimals of multiplication are 2 base digits: the product keeps its top 3, formed
        // from the partial products of positions 2 and up only:
        // [1 2345 6789] x [9 8765 4321] -> 12 | 1931 | 9347 (exact: 12 1932 6311 1263 5269).
        {5, 8, 5, app("$mult", "123456789", "987654321"), "121931934700000000"},
        {5, -1, 5, app("$mult", "123456789", "987654321"), "121932631112635269"},
        // Small integers: a product of two digits is whole at 1 base digit of precision (4
        // decimals); one of four digits keeps its top 3.
        {5, 4, 5, app("$mult", "1234", "5678"), "7006652"},
        {5, 4, 5, app("$mult", "~12345", "678"), "~8369910"},
        {5, 8, 5, app("$mult", "12345678", "87654321"), "1082152022370000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expr + " precision " + std::to_string(c.div_precision) + "/" +
                     std::to_string(c.mult_precision) + " truncation " + std::to_string(c.truncation));
        PrimUnit unit(0, c.truncation, c.div_precision);
        unit.parms.mult_precision = c.mult_precision;
        Answer r = unit.reduce_text(c.expr);
        ASSERT_EQ(r.errorflag, 0) << r.errmes;
        EXPECT_EQ(r.text, c.result);
    }
}

TEST(DigitArithmetic, DigitNumbersMeetOnlyNumbersOfTheirKind)
{
    PrimUnit unit(0);
    for (const std::string &e : {app("$plus", "2", "true"), app("$lt", "2.5", "str1 #00410014"),
                                 app("$mod", "x", "2"), app("$max", "list1 1", "2")}) {
        SCOPED_TRACE(e);
        Answer r = unit.reduce_text(e);
        EXPECT_EQ(r.text, primtext::as_sent(e));
        EXPECT_EQ(r.steps, 0);
    }
    EXPECT_EQ(unit.reduce_text(app("$eq", "2", "list1 1")).text, "false");
}
