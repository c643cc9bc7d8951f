// The constructor-wise operations: vc_max .. vc_div combine every element of a vector or
// transposed vector into one value, c_max .. c_div every column (d = 1) or row (d = 2) of a
// matrix into a vector or transposed vector. One handler serves each family and reads which
// operation is meant from the function word on top of E. minus and div alternate along the
// sequence: e0 - e1 + e2 - ..., e0 / e1 x e2 / ... (the right-nested e0 - (e1 - (e2 - ...))).
#include "digits/digits.h"
#include "prims/prims.h"
#include "prims/primsint.h"
#include "prims/structs.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/stacks.h"

namespace {

enum class Op { max, min, plus, minus, mult, div };

// The operation of the function word on top of E, codes first .. first + 5 in that order.
Op operation(uint32_t first_word)
{
    const uint32_t word = read_stack(red.S_e) & 0x00FF00FF;
    const uint32_t code = word >> 16, first = first_word >> 16;
    if ((word & 0xFF) != (first_word & 0xFF) || code < first || code > first + 5)
        post_mortem("red_c: Unknown operation");
    return static_cast<Op>(code - first);
}

constexpr uint32_t VC_MAX = 0x00270011;  // vc_max; vc_min .. vc_div follow
constexpr uint32_t C_MAX = 0x002D0021;   // c_max; c_min .. c_div follow

// A sequence of elements of a structure: count elements from index first, stride apart.
struct Sequence {
    uint32_t x;
    uint32_t first, stride, count;

    uint32_t index(uint32_t i) const { return first + i * stride; }
    uint32_t word(uint32_t i) const { return mvt_words(x)[index(i)]; }
    double real(uint32_t i) const { return mvt_reals(x)[index(i)]; }
};

bool supports(int type, Op op)
{
    switch (type) {
    case TY_INTEGER:
    case TY_REAL:
    case TY_DIGIT:
        return true;
    case TY_BOOL:
    case TY_STRING:
        return op == Op::max || op == Op::min;
    default:
        return false;
    }
}

// Integers wrap at 32 bits; div is computed in double precision.
double combine_numbers(const Sequence &s, Op op, bool real, int32_t &integer)
{
    const auto value = [&](uint32_t i) { return real ? s.real(i) : double(int32_t(s.word(i))); };
    uint32_t acc = s.word(0);
    double racc = value(0);
    for (uint32_t i = 1; i < s.count; ++i) {
        const uint32_t w = s.word(i);
        const double v = value(i);
        switch (op) {
        case Op::max:
            if (real ? v > racc : int32_t(w) > int32_t(acc))
                acc = w, racc = v;
            break;
        case Op::min:
            if (real ? v < racc : int32_t(w) < int32_t(acc))
                acc = w, racc = v;
            break;
        case Op::plus:
            acc += w, racc += v;
            break;
        case Op::minus:
            i % 2 ? (acc -= w, racc -= v) : (acc += w, racc += v);
            break;
        case Op::mult:
            acc *= w, racc *= v;
            break;
        case Op::div:
            racc = i % 2 ? racc / v : racc * v;
            break;
        }
    }
    integer = int32_t(acc);
    return racc;
}

bool bool_value(const Sequence &s, Op op)
{
    for (uint32_t i = 0; i < s.count; ++i)
        if ((s.word(i) != 0) == (op == Op::max))
            return op == Op::max;
    return op != Op::max;
}

// The greatest or smallest string, its count raised.
uint32_t string_value(const Sequence &s, Op op)
{
    uint32_t best = s.word(0);
    for (uint32_t i = 1; i < s.count; ++i) {
        const uint32_t w = s.word(i);
        if (op == Op::max ? str_lt(best, w) : str_lt(w, best))
            best = w;
    }
    return keep_arg(best);
}

// Where a running digit value is kept while it is combined: in red.kept.desc, or in element `index`
// of the result structure, so that an interrupt gives it up with everything else.
struct Keeper {
    uint32_t structure;   // 0: red.kept.desc
    uint32_t index;

