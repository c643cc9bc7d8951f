// lunite on a list that only this application holds (its count is 1): the list grows in place
// into room left behind it (its own vector's spare words) or in front of it (a sub-list at the
// end of a vector of its own whose first words are empty), and a list without room is copied
// once into a vector of twice the length. Repeated uniting at either end thereby takes linear
// time. The empty front words are never released: a list's release stops at the first empty
// element from the end.
#include "prims/listgrowth.h"
#include "prims/structs.h"
#include <algorithm>

namespace {

// Copies n words from src to dst, taking a reference for every pointer among them.
void put(uint32_t *dst, const uint32_t *src, uint32_t n)
{
    std::copy(src, src + n, dst);
    for (uint32_t k = 0; k < n; ++k)
        ref_inc_word(dst[k]);
}

bool held_once(uint32_t l) { return ref_count(l) == 1; }

// The room of an own vector: twice the united length, within a length field.
uint32_t room_for(uint32_t total) { return std::min(2 * total, MAX_DIM); }

// a grown by b at its end, a list of its own held once: in place when its block has the room,
// else a copy with room to spare.
uint32_t grown_at_end(uint32_t a, uint32_t b)
{
    uint32_t na = list_dim(a);
    uint32_t nb = list_dim(b);
    uint32_t total = na + nb;
    if (total <= heap_capacity(list_data(a))) {
        put(list_words(a) + na, list_words(b), nb);
        desc_at(a).w1 = pack16(list_edit(a), total);
        return keep_arg(a);
    }
    uint32_t r = new_list(desc_type(b), list_edit(a), room_for(total));
    desc_at(r).w1 = pack16(list_edit(a), total);
    put(list_words(r), list_words(a), na);
    put(list_words(r) + na, list_words(b), nb);
    return r;
}

// True when b is a sub-list with na empty words in front of it in a vector only b shares, and
// a list made from a carries that vector's edit field.
bool room_in_front(uint32_t a, uint32_t b)
{
    uint32_t parent = list_parent(b);
    uint32_t na = list_dim(a);
    return parent != 0 && held_once(parent) && list_offset(b) >= na &&
           list_words(parent)[list_offset(b) - 1] == 0 && list_edit(parent) == list_edit_of(a);
}

// b grown by a in front, b held once.
uint32_t grown_in_front(uint32_t a, uint32_t b)
{
    uint32_t na = list_dim(a);
    uint32_t nb = list_dim(b);
    if (room_in_front(a, b)) {
        uint32_t offset = list_offset(b) - na;
        put(list_words(list_parent(b)) + offset, list_words(a), na);
        desc_at(b).w1 = pack16(offset, na + nb);
        list_data(b) -= 4 * na;
        return keep_arg(b);
    }
    uint32_t total = na + nb;
    uint32_t size = room_for(total);
    uint32_t vector = new_list(desc_type(b), list_edit_of(a), size);
    uint32_t start = size - total;
    put(list_words(vector) + start, list_words(a), na);
    put(list_words(vector) + start + na, list_words(b), nb);
    uint32_t r = sub_list(start + 1, size, vector);
    ref_release(vector);  // the sub-list holds it
    return r;
}

}  // namespace

uint32_t united_in_place(uint32_t a, uint32_t b)
{
    uint32_t na = list_dim(a);
    uint32_t nb = list_dim(b);
    if (a == b)
        return 0;
    // The longer operand is the one grown; the other is copied into it.
    if (na >= nb && held_once(a) && list_parent(a) == 0)
        return grown_at_end(a, b);
    if (held_once(b) && na > 0)
        return grown_in_front(a, b);
    return 0;
}
