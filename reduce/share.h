// Descriptors that share another descriptor's element storage: sub-lists, which see a slice of a
// list's vector, and structures that see a matrix, vector or transposed vector's elements in
// another class or shape. A sharing descriptor holds one reference on its parent (never itself a
// sharing one) and counts in red.heap.idcnt; compaction rewrites its element pointer from the parent's.
#pragma once
#include <cstdint>

// A sub-list of the elements from .. to (1-based, inclusive; to = from - 1 is an empty slice) of
// list, of list's type; 0 when no descriptor is left.
uint32_t gen_id(uint32_t from, uint32_t to, uint32_t list);

// A descriptor of target_class (matrix, vector or transposed vector) that shares the elements of
// the structure source: a vector made from a transposed vector is 1 x rows, a transposed vector
// made from a vector cols x 1, any other the source's shape. 0 when no descriptor is left; a
// request for another class or from another source ends the reduction through post_mortem.
uint32_t gen_many_id(int target_class, uint32_t source);