    uint32_t get() const { return structure != 0 ? mvt_words(structure)[index] : red.kept.desc; }
    void set(uint32_t w) const { (structure != 0 ? mvt_words(structure)[index] : red.kept.desc) = w; }
};

// The next running value of digits from acc and the element e at position i of the sequence;
// 0 when acc stays.
uint32_t digit_step(uint32_t acc, uint32_t e, uint32_t i, Op op)
{
    switch (op) {
    case Op::max:
        return digit_lt(acc, e) ? keep_arg(e) : 0;
    case Op::min:
        return digit_lt(e, acc) ? keep_arg(e) : 0;
    case Op::plus:
        return prim_digit_sum(acc, e);
    case Op::minus:
        return i % 2 ? prim_digit_difference(acc, e) : prim_digit_sum(acc, e);
    case Op::mult:
        return prim_digit(digit_mul(acc, e));
    case Op::div:
        return prim_digit(i % 2 ? digit_div(acc, e) : digit_mul(acc, e));
    }
    return 0;
}

// No operand is changed in place while the sequence is combined; a null digit result (a zero
// divisor, no heap left) jumps to the interrupt point.
uint32_t digit_value(const Sequence &s, Op op, Keeper keeper)
{
    red.kept.digit_recycling = 0;
    keeper.set(keep_arg(s.word(0)));
    for (uint32_t i = 1; i < s.count; ++i) {
        const uint32_t acc = keeper.get();
        const uint32_t next = digit_step(acc, s.word(i), i, op);
        if (next != 0) {
            keeper.set(next);
            ref_release(acc);
        }
    }
    red.kept.digit_recycling = 1;
    return keeper.get();
}

// The combined value of a sequence of a supported element type: a new scalar, a constant
// word, a string element or a digit number.
uint32_t combined_value(const Sequence &s, Op op)
{
    int32_t integer = 0;
    switch (desc_type(s.x)) {
    case TY_INTEGER:
    case TY_REAL: {
        const double value = combine_numbers(s, op, desc_type(s.x) == TY_REAL, integer);
        return desc_type(s.x) == TY_REAL || op == Op::div ? prim_new_real(value) : prim_new_int(integer);
    }
    case TY_BOOL:
        return bool_value(s, op) ? TRUE_W : FALSE_W;
    case TY_STRING:
        return string_value(s, op);
    default:
        return digit_value(s, op, Keeper{0, 0});
    }
}

// Combines s into element i of the new structure r, of the element type result_type gave.
void combine_into(uint32_t r, uint32_t i, const Sequence &s, Op op)
{
    int32_t integer = 0;
    switch (desc_type(s.x)) {
    case TY_INTEGER:
    case TY_REAL: {
        const double value = combine_numbers(s, op, desc_type(s.x) == TY_REAL, integer);
        if (desc_type(r) == TY_REAL)
            mvt_reals(r)[i] = value;
        else
            mvt_words(r)[i] = uint32_t(integer);
        break;
    }
    case TY_BOOL:
        mvt_words(r)[i] = bool_value(s, op) ? 1 : 0;
        break;
    case TY_STRING:
        mvt_words(r)[i] = string_value(s, op);
        break;
    default:
        digit_value(s, op, Keeper{r, i});
        break;
    }
}

// The element type of the structure of combined columns or rows.
int result_type(int type, Op op) { return type == TY_INTEGER && op == Op::div ? TY_REAL : type; }

} // namespace

Handled red_vc(uint32_t v, uint32_t, uint32_t, uint32_t)
{
    const Op op = operation(VC_MAX);
    if (!is_vector(v))
        return HANDLED_NO;
    const uint32_t k = desc_class(v) == C_VECTOR ? mvt_cols(v) : mvt_rows(v);
    if (k == 0)
        return answer_value(keep_arg(red.heap.dig0), v);
    if (!supports(desc_type(v), op))
        return HANDLED_NO;
    return answer_value(combined_value(Sequence{v, 0, 1, k}, op), v);
}

Handled red_c(uint32_t d, uint32_t m, uint32_t, uint32_t)
{
    const Op op = operation(C_MAX);
    int32_t direction = 0;
    if (!whole_number(d, &direction) || (direction != 1 && direction != 2) || !of_class(m, C_MATRIX))
        return HANDLED_NO;
    const int type = desc_type(m);
    const uint32_t rows = mvt_rows(m), cols = mvt_cols(m);
    const bool by_columns = direction == 1;
    if (by_columns ? rows == 1 : cols == 1) {
        if (type == TY_MATRIX)
            return HANDLED_NO;
        return answer_value(shared_mvt(by_columns ? C_VECTOR : C_TVECTOR, m), d, m);
    }
    if (!supports(type, op) || rows == 0 || cols == 0)
        return HANDLED_NO;
    const uint32_t n = by_columns ? cols : rows;
    const uint32_t r = by_columns ? new_mvt(C_VECTOR, result_type(type, op), 1, n)
                                  : new_mvt(C_TVECTOR, result_type(type, op), n, 1);
    for (uint32_t i = 0; i < n; ++i) {
        const Sequence s = by_columns ? Sequence{m, i, cols, rows} : Sequence{m, i * cols, 1, cols};
        combine_into(r, i, s, op);
    }
    return answer_value(r, d, m);
}
