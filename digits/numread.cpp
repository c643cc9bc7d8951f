// Readers of number texts: st_dec (a text on E to a scalar or digit descriptor), vali and
// valr (texts to machine numbers), and sts_dec (a C string to a static digit number). In
// base 10000 decimal digits group into base digits directly; other bases build the value
// by arithmetic, dividing by ten at the precision of the digits already there.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include "digits/digits.h"
#include "digits/number.h"
#include "reduce/callouts.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

namespace {

constexpr const char *WRONG_NUMBER_TEXT = "st_dec: wrong number text";

// The decimal content of a number text: value = (-1)^neg x digits x 10^e10, digits beginning
// with a non-zero digit (empty for zero); trailing zeros are kept as written.
struct DecimalText {
    bool neg = false;
    std::string digits;
    int64_t e10 = 0;
};

// The real zero 0.0, the one number text without a sign.
constexpr uint32_t REAL_ZERO[3] = {0x00300007, 0x002E0007, 0x00300006};

constexpr bool is_point(uint32_t w) { return (w & 0xFFFF000E) == 0x002E0006; }
constexpr bool is_last(uint32_t w) { return (w & 1) == 0; }
constexpr bool is_exponent(uint32_t w) { return con_code(w) == EXPONENT; }
constexpr int digit_of(uint32_t w) { return int(rw_char_code(w)) - '0'; }

// Adds one mantissa character to t; after tells whether the point has been passed.
void take_char(DecimalText &t, char c, bool after)
{
    if (!t.digits.empty() || c != '0')
        t.digits += c;
    if (after)
        --t.e10;
}

// Pops the mantissa characters of a text from E, the sign word already popped.
void read_mantissa(DecimalText &t)
{
    bool after = false;
    uint32_t w;
    do {
        w = pop_stack(red.S_e);
        if (is_point(w))
            after = true;
        else
            take_char(t, char('0' + digit_of(w)), after);
    } while (!is_last(w));
}

// Pops one number text from E.
DecimalText read_text()
{
    DecimalText t;
    uint32_t w = pop_stack(red.S_e);
    if (is_exponent(w)) {
        t.e10 = vali();
        w = pop_stack(red.S_e);
    }
    t.neg = con_code(w) != PLUS;
    read_mantissa(t);
    return t;
}

DecimalText parse_string(const char *text, int32_t e10)
{
    DecimalText t;
    t.e10 = e10;
    t.neg = *text == '-';
    bool after = false;
    for (const char *p = text + (t.neg ? 1 : 0); *p; ++p) {
        if (*p == '.')
            after = true;
        else
            take_char(t, *p, after);
    }
    return t;
}

// Base 10000: trailing zeros go into the exponent, the exponent is aligned to four decimal
// places, and every four decimal digits form one base digit.
Scratch group_decimals(DecimalText t)
{
    while (!t.digits.empty() && t.digits.back() == '0') {
        t.digits.pop_back();
        ++t.e10;
    }
    Scratch s;
    s.neg = t.neg;
    if (t.digits.empty())
        return s;
    const int64_t pad = ((t.e10 % 4) + 4) % 4;
    t.digits.append(size_t(pad), '0');
    t.e10 -= pad;
    const size_t nd = (t.digits.size() + 3) / 4;
    for (size_t i = 0; i < nd; ++i) {
        const size_t end = t.digits.size() - 4 * i;
        const size_t begin = end >= 4 ? end - 4 : 0;
        s.d.push_back(uint32_t(std::stoul(t.digits.substr(begin, end - begin))));
    }
    s.exp = t.e10 / 4 - 1 + int64_t(nd);
    s.too_long = nd > size_t(DIGIT_MAX_DIGITS);
    digit_normalise(s);
    return s;
}

Scratch small(uint32_t d, int64_t exp = 0)
{
    Scratch s;
    s.d = {d};
    s.exp = exp;
    return s;
}

// Ten as a digit number of the current base.
Scratch ten() { return red.kept.base == 10 ? small(1, 1) : small(10); }

// Other bases: the digits by x = 10x + digit, then the decimal exponent by multiplying by ten,
// or by dividing by ten with the precision set to one digit more than the number has.
Scratch build_by_arithmetic(const DecimalText &t)
{
    const uint32_t base = uint32_t(red.kept.base);
    Scratch x;
    for (char c : t.digits) {
        const Scratch digit = small(uint32_t(c - '0'));
        if (x.d.empty()) {
            x = digit;
            continue;
        }
        x = digit_mag_add(digit_mag_mul(x.view(), ten().view(), base, 0).view(), digit.view(), base);
        if (x.too_long)
            return x;
    }
    if (x.d.empty())
        return x;
    Scratch step = ten();
    for (int64_t k = t.e10; k > 0 && !x.too_long; k /= 2) {
        if (k % 2)
            x = digit_mag_mul(x.view(), step.view(), base, 0);
        if (k > 1)
            step = digit_mag_mul(step.view(), step.view(), base, 0);
        if (step.too_long)
            x.too_long = true;
    }
    for (int64_t k = t.e10; k < 0 && !x.d.empty() && !x.too_long; ++k) {
        const Scratch by = ten();
        const int64_t low = digit_quotient_low(x.view(), by.view(), base, int32_t(x.d.size()) + 1);
        x = digit_mag_div(x.view(), by.view(), base, low);
        if (x.exp < std::numeric_limits<int32_t>::min())
            x.too_long = true;
    }
    x.neg = t.neg;
    return x;
}

// Checks the number text k words below the top of E (a sign over digit characters with one
// point, the signless real zero, or an exponent over two such texts) before anything reads it; answers the index of
// the word after it. An expression from outside may put any words under a sign.
uint32_t check_text(uint32_t k, bool exponent_allowed)
{
    uint32_t w = mid_stack(red.S_e, k++);
    if (exponent_allowed && is_exponent(w) && con_arity(w) == 2)
        return check_text(check_text(k, false), false);
    const uint32_t sign = con_code(w);
    if (w == REAL_ZERO[0] && k + 1 < size_of_stack(red.S_e) && mid_stack(red.S_e, k) == REAL_ZERO[1]
        && mid_stack(red.S_e, k + 1) == REAL_ZERO[2])
        return k + 2;
    if (!rw_constructor(w) || (sign != PLUS && sign != MINUS) || con_arity(w) != 1)
        post_mortem(WRONG_NUMBER_TEXT);
    int digits = 0, points = 0;
    do {
        w = mid_stack(red.S_e, k++);
        const uint32_t c = rw_char_code(w);
        if (!rw_digit_char(w) || (c != '.' && (c < '0' || c > '9')))
            post_mortem(WRONG_NUMBER_TEXT);
        (c == '.' ? points : digits) += 1;
    } while (rw_char_more(w));
    if (points != 1 || digits == 0)
        post_mortem(WRONG_NUMBER_TEXT);
    return k;
}

bool is_one(const Scratch &s) { return s.d.size() == 1 && s.d[0] == 1 && s.exp == 0 && !s.neg; }

uint32_t fixed_format_scalar()
{
    int isreal = 0;
    const double value = valr(&isreal);
    const uint32_t d = new_desc_with(make_header(1, C_SCALAR, isreal ? TY_REAL : TY_INTEGER));
    if (d == 0)
        post_mortem("st_dec: Heap out of space");
    if (isreal)
        set_scal_real(d, float(value));
    else
        set_scal_int(d, int32_t(value));
    return d;
}

} // namespace

