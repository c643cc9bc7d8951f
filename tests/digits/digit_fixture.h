// A small reduction unit for the digit tests: the real stacks and heap, fresh for every test,
// with helpers that write number texts onto E the way the translator does, read texts back,
// and show a digit number exactly (its digits, independent of the unit's own writers).
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "digits/digits.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/heapcheck.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

struct Format {
    int32_t div_precision = 5;
    int32_t mult_precision = -1;
    int32_t truncation = 5;
    int32_t formated = 0;
    int32_t base = 10000;
};

class DigitTest : public ::testing::Test {
protected:
    char errmes[80] = {};

    void SetUp() override { start(Format{}); }
    void TearDown() override { EXPECT_EQ(heap_check(), ""); }

    // (Re)starts the unit with a number format and an empty heap.
    void start(const Format &f, int32_t heapsize = 400000, int32_t heapdes = 2000)
    {
        red.kept.errmes = errmes;
        heap_test = HeapTestSwitches{};
        heap_test.quiet = true;
        digit_set_format(f.div_precision, f.mult_precision, f.truncation, f.formated, f.base);
        red.kept.digit_recycling = 1;
        InitStackmanagement(20000, 1000, 1000);
        InitHeapManagement(heapsize, heapdes);
    }

    // Runs body and answers the message of the fatal stop it must end in.
    template <class Body> std::string fatal_message(Body body)
    {
        errmes[0] = '\0';
        try {
            body();
        } catch (const RedFatal &) {
            return errmes;
        }
        return "(no fatal stop)";
    }

    // Pushes the number text of s on E: "-12.5", "3." (integer text), "0.0" (no sign),
    // "2.5E+10." (mantissa, then the exponent as an integer text).
    static void push_text(const std::string &s)
    {
        std::string mantissa = s, exponent;
        if (auto e = s.find('E'); e != std::string::npos) {
            mantissa = s.substr(0, e);
            exponent = s.substr(e + 1);
        }
        push_chars(mantissa);
        if (!exponent.empty()) {
            push_chars(exponent);
            push_stack(red.S_e, con_make(EXPONENT, 2));
        }
    }

    // Pops one number text from E in the notation of push_text.
    static std::string pop_text()
    {
        std::string out;
        uint32_t w = pop_stack(red.S_e);
        std::string exponent;
        if (rw_constructor(w) && con_code(w) == EXPONENT) {
            exponent = "E" + pop_chars(pop_stack(red.S_e));
            w = pop_stack(red.S_e);
        }
        return pop_chars(w) + exponent;
    }

    // The number made from text s by st_dec.
    static uint32_t num(const std::string &s)
    {
        push_text(s);
        return st_dec();
    }

    // The text ret_dec writes for x (x's reference is given up).
    static std::string text_of(uint32_t x)
    {
        ret_dec(x);
        return pop_text();
    }

    // The exact decimal value of a base-10000 digit number: "-12.5", "0", "10000".
    static std::string exact(uint32_t x)
    {
        const uint32_t n = dig_n(x);
        const uint32_t *d = heap_at(dig_data(x));
        if (d[0] == 0)
            return "0";
        const int64_t low = int64_t{dig_exp(x)} - n + 1;
        std::string integer, fraction;
        for (int64_t p = std::max<int64_t>(dig_exp(x), 0); p >= std::min<int64_t>(low, 0); --p) {
            const int64_t i = p - low;
            const uint32_t digit = (i >= 0 && i < n) ? d[i] : 0;
            char four[5];
            std::snprintf(four, sizeof four, "%04u", digit);
            (p >= 0 ? integer : fraction) += four;
        }
        integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
        std::string out = (dig_sign(x) ? "-" : "") + (integer.empty() ? "0" : integer);
        return fraction.empty() ? out : out + "." + fraction;
    }

    // The digits of x, most significant first, and its exponent and sign.
    static std::vector<uint32_t> digits_of(uint32_t x)
    {
        const uint32_t *d = heap_at(dig_data(x));
        return std::vector<uint32_t>(std::reverse_iterator(d + dig_n(x)), std::reverse_iterator(d));
    }

    // exact(x), then x released.
    static std::string take(uint32_t x)
    {
        EXPECT_NE(x, 0u);
        std::string s = exact(x);
        ref_release(x);
        return s;
    }

private:
    // Pushes the characters of a text so that they read forward: "-12.5" under MINUS, "12.5" or
    // "+12.5" under PLUS, and "0.0" alone without a sign.
    static void push_chars(const std::string &s)
    {
        const bool signless = s == "0.0";
        const bool signed_text = s[0] == '-' || s[0] == '+';
        const std::string chars = signed_text ? s.substr(1) : s;
        for (size_t k = chars.size(); k-- > 0;)
            push_stack(red.S_e, (uint32_t(uint8_t(chars[k])) << 16) | (k + 1 == chars.size() ? 6u : 7u));
        if (!signless)
            push_stack(red.S_e, con_make(s[0] == '-' ? MINUS : PLUS, 1));
    }

    // Pops the characters after the word w (a sign constructor or, signless, the first character).
    static std::string pop_chars(uint32_t w)
    {
        std::string out;
        if (rw_constructor(w))
            out = con_code(w) == MINUS ? "-" : "+";
        else
            out = char(rw_char_code(w));
        if (rw_constructor(w) || rw_char_more(w)) {
            do {
                w = pop_stack(red.S_e);
                out += char(rw_char_code(w));
            } while (rw_char_more(w));
        }
        return out;
    }
};
