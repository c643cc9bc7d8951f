// The matrix handlers mcut, mselect, mreplace, mreplace_c, mreplace_r, mrotate and munite.
// Results that keep their source's element order share its storage through gen_many_id: the row
// of a one-row matrix, the column of a one-column matrix, the only row or column replaced, and
// a matrix united with an empty operand.
#include "prims/prims.h"
#include "prims/primsint.h"
#include "prims/structs.h"

namespace {

bool is_matrix(uint32_t w) { return of_class(w, C_MATRIX); }

// A whole number in 1 .. limit as a 0-based place, or false.
bool place_in(uint32_t w, uint32_t limit, uint32_t *place)
{
    int32_t k;
    if (!whole_number(w, &k) || k < 1 || static_cast<uint32_t>(k) > limit)
        return false;
    *place = static_cast<uint32_t>(k) - 1;
    return true;
}

// The row (by_row) or column at place of m as a new vector or transposed vector.
uint32_t line_copy(uint32_t m, uint32_t place, bool by_row)
{
    uint32_t rows = mvt_rows(m);
    uint32_t cols = mvt_cols(m);
    if (by_row) {
        uint32_t v = new_mvt(C_VECTOR, desc_type(m), 1, cols);
        copy_elements(m, place * cols, v, 0, cols);
        return v;
    }
    uint32_t t = new_mvt(C_TVECTOR, desc_type(m), rows, 1);
    for (uint32_t i = 0; i < rows; ++i)
        copy_elements(m, i * cols + place, t, i, 1);
    return t;
}

// A copy of m with its row (by_row) or column at place taken from line; 0 when the element
// types do not combine.
uint32_t line_replaced(uint32_t m, uint32_t place, uint32_t line, bool by_row)
{
    int tm = desc_type(m);
    int tl = desc_type(line);
    bool single = by_row ? mvt_rows(m) == 1 : mvt_cols(m) == 1;
    bool numbers = tl == TY_INTEGER || tl == TY_REAL;
    if (single && (tm == tl || numbers))
        return shared_mvt(C_MATRIX, line);
    int type = merged_type(tm, tl);
    if (type == TY_UNDEF)
        return 0;
    uint32_t rows = mvt_rows(m);
    uint32_t cols = mvt_cols(m);
    uint32_t result = new_mvt(C_MATRIX, type, rows, cols);
    for (uint32_t i = 0; i < rows; ++i) {
        uint32_t start = i * cols;
        if (by_row && i == place) {
            copy_elements(line, 0, result, start, cols);
            continue;
        }
        if (by_row) {
            copy_elements(m, start, result, start, cols);
            continue;
        }
        copy_elements(m, start, result, start, place);
        copy_elements(line, i, result, start + place, 1);
        copy_elements(m, start + place + 1, result, start + place + 1, cols - place - 1);
    }
    return result;
}

// mreplace_r (by_row: row i becomes the vector line) and mreplace_c (column i becomes the
// transposed vector line) of a matrix m that holds no matrices.
Handled line_replacement(uint32_t i, uint32_t line, uint32_t m, bool by_row)
{
    if (!is_matrix(m) || desc_type(m) == TY_MATRIX)
        return HANDLED_NO;
    uint32_t place;
    bool fits = by_row ? of_class(line, C_VECTOR) && mvt_cols(line) == mvt_cols(m)
                       : of_class(line, C_TVECTOR) && mvt_rows(line) == mvt_rows(m);
    if (!fits || !place_in(i, by_row ? mvt_rows(m) : mvt_cols(m), &place))
        return HANDLED_NO;
    uint32_t result = line_replaced(m, place, line, by_row);
    if (result == 0)
        return HANDLED_NO;
    return answer_value(result, i, line, m);
}

// The rotation of m by kr rows and kc columns: old element (i, j) stands at
// ((i + kr) mod rows, (j + kc) mod cols).
uint32_t rotated(uint32_t m, uint32_t kr, uint32_t kc)
{
    uint32_t rows = mvt_rows(m);
    uint32_t cols = mvt_cols(m);
    uint32_t result = new_mvt(C_MATRIX, desc_type(m), rows, cols);
    if (kc == 0) {
        copy_rotated(m, 0, result, 0, rows * cols, kr * cols);
        return result;
    }
    uint32_t to = kr;
    for (uint32_t i = 0; i < rows; ++i) {
        copy_rotated(m, i * cols, result, to * cols, cols, kc);
        to = to + 1 == rows ? 0 : to + 1;
    }
    return result;
}

} // namespace

Handled red_mcut(uint32_t r, uint32_t c, uint32_t m, uint32_t)
{
    int32_t dr, dc;
    uint32_t first_row, rows, first_col, cols;
    if (!whole_number(r, &dr) || !whole_number(c, &dc) || !is_matrix(m) ||
        !cut_run(dr, mvt_rows(m), &first_row, &rows) || !cut_run(dc, mvt_cols(m), &first_col, &cols))
        return HANDLED_NO;
    if (rows * cols == 0)
        return answer_value(empty_mvt(C_MATRIX), r, c, m);
    uint32_t width = mvt_cols(m);
    uint32_t result = new_mvt(C_MATRIX, desc_type(m), rows, cols);
    uint32_t from = first_row * width + first_col;
    for (uint32_t i = 0; i < rows; ++i, from += width)
        copy_elements(m, from, result, i * cols, cols);
    return answer_value(result, r, c, m);
}

