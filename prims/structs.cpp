// The building blocks of the list and structure handlers: builders that jump to the interrupt
// point on a shortage, element values, the whole-number argument and the handlers' answers.
#include "prims/structs.h"
#include "digits/digits.h"
#include "prims/primsint.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// Keeps d in red.kept.desc until the handler answers, or gives it up when its block cannot be had.
uint32_t with_block(uint32_t d, uint32_t words, uint32_t *field)
{
    // The descriptor is recorded before the block is requested, so a throw from the next step
    // leaves it where it can still be found and released. With words equal to 0 no block is
    // requested and *field is not passed on.
    red.kept.desc = d;
    if (words != 0 && !newheap(words, field))
        throw RedInterrupt{};
    return d;
}

// Throws before red.kept.desc is touched, so whatever an earlier builder recorded there stays
// recorded.
uint32_t new_or_interrupt(uint32_t header)
{
    uint32_t d = new_desc_with(header);
    if (d == 0)
        throw RedInterrupt{};
    return d;
}

} // namespace

uint32_t new_mvt(int cls, int type, uint32_t rows, uint32_t cols)
{
    uint32_t d = new_or_interrupt(make_header(1, cls, type));
    desc_at(d).w1 = pack16(rows, cols);
    // The block is counted in words, not elements: 3 x 4 integers take 12 words, 3 x 4 reals take
    // 24.
    return with_block(d, rows * cols * words_per_element(type), &mvt_data(d));
}

uint32_t empty_mvt(int cls)
{
    // Any class other than C_MATRIX and C_VECTOR gets the transposed empty vector. Nothing is
    // allocated, and red.kept.desc stays as it was until an answer sets it.
    uint32_t d = cls == C_MATRIX ? red.heap.nilmat : cls == C_VECTOR ? red.heap.nilvect : red.heap.niltvect;
    ref_inc(d);
    return d;
}

uint32_t element_value(uint32_t x, uint32_t i)
{
    switch (desc_type(x)) {
    case TY_INTEGER:
        return prim_new_int(static_cast<int32_t>(mvt_words(x)[i]));
    case TY_REAL:
        return prim_new_real(mvt_reals(x)[i]);
    case TY_BOOL:
        return mvt_words(x)[i] != 0 ? TRUE_W : FALSE_W;
    default:
        return keep_arg(mvt_words(x)[i]);
    }
}

void store_value(uint32_t y, uint32_t i, uint32_t w)
{
    // The type of y decides the form, not that of w, so an integer scalar put into a real
    // structure is stored as a double. The old content of the slot is not released, so a pointer
    // slot must still be empty.
    switch (desc_type(y)) {
    case TY_REAL:
        mvt_reals(y)[i] = prim_value(w);
        break;
    case TY_INTEGER:
        mvt_words(y)[i] = static_cast<uint32_t>(scal_int(w));
        break;
    case TY_BOOL:
        mvt_words(y)[i] = rw_const_eq(w, TRUE_W) ? 1 : 0;
        break;
    default:
        mvt_words(y)[i] = keep_arg(w);
    }
}

void copy_elements(uint32_t x, uint32_t from, uint32_t y, uint32_t to, uint32_t n)
{
    int type = desc_type(x);
    // Differing types are taken to mean integer x and real y without a check; callers must
    // guarantee it.
    if (type != desc_type(y)) {
        const int32_t *ints = reinterpret_cast<const int32_t *>(mvt_words(x)) + from;
        double *reals = mvt_reals(y) + to;
        for (uint32_t k = 0; k < n; ++k)
            reals[k] = ints[k];
        return;
    }
    uint32_t width = words_per_element(type);
    // Indexes count elements while the pointers step in words: from = 3 in a real structure starts
    // at word 6.
    const uint32_t *src = mvt_words(x) + width * from;
    uint32_t *dst = mvt_words(y) + width * to;
    std::memcpy(dst, src, 4 * static_cast<size_t>(width) * n);
    if (owns_elements(type))
        for (uint32_t k = 0; k < n; ++k)
            ref_inc(dst[k]);
}

bool cut_run(int32_t cut, uint32_t n, uint32_t *first, uint32_t *kept)
{
    // Widened to 64 bits because negating the smallest int32_t would overflow. With n = 5, a cut
    // of 2 gives first 2 and kept 3, and -2 gives first 0 and kept 3. A cut of 5 succeeds with
    // kept 0; on false the outputs are untouched.
    int64_t drop = cut < 0 ? -int64_t{cut} : cut;
    if (drop > n)
        return false;
    *first = cut > 0 ? static_cast<uint32_t>(cut) : 0;
    *kept = n - static_cast<uint32_t>(drop);
    return true;
}

uint32_t rotation(int32_t k, uint32_t n)
{
    // n must not be 0. With n = 5, k = 2 leaves remainder -2 and gives 3, while k = -7 gives 2
    // directly.
    int64_t r = -static_cast<int64_t>(k) % n;
    return static_cast<uint32_t>(r < 0 ? r + n : r);
}

void copy_rotated(uint32_t x, uint32_t from, uint32_t y, uint32_t to, uint32_t n, uint32_t r)
{
    // Needs r <= n, or n - r wraps. With n = 5 and r = 3, old elements 0 and 1 land at 3 and 4,
    // then old 2 to 4 land at 0 to 2.
    copy_elements(x, from, y, to + r, n - r);
    copy_elements(x, from + n - r, y, to, r);
}

