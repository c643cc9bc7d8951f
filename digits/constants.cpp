// The constants of the transcendental functions: pi and ln 2 (from their stored texts up to 100
// decimals, from their series beyond), the tolerance 10^-red.req.prec10, and the small numbers of the
// two groups. All are static numbers of the heap: a new heap makes them again, and a changed
// red.req.prec10 brings pi, ln 2 and the tolerance to it the next time a group needs them.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <limits>
#include "digits/digits.h"
#include "digits/trans.h"
#include "reduce/globals.h"
#include "reduce/heap.h"

TransConstants trans;

namespace {

// Pi and ln 2 with 116 decimals.
constexpr char pic[] =
    "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803482534211706798214808651328230";
constexpr char lnc[] =
    "0.69314718055994530941723212145817656807550013436025525412068000949339362196969471560586332699641868754200148102057068";
static_assert(sizeof(pic) == 119 && sizeof(lnc) == 119);
char piv[119];
char lnv[119];

constexpr int32_t STORED_DECIMALS = 100;   // up to here the stored texts serve
constexpr int32_t NO_VALUE = std::numeric_limits<int32_t>::min();

// The first n characters of a stored text, n clamped to the text (one decimal at least) so that
// no precision, a negative one included, can copy outside the buffer; answers the decimals copied.
int32_t copy_prefix(const char *text, char *buffer, int64_t n)
{
    const size_t len = size_t(std::clamp<int64_t>(n, 3, int64_t(sizeof pic) - 1));
    std::memcpy(buffer, text, len);
    buffer[len] = '\0';
    return int32_t(len) - 2;
}

// A static number of the first n characters of text.
uint32_t stored_prefix(const char *text, char *buffer, int64_t n)
{
    copy_prefix(text, buffer, n);
    return sts_dec(buffer, 0);
}

// Gives up the static number d: its two references and its place in red.heap.stdesccnt.
void drop_static(uint32_t d)
{
    ref_dec(d);
    ref_release(d);
    --red.heap.stdesccnt;
}

// A computed number made static in place of the static number slot held.
void replace_static(uint32_t &slot, Num value)
{
    drop_static(slot);
    slot = value.take();
    ref_inc(slot);
    ++red.heap.stdesccnt;
}

void bring_tolerance()
{
    if (trans.rg_prec10 == red.req.prec10)
        return;
    drop_static(red.heap.digRG);
    red.heap.digRG = sts_dec("1", -places(red.req.prec10));
    trans.rg_prec10 = red.req.prec10;
}

// red.heap.digPI at red.req.prec10: the first red.req.prec10 + 6 characters of the text, or Gauss's series.
void bring_pi()
{
    if (trans.pi_prec10 == red.req.prec10)
        return;
    if (red.req.prec10 <= STORED_DECIMALS) {
        drop_static(red.heap.digPI);
        trans.pi_places = copy_prefix(pic, piv, int64_t{red.req.prec10} + 6);
        red.heap.digPI = sts_dec(piv, 0);
    } else {
        replace_static(red.heap.digPI, pi(red.req.prec10));
        trans.pi_places = int64_t{red.req.prec10} + 3;
    }
    trans.pi_prec10 = red.req.prec10;
}

// ln 2 by its own series at red.req.prec10 + 9 decimals, to a tolerance of 10^-(red.req.prec10 + 7).
Num ln2()
{
    const int32_t saved_prec = red.kept.prec, saved_mult = red.kept.prec_mult;
    set_working_precision(int64_t{red.req.prec10} + 9);
    const Num tolerance = decimal("1", -places(int64_t{red.req.prec10} + 7));
    Num value = lnfkt(Num::shared(trans.two), tolerance);
    red.kept.prec = saved_prec;
    red.kept.prec_mult = saved_mult;
    return value;
}

// red.heap.digLN2 at red.req.prec10: the first red.req.prec10 + 9 characters of the text, or its series.
void bring_ln2()
{
    if (trans.ln2_prec10 == red.req.prec10)
        return;
    if (red.req.prec10 <= STORED_DECIMALS) {
        drop_static(red.heap.digLN2);
        red.heap.digLN2 = stored_prefix(lnc, lnv, int64_t{red.req.prec10} + 9);
    } else {
        replace_static(red.heap.digLN2, ln2());
    }
    trans.ln2_prec10 = red.req.prec10;
}

// Makes the small numbers of a group once per heap (made is the group's flag); 2 is made by
// whichever group comes first.
void make_group(int32_t &made, std::initializer_list<std::pair<uint32_t *, const char *>> numbers)
{
    if (made)
        return;
    if (!red.heap.inittrigdesc && !red.heap.initexpdesc)
        trans.two = sts_dec("2", 0);
    for (const auto &[slot, text] : numbers)
        *slot = sts_dec(text, 0);
    made = 1;
}

} // namespace

void digit_make_constants()
{
    if (red.req.prec10 <= STORED_DECIMALS) {
        trans.pi_places = copy_prefix(pic, piv, int64_t{red.req.prec10} + 9);
        red.heap.digPI = sts_dec(piv, 0);
        red.heap.digLN2 = stored_prefix(lnc, lnv, int64_t{red.req.prec10} + 9);
        trans.pi_prec10 = trans.ln2_prec10 = red.req.prec10;
    } else {
        red.heap.digPI = sts_dec("0", 0);
        red.heap.digLN2 = sts_dec("0", 0);
        trans.pi_places = -1;
        trans.pi_prec10 = trans.ln2_prec10 = NO_VALUE;
    }
    red.heap.digRG = sts_dec("1", -places(red.req.prec10));
    trans.rg_prec10 = red.req.prec10;
}

void inittrig()
{
    make_group(red.heap.inittrigdesc, {{&trans.six, "6"}, {&trans.n42, "42"}, {&trans.n5040, "5040"},
                              {&trans.n11_factorial, "39916800"}});
    bring_tolerance();
    bring_pi();
}

void initexp()
{
    make_group(red.heap.initexpdesc, {{&trans.three, "3"}, {&trans.low_ln, "0.707"}, {&trans.high_ln, "1.414"}});
    bring_tolerance();
    bring_ln2();
}

Num pi_to(int64_t decimals)
{
    if (decimals <= trans.pi_places)
        return Num::shared(red.heap.digPI);
    if (decimals + 2 <= int64_t(sizeof pic) - 1) {
        char text[sizeof pic];
        copy_prefix(pic, text, decimals + 2);
        return decimal(text, 0);
    }
    return pi(decimals);
}