Handled red_mselect(uint32_t r, uint32_t c, uint32_t m, uint32_t)
{
    int32_t row, col;
    if (!whole_number(r, &row) || !whole_number(c, &col) || !is_matrix(m))
        return HANDLED_NO;
    uint32_t rows = mvt_rows(m);
    uint32_t cols = mvt_cols(m);
    if (row < 0 || col < 0 || static_cast<uint32_t>(row) > rows || static_cast<uint32_t>(col) > cols)
        return HANDLED_NO;
    if (row == 0 && col == 0)
        return HANDLED_NO;
    uint32_t result;
    if (row > 0 && col > 0) {
        result = element_value(m, static_cast<uint32_t>(row - 1) * cols + static_cast<uint32_t>(col - 1));
    } else if (desc_type(m) == TY_MATRIX) {
        return HANDLED_NO;
    } else if (col == 0) {
        result = rows == 1 ? shared_mvt(C_VECTOR, m) : line_copy(m, static_cast<uint32_t>(row - 1), true);
    } else {
        result = cols == 1 ? shared_mvt(C_TVECTOR, m) : line_copy(m, static_cast<uint32_t>(col - 1), false);
    }
    return answer_value(result, r, c, m);
}

Handled red_mreplace(uint32_t r, uint32_t c, uint32_t x, uint32_t m)
{
    uint32_t row, col;
    if (!is_matrix(m) || !place_in(r, mvt_rows(m), &row) || !place_in(c, mvt_cols(m), &col))
        return HANDLED_NO;
    uint32_t result = replaced_copy(m, row * mvt_cols(m) + col, x, true);
    if (result == 0)
        return HANDLED_NO;
    return answer_value(result, r, c, x, m);
}

Handled red_mre_c(uint32_t c, uint32_t t, uint32_t m, uint32_t) { return line_replacement(c, t, m, false); }
Handled red_mre_r(uint32_t r, uint32_t v, uint32_t m, uint32_t) { return line_replacement(r, v, m, true); }

Handled red_mrotate(uint32_t r, uint32_t c, uint32_t m, uint32_t)
{
    int32_t kr, kc = 0;
    if (!is_matrix(m) || !whole_number(r, &kr))
        return HANDLED_NO;
    uint32_t rows = mvt_rows(m);
    uint32_t cols = mvt_cols(m);
    if (rows == 0 || desc_type(m) == TY_NIL)
        return answer_value(empty_mvt(C_MATRIX), r, c, m);
    uint32_t by_rows = 0, by_cols = 0;
    if (cols == 1) {
        by_rows = rotation(kr, rows);
    } else {
        if (!whole_number(c, &kc))
            return HANDLED_NO;
        by_rows = rows == 1 ? 0 : rotation(kr, rows);
        by_cols = rotation(kc, cols);
    }
    if (by_rows == 0 && by_cols == 0)
        return answer_value(keep_arg(m), r, c, m);
    return answer_value(rotated(m, by_rows, by_cols), r, c, m);
}

Handled red_munite(uint32_t d, uint32_t a, uint32_t b, uint32_t)
{
    int32_t dir;
    if (!whole_number(d, &dir) || (dir != 1 && dir != 2) || !is_structure(a) || !is_structure(b))
        return HANDLED_NO;
    bool a_empty = desc_type(a) == TY_NIL;
    bool b_empty = desc_type(b) == TY_NIL;
    if (a_empty && b_empty)
        return answer_value(is_matrix(b) ? keep_arg(b) : empty_mvt(C_MATRIX), d, a, b);
    if (a_empty || b_empty)
        return answer_value(shared_mvt(C_MATRIX, a_empty ? b : a), d, a, b);
    uint32_t ra = mvt_rows(a), ca = mvt_cols(a);
    uint32_t rb = mvt_rows(b), cb = mvt_cols(b);
    int type = merged_type(desc_type(a), desc_type(b));
    if (type == TY_UNDEF || (dir == 1 ? ca != cb : ra != rb))
        return HANDLED_NO;
    uint32_t rows = dir == 1 ? ra + rb : ra;
    uint32_t cols = dir == 1 ? ca : ca + cb;
    if (rows > MAX_DIM || cols > MAX_DIM)
        return refuse_over_limit_of("munite", MAX_DIM);
    uint32_t result = new_mvt(C_MATRIX, type, rows, cols);
    if (dir == 1) {
        copy_elements(a, 0, result, 0, ra * ca);
        copy_elements(b, 0, result, ra * ca, rb * cb);
    } else {
        for (uint32_t i = 0; i < rows; ++i) {
            copy_elements(a, i * ca, result, i * cols, ca);
            copy_elements(b, i * cb, result, i * cols + ca, cb);
        }
    }
    return answer_value(result, d, a, b);
}