int merged_type(int a, int b)
{
    bool numbers = (a == TY_INTEGER || a == TY_REAL) && (b == TY_INTEGER || b == TY_REAL);
    if (numbers)
        return a == TY_REAL || b == TY_REAL ? TY_REAL : TY_INTEGER;
    return a == b ? a : TY_UNDEF;
}

namespace {

// The element type of the copy when e takes a place among elements of type, or TY_UNDEF.
int fitting_type(int type, uint32_t e, bool matrices)
{
    // Only an integer structure can change type here, becoming real for a real e; the other cases
    // keep their type or refuse.
    Operand k = prim_kind(e);
    switch (type) {
    case TY_INTEGER:
        return k == Operand::integer ? TY_INTEGER : k == Operand::real ? TY_REAL : TY_UNDEF;
    case TY_REAL:
        return prim_scalar(k) ? TY_REAL : TY_UNDEF;
    case TY_BOOL:
        return k == Operand::boolean ? TY_BOOL : TY_UNDEF;
    case TY_STRING:
        return rw_desc(e) && desc_class(e) == C_LIST ? TY_STRING : TY_UNDEF;
    case TY_DIGIT:
        return k == Operand::digit ? TY_DIGIT : TY_UNDEF;
    case TY_MATRIX:
        return matrices && rw_desc(e) && desc_class(e) == C_MATRIX ? TY_MATRIX : TY_UNDEF;
    default:
        return TY_UNDEF;
    }
}

} // namespace

uint32_t replaced_copy(uint32_t x, uint32_t i, uint32_t e, bool matrices)
{
    int type = fitting_type(desc_type(x), e, matrices);
    // Refusing before new_mvt means a 0 answer leaves nothing built.
    if (type == TY_UNDEF)
        return 0;
    uint32_t n = mvt_size(x);
    uint32_t y = new_mvt(desc_class(x), type, mvt_rows(x), mvt_cols(x));
    copy_elements(x, 0, y, 0, i);
    // Requires i < n, or the count wraps. With n = 5 and i = 2, elements 0 to 1 and 3 to 4 are
    // copied, and slot 2 stays zero until store_value fills it.
    copy_elements(x, i + 1, y, i + 1, n - i - 1);
    store_value(y, i, e);
    return y;
}

void put_words(uint32_t *dst, const uint32_t *src, uint32_t n)
{
    std::copy(src, src + n, dst);
    for (uint32_t k = 0; k < n; ++k)
        ref_inc_word(dst[k]);
}

uint32_t list_edit_of(uint32_t l)
{
    uint32_t parent = list_parent(l);
    return list_edit(parent != 0 ? parent : l);
}

uint32_t new_list(int type, uint32_t edit, uint32_t n)
{
    uint32_t d = new_or_interrupt(make_header(1, C_LIST, type));
    desc_at(d).w1 = pack16(edit, n);
    return with_block(d, n, &list_data(d));
}

uint32_t empty_list(int type)
{
    uint32_t d = type == TY_STRING ? red.heap.nilstring : red.heap.nil;
    ref_inc(d);
    return d;
}

uint32_t sub_list(uint32_t from, uint32_t to, uint32_t list)
{
    uint32_t d = gen_id(from, to, list);
    if (d == 0)
        throw RedInterrupt{};
    return red.kept.desc = d;
}

uint32_t shared_mvt(int target_class, uint32_t source)
{
    uint32_t d = gen_many_id(target_class, source);
    if (d == 0)
        throw RedInterrupt{};
    return red.kept.desc = d;
}

bool whole_number(uint32_t w, int32_t *v)
{
    switch (prim_kind(w)) {
    case Operand::integer:
        *v = scal_int(w);
        return true;
    case Operand::real: {
        float f = scal_real(w);
        // The range test comes first because converting an out-of-range float to an integer is
        // undefined in C++.
        if (!prim_fits_int(f))
            return false;
        *v = static_cast<int32_t>(f);
        // Converting back exposes a lost fraction: 2.5 becomes 2, and 2.0 differs from 2.5. *v has
        // been written by then, so it counts only when the result is true.
        return static_cast<float>(*v) == f;
    }
    case Operand::digit:
        return conv_digit_int(w, v) != 0;
    default:
        return false;
    }
}

uint32_t number_result(int32_t v)
{
    if (red.kept.formated)
        return red.kept.desc = prim_new_int(v);
    // The cast reads v as unsigned, so this branch needs a v that is not negative.
    return red.kept.desc = prim_digit(conv_int_digit(static_cast<uint32_t>(v)));
}

namespace {

Handled answer_with(Handled answer, uint32_t result, std::initializer_list<uint32_t> args)
{
    // The result is recorded before the signal check, and the arguments are given up only after
    // it, so leaving through the check would find their counts unchanged. The result's own
    // reference keeps it alive when it is also one of the arguments.
    red.kept.desc = result;
    prim_check_signal();
    for (uint32_t w : args)
        ref_release_word(w);
    return answer;
}

} // namespace

Handled answer_value(uint32_t result, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4)
{
    return answer_with(HANDLED_VALUE, result, {a1, a2, a3, a4});
}

Handled answer_expression(uint32_t result, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4)
{
    return answer_with(HANDLED_EXPR, result, {a1, a2, a3, a4});
}
