// The heap checker: walks the block circle and the descriptor array and reports the first broken
// invariant. Meant for tests (run it after every reduction test); it reads everything and
// changes nothing, and is slow on purpose.
#include "reduce/heap.h"
#include "reduce/heapcheck.h"
#include "reduce/heapint.h"
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

std::string hex(uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// EnHeapD is the offset of the last descriptor, not the end of the array, so that descriptor's 16
// bytes are added. Offsets inside a descriptor pass too, as block owners need.
bool in_descriptors(uint32_t off) { return off >= red.heap.StHeapD && off < red.heap.EnHeapD + 16; }

// The block circle: ascending, ends at the sentinel, owners name fields that hold the block;
// the small free blocks kept for reuse are distinct free 16-byte blocks of the circle.
std::string check_blocks()
{
    uint32_t b = heap_state.first;
    uint32_t steps = 0;
    std::set<uint32_t> small_free;
    while (b != heap_state.sentinel) {
        uint32_t next = blk_next(b);
        // Header of 8 bytes plus two data words: the only size the kept list may hold.
        if (blk_owner(b) == 0 && next - b == 16)
            small_free.insert(b);
        // Requiring next to lie above b makes the walk strictly ascending, so a damaged link is
        // reported before it is followed.
        if (next <= b || next > heap_state.sentinel || (next - b) % 8 != 0)
            return "block " + hex(b) + ": bad next " + hex(next);
        uint32_t owner = blk_owner(b);
        if (owner != 0 && owner != HEAP_FIXED) {
            // An owner names a word within a descriptor, not its start, so only 4-byte alignment
            // is required.
            if (!in_descriptors(owner) || owner % 4 != 0)
                return "block " + hex(b) + ": owner outside the descriptors " + hex(owner);
            // Data start after the two-word header, hence b + 8.
            if (*heap_at(owner) != b + 8)
                return "block " + hex(b) + ": owner field " + hex(owner) + " holds " + hex(*heap_at(owner));
            // Rounding down to 16 turns the field offset into its descriptor: 0x104c gives 0x1040.
            if (ref_count(owner / 16 * 16) == 0)
                return "block " + hex(b) + ": owned by a free descriptor " + hex(owner / 16 * 16);
        }
        b = next;
        if (++steps > heap_state.sentinel)
            return "block circle does not end";
    }
    if (blk_owner(b) != HEAP_FIXED || blk_next(b) != heap_state.first)
        return "sentinel " + hex(b) + " broken";
    if (heap_state.sentinel + 8 > red.heap.StHeapD)
        return "sentinel inside the descriptors";
    // Erasing each match makes a block listed twice fail the second time. Free small blocks left
    // in the set are no error, since the list need not hold them all.
    for (uint32_t i = 0; i < heap_state.small_count; ++i)
        if (small_free.erase(heap_state.small_free[i]) == 0)
            return "kept small block " + hex(heap_state.small_free[i]) + " is not a free 16-byte block";
    return "";
}

// The free list holds exactly the descriptors with ref_count 0; red.heap.descnt counts the others.
std::string check_descriptors()
{
    uint32_t n = (red.heap.EnHeapD - red.heap.StHeapD) / 16 + 1;
    if (n != heap_state.ndesc)
        return "descriptor count " + std::to_string(heap_state.ndesc) + " but array of " + std::to_string(n);
    std::vector<char> on_list(n, 0);
    uint32_t listed = 0;
    // Free descriptors are chained through w3, with 0 as the end. The on_list marks stop the walk
    // at the first repeat, so a cycle cannot hang it.
    for (uint32_t d = red.heap.deslist; d != 0; d = desc_at(d).w3) {
        if (!in_descriptors(d) || (d - red.heap.StHeapD) % 16 != 0)
            return "free list reaches " + hex(d);
        uint32_t i = (d - red.heap.StHeapD) / 16;
        if (on_list[i])
            return "free list has a cycle at " + hex(d);
        on_list[i] = 1;
        if (ref_count(d) != 0)
            return "free descriptor " + hex(d) + " has ref_count " + std::to_string(ref_count(d));
        ++listed;
    }
    uint32_t shared = 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t d = red.heap.StHeapD + 16 * i;
        // Descriptors not yet linked count as free here, otherwise the descnt comparison below
        // would take them for used ones.
        if (d >= heap_state.unlinked) {
            if (on_list[i] || ref_count(d) != 0)
                return "descriptor " + hex(d) + " is beyond the linked ones but not free and unlinked";
            ++listed;
            continue;
        }
        // The converse of the list walk: together they prove that the list and the linked
        // descriptors with ref_count 0 are the same set.
        if (ref_count(d) == 0) {
            if (!on_list[i])
                return "descriptor " + hex(d) + " has ref_count 0 but is not free";
            continue;
        }
        int cls = desc_class(d);
        // Both w2 (the parent) and w3 (the data) set marks a descriptor that shares its parent's
        // vector instead of owning one.
        if ((cls == C_LIST || is_mvt_class(cls)) && desc_at(d).w2 != 0 && desc_at(d).w3 != 0) {
            ++shared;
            uint32_t parent = desc_at(d).w2;
            if (!in_descriptors(parent) || ref_count(parent) == 0)
                return "shared descriptor " + hex(d) + " has a dead parent " + hex(parent);
            // A shared list may begin inside the parent's vector: list_offset 3 expects data 12
            // bytes past the parent's.
            uint32_t expect = desc_at(parent).w3 + (cls == C_LIST ? 4 * list_offset(d) : 0);
            // The pointer is compared only if the parent has the same class and no parent of its
            // own.
            if (desc_class(parent) == desc_class(d) && desc_at(parent).w2 == 0 && desc_at(d).w3 != expect)
                return "shared descriptor " + hex(d) + " points at " + hex(desc_at(d).w3) + ", parent data at " + hex(expect);
        }
    }
    // With 1000 descriptors and 940 free, descnt must be 60, static ones included.
    if (static_cast<int64_t>(n) - listed != red.heap.descnt)
        return "descnt " + std::to_string(red.heap.descnt) + " but " + std::to_string(n - listed) + " in use";
    if (shared != red.heap.idcnt)
        return "idcnt " + std::to_string(red.heap.idcnt) + " but " + std::to_string(shared) + " shared descriptors";
    return "";
}

}  // namespace

std::string heap_check()
{
    if (!heap_state.laid_out)
        return "";
    std::string why = check_blocks();
    if (why.empty())
        why = check_descriptors();
    // The counter is only read here, so a stale release keeps failing later checks until the
    // caller resets it.
    if (why.empty() && heap_test.stale_releases != 0)
        why = std::to_string(heap_test.stale_releases) + " releases of free descriptors";
    return why;
}

int32_t heap_live_descs() { return red.heap.descnt - red.heap.stdesccnt; }

// Counts whole blocks, headers and fixed blocks included. The walk has no step limit and relies on
// an intact circle.
uint32_t heap_used_bytes()
{
    uint32_t used = 0;
    for (uint32_t b = heap_state.first; b != heap_state.sentinel; b = blk_next(b))
        if (blk_owner(b) != 0)
            used += blk_next(b) - b;
    return used;
}
