// lunite without copying the list it extends: a united list is a sub-list of a vector with room
// (twice its length). A vector's filled words are one run and its room stays empty (0) until a
// list next to it grows into it, so every list sharing the vector keeps seeing its own words; a
// list without room is copied once into a new vector. Repeated uniting at either end thereby
// takes linear time.
#include "prims/listgrowth.h"
#include "prims/structs.h"
#include <algorithm>

namespace {

// The room of a new vector: twice the united length, within a length field.
uint32_t room_for(uint32_t total) { return std::min(2 * total, MAX_DIM); }

// The list of elements [from, from + n) of vector v: l itself when the application alone holds
// it (its run changes to these), else a new sub-list.
uint32_t run_of(uint32_t l, uint32_t v, uint32_t from, uint32_t n)
{
    if (ref_count(l) != 1 || list_parent(l) != v)
        return sub_list(from + 1, from + n, v);
    desc_at(l).w1 = pack16(from, n);
    list_data(l) = list_data(v) + 4 * from;
    return keep_arg(l);
}

// The a and b united in a new vector with room at the end (at_end) or in front.
uint32_t copied_with_room(uint32_t a, uint32_t b, bool at_end)
{
    uint32_t na = list_dim(a);
    uint32_t total = na + list_dim(b);
    uint32_t size = room_for(total);
    uint32_t v = new_list(desc_type(b), list_edit_of(a), size);
    uint32_t start = at_end ? 0 : size - total;
    put_words(list_words(v) + start, list_words(a), na);
    put_words(list_words(v) + start + na, list_words(b), list_dim(b));
    uint32_t r = sub_list(start + 1, start + total, v);
    ref_release(v);  // the sub-list holds it
    return r;
}

// a grown at its end by b: into the empty words behind it in its vector.
uint32_t grown_at_end(uint32_t a, uint32_t b)
{
    uint32_t v = list_parent(a);
    uint32_t na = list_dim(a);
    uint32_t nb = list_dim(b);
    if (v == 0 || list_offset(a) + na + nb > list_dim(v) || list_words(a)[na] != 0)
        return copied_with_room(a, b, true);
    uint32_t from = list_offset(a);
    uint32_t r = run_of(a, v, from, na + nb);
    put_words(list_words(v) + from + na, list_words(b), nb);
    return r;
}

// b grown in front by a: into the empty words before it in its vector, which must carry the
// edit field a list made from a has.
uint32_t grown_in_front(uint32_t a, uint32_t b)
{
    uint32_t v = list_parent(b);
    uint32_t na = list_dim(a);
    uint32_t nb = list_dim(b);
    if (v == 0 || na == 0 || list_offset(b) < na || list_words(v)[list_offset(b) - 1] != 0 ||
        list_edit(v) != list_edit_of(a))
        return copied_with_room(a, b, false);
    uint32_t from = list_offset(b) - na;
    uint32_t r = run_of(b, v, from, na + nb);
    put_words(list_words(v) + from, list_words(a), na);
    return r;
}

}  // namespace

uint32_t united_with_room(uint32_t a, uint32_t b)
{
    if (list_dim(b) == 0)
        return keep_arg(a);
    // The longer operand is the one extended; the other is copied into its room.
    return list_dim(a) >= list_dim(b) ? grown_at_end(a, b) : grown_in_front(a, b);
}
