// The equality handlers eq and ne. Constants are equal when they agree outside the edit field;
// descriptors of different classes are unequal; scalars, digit numbers, strings, empty lists
// and whole structures compare by value. Two non-empty lists that are not strings are left
// unreduced: deciding them would need their elements evaluated.
#include <cstdint>
#include "digits/digits.h"
#include "prims/prims.h"
#include "prims/primsint.h"
#include "reduce/fatal.h"
#include "reduce/heap.h"

namespace {

constexpr uint32_t NO_EDIT = ~0x0000FF00u;

// The messages of one handler.
struct EqMessages {
    const char *unexpected_class;
    const char *unknown_type;
};

constexpr EqMessages EQ_MESSAGES = {"red_eq: unexpected descriptor class", "red_eq: unknown mvt - type"};
constexpr EqMessages NEQ_MESSAGES = {"red_neq: unexpected descriptor class",
                                     "red_neq: unknown mvt - type"};

// Outcomes of a comparison before the answer is given.
enum class Verdict { unequal, equal, refused };

Verdict verdict(bool equal) { return equal ? Verdict::equal : Verdict::unequal; }

Verdict scalars(uint32_t a, uint32_t b)
{
    if (desc_type(a) == TY_INTEGER && desc_type(b) == TY_INTEGER)
        return verdict(scal_int(a) == scal_int(b));
    return verdict(static_cast<float>(prim_value(a)) == static_cast<float>(prim_value(b)));
}

Verdict lists(uint32_t a, uint32_t b)
{
    if (desc_type(a) != desc_type(b))
        return Verdict::unequal;
    if (desc_type(a) == TY_STRING)
        return verdict(str_eq(a, b));
    if (a == red.heap.nil && b == red.heap.nil)
        return Verdict::equal;
    if (list_dim(a) == 0 || list_dim(b) == 0)
        return Verdict::unequal;
    return Verdict::refused;
}

bool known_element_type(int t)
{
    return t == TY_NIL || t == TY_INTEGER || t == TY_REAL || t == TY_BOOL || t == TY_STRING ||
           t == TY_DIGIT || t == TY_MATRIX;
}

// Element k of a structure of a numeric type, as a double.
double number_at(uint32_t x, uint32_t k)
{
    if (desc_type(x) == TY_REAL)
        return heap_doubles(mvt_data(x))[k];
    return static_cast<int32_t>(heap_at(mvt_data(x))[k]);
}

bool element_equal(uint32_t a, uint32_t b, int type, uint32_t k)
{
    uint32_t x = heap_at(mvt_data(a))[k];
    uint32_t y = heap_at(mvt_data(b))[k];
    switch (type) {
    case TY_BOOL:
        return (x == 0) == (y == 0);
    case TY_STRING:
        return str_eq(x, y) != 0;
    case TY_DIGIT:
        return digit_eq(x, y) != 0;
    default:
        return x == y;
    }
}

// Two structures of the same class. Element types that differ (but for integers and reals,
// which compare as numbers) make them unequal.
Verdict structures(uint32_t a, uint32_t b, const EqMessages &messages)
{
    int ta = desc_type(a);
    int tb = desc_type(b);
    if (!known_element_type(ta) || !known_element_type(tb))
        post_mortem(messages.unknown_type);
    if (mvt_rows(a) != mvt_rows(b) || mvt_cols(a) != mvt_cols(b))
        return Verdict::unequal;
    if (ta == TY_NIL || tb == TY_NIL)
        return Verdict::equal;
    if (ta == TY_MATRIX || tb == TY_MATRIX)
        return Verdict::refused;
    bool numbers = (ta == TY_INTEGER || ta == TY_REAL) && (tb == TY_INTEGER || tb == TY_REAL);
    if (ta != tb && !numbers)
        return Verdict::unequal;
    for (uint32_t k = mvt_rows(a) * mvt_cols(a); k-- > 0;) {
        bool same = ta == TY_REAL || tb == TY_REAL ? number_at(a, k) == number_at(b, k)
                                                   : element_equal(a, b, ta, k);
        if (!same)
            return Verdict::unequal;
    }
    return Verdict::equal;
}

Verdict compare(uint32_t a, uint32_t b, const EqMessages &messages)
{
    bool da = rw_desc(a);
    bool db = rw_desc(b);
    if ((!da && (a & 0x8) != 0) || (!db && (b & 0x8) != 0))
        return Verdict::refused;
    if ((da && (desc_class(a) == C_EXPRESSION || desc_class(a) == C_VARIABLE)) ||
        (db && (desc_class(b) == C_EXPRESSION || desc_class(b) == C_VARIABLE)))
        return Verdict::refused;
    if (!da && !db)
        return verdict((a & NO_EDIT) == (b & NO_EDIT));
    if (!da || !db || desc_class(a) != desc_class(b))
        return Verdict::unequal;
    switch (desc_class(a)) {
    case C_SCALAR:
        return scalars(a, b);
    case C_DIGIT:
        return verdict(digit_eq(a, b));
    case C_LIST:
        return lists(a, b);
    case C_MATRIX:
    case C_VECTOR:
    case C_TVECTOR:
        return structures(a, b, messages);
    default:
        post_mortem(messages.unexpected_class);
    }
}

Handled equality(uint32_t a, uint32_t b, bool inverted, const EqMessages &messages)
{
    Verdict v = compare(a, b, messages);
    if (v == Verdict::refused)
        return HANDLED_NO;
    bool equal = v == Verdict::equal;
    return answer_word(equal != inverted ? TRUE_W : FALSE_W, a, b);
}

} // namespace

Handled red_eq(uint32_t a, uint32_t b, uint32_t, uint32_t) { return equality(a, b, false, EQ_MESSAGES); }
Handled red_neq(uint32_t a, uint32_t b, uint32_t, uint32_t) { return equality(a, b, true, NEQ_MESSAGES); }
