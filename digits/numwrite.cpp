// Writers of number texts onto E: convi (machine integer), convr (machine real, cut to red.kept.trunc
// places, in fixed or exponent notation) and ret_dec (digit number, cut to red.kept.trunc places).
// Texts are pushed from their last character to their first, so they read forward from the
// top of E; every push goes through the stack manager's overflow check.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include "digits/digits.h"
#include "digits/number.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

namespace {

constexpr uint32_t PLUS_W = 0x0001002C;       // sign constructors of a text
constexpr uint32_t MINUS_W = 0x0001003C;
constexpr uint32_t EXPONENT_W = 0x000200BC;   // exponent text, then mantissa text

void push_char(char c, bool last) { push_stack(red.S_e, (uint32_t(uint8_t(c)) << 16) | (last ? 6u : 7u)); }
void push_sign(bool neg) { push_stack(red.S_e, neg ? MINUS_W : PLUS_W); }

// Pushes a text of integer digits (most significant first) and fraction digits: the fraction
// without its trailing zeros, the point, the integer part without leading zeros (at least "0").
void push_decimal(std::string_view integer, std::string_view fraction)
{
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    const size_t lead = std::min(integer.find_first_not_of('0'), integer.size());
    integer.remove_prefix(lead);
    for (size_t k = fraction.size(); k-- > 0;)
        push_char(fraction[k], k + 1 == fraction.size());
    push_char('.', fraction.empty());
    if (integer.empty())
        push_char('0', false);
    for (size_t k = integer.size(); k-- > 0;)
        push_char(integer[k], false);
}

// The decimal digit of |v| at decimal position p (0 units, -1 the first fraction place);
// base 10000 only.
char decimal_digit(DigitView v, int64_t p)
{
    static constexpr uint32_t powers[4] = {1, 10, 100, 1000};
    const int64_t bp = p >= 0 ? p / 4 : -((-p + 3) / 4);
    const int64_t i = bp - v.low();
    if (i < 0 || i >= int64_t(v.d.size()))
        return '0';
    return char('0' + v.d[size_t(i)] / powers[p - 4 * bp] % 10);
}

// Room left on E for a text.
int64_t room_on_e() { return static_cast<int64_t>(stack_headroom(red.S_e)); }

// A text longer than E can hold ends in E's overflow stop before anything is built for it.
void check_room(int64_t characters)
{
    if (characters > room_on_e())
        stack_error("stackmanager: Stackoverflow on Stack", red.S_e.name);
}

// Base 10000: the decimal digits are read straight from the base digits. The fraction runs
// from the first place down to the last one kept, but never below x's lowest digit.
void write_base_10000(DigitView v)
{
    const int64_t places = std::max(red.kept.trunc, 0);
    const int64_t top = 4 * int64_t{v.exp} + 3;
    const int64_t lowest = std::max<int64_t>(-places, 4 * v.low());
    std::string fraction;
    if (top >= lowest && lowest <= -1) {
        const int64_t start = std::min<int64_t>(-1, top);
        check_room(-1 - start);
        fraction.assign(size_t(-1 - start), '0');
        for (int64_t p = start; p >= lowest; --p)
            fraction += decimal_digit(v, p);
    }
    std::string integer;
    if (top >= 0) {
        check_room(top - 2);
        for (int64_t p = top; p >= 0; --p)
            integer += decimal_digit(v, p);
    }
    push_decimal(integer, fraction);
}

// Decimal digits of the integer |n| (positions 0 and up only), most significant first.
std::string integer_decimals(Scratch n)
{
    const uint32_t base = uint32_t(red.kept.base);
    std::string out;
    const Scratch ten_thousand = [&] {
        Scratch s;
        for (uint64_t r = 10000; r != 0; r /= base)
            s.d.push_back(uint32_t(r % base));
        s.exp = int64_t(s.d.size()) - 1;
        digit_normalise(s);
        return s;
    }();
    while (!n.d.empty()) {
        const Scratch q = digit_mag_div(n.view(), ten_thousand.view(), base, 0);
        const Scratch back = digit_mag_mul(q.view(), ten_thousand.view(), base, 0);
        const Scratch r = digit_mag_sub(n.view(), back.view(), base);
        uint32_t chunk = 0;
        for (size_t k = r.d.size(); k-- > 0;)
            chunk = chunk * base + r.d[k];
        for (int64_t k = r.exp + 1 - int64_t(r.d.size()); k > 0; --k)
            chunk *= base;
        for (int i = 0; i < 4; ++i, chunk /= 10)
            out += char('0' + chunk % 10);
        n = q;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Other bases: |v| x 10^places cut to an integer, written with places decimals. With red.kept.trunc 0
// every place of a finite expansion is written, but no more than the fraction's base digits
// can need (bits per base digit each) plus the division precision, nor more than E can hold.
void write_other_base(DigitView v)
{
    const uint32_t base = uint32_t(red.kept.base);
    const int64_t free_e = room_on_e();
    int64_t places = red.kept.trunc;
    if (red.kept.trunc == 0) {
        const int64_t fraction_digits = std::max<int64_t>(0, -v.low());
        places = fraction_digits * int64_t(std::ceil(std::log2(double(base)))) + std::max(red.req.prec10, 0);
    }
    places = std::clamp<int64_t>(places, 0, free_e);
    const double integer_places = (double(v.exp) + 1) * std::log10(double(base));
    if (integer_places > double(free_e))
        check_room(std::numeric_limits<int64_t>::max());
    Scratch scaled;
    scaled.d.assign(v.d.begin(), v.d.end());
    scaled.exp = v.exp;
    const Scratch ten = base == 10 ? Scratch{{1}, 1} : Scratch{{10}, 0};
    Scratch step = ten;
    for (int64_t k = places; k > 0 && !scaled.too_long; k /= 2) {
        if (k % 2)
            scaled = digit_mag_mul(scaled.view(), step.view(), base, 0);
        if (k > 1)
            step = digit_mag_mul(step.view(), step.view(), base, 0);
        scaled.too_long = scaled.too_long || step.too_long;
    }
    if (scaled.too_long)
        post_mortem("ret-dec: Heap out of space");
    const Scratch whole = digit_mag_div(scaled.view(), Scratch{{1}, 0}.view(), base, 0);
    std::string text = integer_decimals(whole);
    if (text.size() <= size_t(places))
        text.insert(0, size_t(places) - text.size() + 1, '0');
    const std::string_view all(text);
    push_decimal(all.substr(0, all.size() - size_t(places)), all.substr(all.size() - size_t(places)));
}

} // namespace

void convi(int32_t v)
{
    if (v == std::numeric_limits<int32_t>::min())
        post_mortem("convi :  integer overflow");
    const std::string digits = std::to_string(v < 0 ? -int64_t{v} : int64_t{v});
    push_decimal(digits, "");
    push_sign(v < 0);
}

void convr(double v)
{
    if (!std::isfinite(v))
        post_mortem("convr : number out of range");
    const bool neg = v < 0;
    v = std::fabs(v);
    if (red.kept.trunc > 0) {
        double p = v;
        for (int k = 0; k < red.kept.trunc; ++k)
            p *= 10.0;
        if (p <= 2147483647.0) {
            double q = double(int32_t(p));
            for (int k = 0; k < red.kept.trunc; ++k)
                q /= 10.0;
            v = q;
        }
    }
    if (v == 0.0) {
        push_stack(red.S_e, 0x00300006);
        push_stack(red.S_e, 0x002E0007);
        push_stack(red.S_e, 0x00300007);
        return;
    }
    char buf[64];
    if (v > 1e-5 && v < 1e8) {
        std::snprintf(buf, sizeof buf, "%16.8f", v);
        int k = (red.kept.trunc >= 1 && red.kept.trunc <= 7) ? red.kept.trunc + 7 : 15;
        while (k > 8 && buf[k] == '0')
            --k;
        push_char(buf[k], true);
        for (int i = k - 1; i >= 6; --i)
            push_char(buf[i], false);
        for (int i = 5; i >= 0 && buf[i] >= '0' && buf[i] <= '9'; --i)
            push_char(buf[i], false);
        push_sign(neg);
        return;
    }
    std::snprintf(buf, sizeof buf, "%.8e", v);
    int k = 9;
    while (k > 2 && buf[k] == '0')
        --k;
    push_char(buf[k], true);
    for (int i = k - 1; i >= 0; --i)
        push_char(buf[i], false);
    push_sign(neg);
    const std::string_view exponent(buf + 12);
    const size_t lead = std::min(exponent.find_first_not_of('0'), exponent.size() - 1);
    push_char('.', true);
    for (size_t i = exponent.size(); i-- > lead;)
        push_char(exponent[i], false);
    push_sign(buf[11] != '+');
    push_stack(red.S_e, EXPONENT_W);
}

void ret_dec(uint32_t x)
{
    const DigitView v = digit_view(x);
    if (red.kept.base == 10000)
        write_base_10000(v);
    else
        write_other_base(v);
    push_sign(v.neg);
    ref_release(x);
}