int32_t vali()
{
    const uint32_t sign = pop_stack(red.S_e);
    int64_t value = 0;
    uint32_t w;
    while (((w = pop_stack(red.S_e)) & 0xF) == 7)
        value = std::min<int64_t>(value * 10 + digit_of(w), std::numeric_limits<int32_t>::max());
    return con_code(sign) == PLUS ? int32_t(value) : int32_t(-value);
}

double valr(int *isreal)
{
    uint32_t w = pop_stack(red.S_e);
    double scale = 1.0;
    if (is_exponent(w)) {
        const int32_t e = vali();
        for (int32_t k = 0; k < e && std::isfinite(scale); ++k)
            scale *= 10.0;
        for (int32_t k = 0; k > e && scale != 0.0; --k)
            scale /= 10.0;
        w = pop_stack(red.S_e);
    }
    const double sign = con_code(w) == MINUS ? -1.0 : 1.0;
    double value = 0.0;
    while (!is_point(w = pop_stack(red.S_e)))
        value = value * 10 + digit_of(w);
    *isreal = !is_last(w);
    for (double weight = 0.1; !is_last(w); weight /= 10.0) {
        w = pop_stack(red.S_e);
        value += digit_of(w) * weight;
    }
    const double magnitude = value * scale;
    if (magnitude >= 2147483647.0 || magnitude != double(int32_t(magnitude)))
        *isreal = 1;
    return magnitude * sign;
}

uint32_t st_dec()
{
    check_text(0, true);
    if (red.kept.formated)
        return fixed_format_scalar();
    const DecimalText t = read_text();
    const Scratch s = red.kept.base == 10000 ? group_decimals(t) : build_by_arithmetic(t);
    if (red.kept.base != 10000 && is_one(s)) {
        ref_inc(red.heap.dig1);
        return red.heap.dig1;
    }
    const uint32_t d = digit_make(s);
    if (d == 0)
        post_mortem("st_dec: Heap out of space");
    return d;
}

uint32_t sts_dec(const char *text, int32_t e10)
{
    const char *rest = text + (*text == '-' ? 1 : 0);
    while (rest[0] == '0' && rest[1] != '\0')
        ++rest;
    if (red.kept.base == 10000 && std::char_traits<char>::length(rest) >= 126)
        post_mortem("sts_dec: try to create digit_string of illegal length");
    const DecimalText t = parse_string(text, e10);
    Scratch s = red.kept.base == 10000 ? group_decimals(t) : build_by_arithmetic(t);
    if (s.d.empty())
        s = small(0);
    const uint32_t d = new_desc_with(make_header(2, C_DIGIT, TY_DIGIT));
    if (d == 0 || s.too_long || s.exp < std::numeric_limits<int32_t>::min()
        || s.exp > std::numeric_limits<int32_t>::max() || !newheap(uint32_t(s.d.size()), &dig_data(d)))
        post_mortem(STS_DEC_NO_SPACE);
    desc_at(d).w1 = pack16(s.neg ? 1 : 0, uint32_t(s.d.size()));
    set_dig_exp(d, int32_t(s.exp));
    std::copy(s.d.begin(), s.d.end(), heap_at(dig_data(d)));
    ++red.heap.stdesccnt;
    return d;
}
