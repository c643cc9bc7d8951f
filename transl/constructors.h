// The constructors that cross between the editor and the reduction unit under another code,
// each pair written once and read both ways: the way there looks a row up by the editor's code,
// the way back by the unit's key (edit field and code). Cases, the list pattern, match and
// otherwise only change their code; matrices and vectors carry their element type with them.
#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include "reduce/words.h"
#include "syntax/words.h"

// The unit's key of a constructor: its edit field above its code.
constexpr edword unit_key(edword mark, edword code) { return mark << 8 | code; }

struct Recode {
    edword editor;  // editor constructor code
    edword unit;    // the unit's key
    bool clauses;   // a case: its when clauses must agree in their number of patterns
};
// A code the unit gives no meaning to. alloc and its bindings cross under it with their own
// code as the mark, since the unit would read theirs as a string and as a conditional closure;
// so do case_c and its clauses, which it would read as a list and as cases. They are carried
// as data, and on the way back every constructor under this code takes its mark as its code.
// case_c's clauses share their code with s_case, a case the unit knows, so case_c sends its
// own clauses so and neither has a row here.
constexpr edword OPAQUE = 0x7F;

// The recursive forms of case_f and case_e, and code 0xDD, are recursive cases told apart by a
// mark in the edit field.
constexpr Recode recodetb[] = {
    {ED_CASE, CASE, true},
    {ED_CASE_F, CASE_E8, true},
    {ED_CASE_E, SWITCH_W, true},
    {ED_CASEREC, CASEREC, true},
    {ED_CASEREC_F, unit_key(CASEREC_F_MARK, CASEREC), true},
    {ED_CASEREC_E, unit_key(CASEREC_E_MARK, CASEREC), true},
    {ED_CODE_DD, unit_key(CASEREC_DD_MARK, CASEREC), true},
    {ED_LISTPAT, 0x00B8, false},   // list v p
    {ED_MATCH, 0x00FC, false},     // match pattern guard do
    {ED_OTHERWISE, PM_OTHERWISE, false},
    {ED_ALLOC, unit_key(ED_ALLOC, OPAQUE), false},
    {ED_LDEC, unit_key(ED_LDEC, OPAQUE), false},
};

// The row of table that pred accepts, or null.
template <class Row, size_t N, class Pred>
constexpr const Row *row_where(const Row (&table)[N], Pred pred)
{
    const Row *row = std::find_if(std::begin(table), std::end(table), pred);
    return row == std::end(table) ? nullptr : row;
}

constexpr const Recode *recode_of_editor(edword code)
{
    return row_where(recodetb, [code](const Recode &r) { return r.editor == code; });
}

constexpr const Recode *recode_of_unit(edword key)
{
    return row_where(recodetb, [key](const Recode &r) { return r.unit == key; });
}

// Element types of matrices and vectors and the editor constructors for them.
struct ElementShape {
    edword element;             // element-type constant
    edword mat, vect, tvect;    // editor codes; 0: no such construct
};
constexpr ElementShape shapetb[] = {
    {ELT_NUMBER, ED_MAT, ED_VECT, ED_TVECT},
    {ELT_BOOL, ED_BMAT, ED_BVECT, ED_BTVECT},
    {ELT_STRING, ED_SMAT, ED_SVECT, ED_STVECT},
    {ELT_MAT, ED_MMAT, 0, 0},
};

constexpr const ElementShape *shape_of_element(edword element)
{
    return row_where(shapetb, [element](const ElementShape &s) { return s.element == element; });
}

// The way there: the row of an editor matrix or vector code and the unit's constructor for it
// (MATRIX, VECTOR or TVECTOR); a null row when the code is neither.
struct ShapeUse {
    const ElementShape *row;
    edword unit;
};
constexpr ShapeUse shape_of_editor(edword code)
{
    for (const ElementShape &s : shapetb) {
        if (s.mat == code)
            return {&s, MATRIX};
        if (s.vect == code)
            return {&s, VECTOR};
        if (s.tvect == code)
            return {&s, TVECTOR};
    }
    return {nullptr, 0};
}
