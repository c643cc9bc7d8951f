// Plus, minus and the four order relations on two small integer digit numbers, decided in the
// dispatch without the handler and its case analysis, with exactly the handler's answer: the
// same new number (or `_dig0`) or boolean word, the same references given up. Whatever the
// handler would treat specially (a zero operand, an operand it may change in place, a pending
// interrupt) goes to the handler.
#include "digits/number.h"
#include "prims/prims.h"
#include "prims/primsint.h"
#include "reduce/globals.h"
#include "reduce/heap.h"

namespace {

struct Small {
    uint64_t magnitude;
    bool negative;
};

// x as a nonzero small integer, or false.
bool small_nonzero(uint32_t x, Small *s)
{
    if (!rw_desc(x) || desc_class(x) != C_DIGIT || dig_n(x) == 0 || heap_at(dig_data(x))[0] == 0)
        return false;
    if (!digit_small_integer(x, &s->magnitude))
        return false;
    s->negative = dig_sign(x) != 0;
    return true;
}

int64_t value(const Small &s) { return s.negative ? -static_cast<int64_t>(s.magnitude) : static_cast<int64_t>(s.magnitude); }

// The sum of p and q given their signs as digit_add and digit_sub form it: the magnitudes added
// under p's sign, or the smaller taken from the larger, `_dig0` when they are equal.
uint32_t signed_sum(const Small &p, const Small &q)
{
    if (p.negative == q.negative)
        return digit_make_integer(p.magnitude + q.magnitude, p.negative);
    if (p.magnitude == q.magnitude) {
        ref_inc(_dig0);
        return _dig0;
    }
    const Small &larger = p.magnitude > q.magnitude ? p : q;
    const Small &smaller = p.magnitude > q.magnitude ? q : p;
    return digit_make_integer(larger.magnitude - smaller.magnitude, larger.negative);
}

int answer(uint32_t result, uint32_t a, uint32_t b)
{
    if (result == 0) {
        // No descriptor left: refused, as the handler's interrupt would leave it.
        _desc = 0;
        _digit_recycling = 1;
        return 0;
    }
    _desc = result;
    ref_release_word(a);
    ref_release_word(b);
    return 1;
}

} // namespace

int prim_small_integer_answer(RedHandler handler, uint32_t a, uint32_t b)
{
    const bool arithmetic = handler == red_plus || handler == red_minus;
    const bool order = handler == red_lt || handler == red_le || handler == red_gt || handler == red_ge;
    Small x, y;
    if ((!arithmetic && !order) || _interrupt || !small_nonzero(a, &x) || !small_nonzero(b, &y))
        return -1;
    if (order) {
        const int64_t u = value(x), v = value(y);
        const bool holds = handler == red_lt ? u < v : handler == red_le ? u <= v : handler == red_gt ? u > v : u >= v;
        return answer(holds ? TRUE_W : FALSE_W, a, b);
    }
    if (_digit_recycling == 1 && (ref_count(a) == 1 || ref_count(b) == 1))
        return -1;
    if (handler == red_minus)
        y.negative = !y.negative;
    return answer(signed_sum(x, y), a, b);
}
