// The builders of sharing descriptors. The parent of a new sharing descriptor is the source's own
// parent when the source shares already, so that chains never grow beyond one link and the
// element pointer is always the parent's block plus a fixed offset.
#include "reduce/share.h"
#include "reduce/fatal.h"
#include "reduce/heap.h"

uint32_t gen_id(uint32_t from, uint32_t to, uint32_t list)
{
    uint32_t d = new_desc_with(make_header(1, C_LIST, desc_type(list)));
    if (d == 0)
        return 0;
    uint32_t parent = list_parent(list) != 0 ? list_parent(list) : list;
    uint32_t offset = from - 1 + (list_parent(list) != 0 ? list_offset(list) : 0);
    desc_at(d).w1 = pack16(offset, to + 1 - from);
    list_parent(d) = parent;
    list_data(d) = list_data(list) + 4 * (from - 1);
    ref_inc(parent);
    ++red.heap.idcnt;
    return d;
}

namespace {

// The message for a request gen_many_id cannot serve, tested in a fixed order; 0 when the
// request is sound.
const char *unfit_request(int target, int source_class, int source_type)
{
    bool scalar_digit_list = target == C_SCALAR || target == C_DIGIT || target == C_LIST;
    if (target == source_class && target != C_MATRIX)
        return "gen_many_id: try to create ind. desc with same class as dir. desc.";
    if (target == C_SCALAR && (source_type == TY_INTEGER || source_type == TY_REAL))
        return "gen_many_id: try to create indirect descriptor of class 'scalar'";
    if (target == C_SCALAR && source_type == TY_BOOL)
        return "gen_many_id: try to create scalar descriptor of type 'bool'";
    if (target == C_DIGIT && source_type == TY_DIGIT)
        return "gen_many_id: take digit desc. itself as result of conversion!";
    if (target == C_LIST && source_type == TY_STRING)
        return "gen_many_id: take string desc. itself as result of conversion!";
    // No request for a scalar, digit or list gets past this test; the ones above only choose a
    // more exact message.
    if (scalar_digit_list)
        return "gen_many_id: try to create ind. desc. from dir. desc. of incompatible class/type";
    if (!is_mvt_class(target))
        return "gen_many_id: target descriptor of unexpected class";
    if (source_class == C_SCALAR || source_class == C_DIGIT || source_class == C_LIST) {
        switch (source_type) {
        case TY_REAL:
            return "gen_many_id: try to create ind. desc. from scalar real";
        case TY_INTEGER:
            return "gen_many_id: try to create ind. desc. from scalar integer";
        case TY_STRING:
            return "gen_many_id: try to create ind. desc. from string descriptor";
        case TY_DIGIT:
            return "gen_many_id: try to create ind. desc. from digit descriptor";
        default:
            return "gen_many_id: unknown class/type of source descriptor";
        }
    }
    if (!is_mvt_class(source_class))
        return "gen_many_id: source descriptor of unexpected class";
    return nullptr;
}

} // namespace

uint32_t gen_many_id(int target_class, uint32_t source)
{
    int source_class = desc_class(source);
    if (const char *message = unfit_request(target_class, source_class, desc_type(source)))
        post_mortem(message);
    uint32_t d = new_desc_with(make_header(1, target_class, desc_type(source)));
    if (d == 0)
        return 0;
    uint32_t rows = mvt_rows(source);
    uint32_t cols = mvt_cols(source);
    if (target_class == C_VECTOR && source_class == C_TVECTOR)
        desc_at(d).w1 = pack16(1, rows);
    else if (target_class == C_TVECTOR && source_class == C_VECTOR)
        desc_at(d).w1 = pack16(cols, 1);
    else
        desc_at(d).w1 = pack16(rows, cols);
    if (mvt_data(source) == 0)
        return d;  // no elements to share (a dimension of 0): a structure of its own
    uint32_t parent = mvt_parent(source) != 0 ? mvt_parent(source) : source;
    mvt_parent(d) = parent;
    mvt_data(d) = mvt_data(source);
    ref_inc(parent);
    ++red.heap.idcnt;
    return d;
}
