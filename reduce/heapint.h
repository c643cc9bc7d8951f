// Internals of the heap shared by its implementation files (heap.cpp, descriptors.cpp,
// heapcheck.cpp): the private module state and the two-word block header. Nothing outside the
// reduce folder includes this; other folders go through heap.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include "reduce/words.h"

constexpr uint32_t HEAP_FIXED = 0xFFFFFFFFu;  // owner of a block compaction never moves
constexpr uint32_t HEAP_NONE = 0xFFFFFFFFu;   // "no block" answer of the block search

struct HeapState {
    unsigned char *area = nullptr;  // the memory area as obtained from the system
    size_t mapped = 0;              // bytes of address space reserved for it (0: malloc'ed)
    uint32_t high_water = 0;        // heap bytes at and above it are zero, but the sentinel's
    uint32_t touch_limit = 0;       // a block reaching beyond it waits for a compaction first
    int32_t heapsize = 0;           // heapsize as last given
    int32_t heapdes = 0;            // heapdes as last given
    bool laid_out = false;          // the area holds a valid heap with its static descriptors
    bool ever_laid_out = false;     // inithp succeeded on the current area (ReInitHeap may run)
    uint32_t first = 0;             // offset of the first heap block
    uint32_t sentinel = 0;          // offset of the end sentinel (8 bytes below red.heap.StHeapD)
    uint32_t rover = 0;             // block at which the next allocation search starts
    uint32_t ndesc = 0;             // current number of descriptors
    uint32_t init_ndesc = 0;        // initial number of descriptors
    uint32_t init_start = 0;        // initial red.heap.StHeapD
    uint32_t init_end = 0;          // initial red.heap.EnHeapD
    uint32_t init_sentinel = 0;     // initial sentinel position
    // The descriptors from it up to red.heap.EnHeapD are free and zero but not yet on red.heap.deslist: fresh
    // pages are linked a chunk at a time as they are needed, so that only those used are touched.
    uint32_t unlinked = 0;
    // Free blocks of the smallest size (one or two words, 16 bytes), freed since the last
    // search pass or compaction, handed out again without a search; each is on the circle
    // with owner 0. A search pass may merge them, so it empties the list first, as does
    // every compaction and layout.
    uint32_t small_free[16] = {};
    uint32_t small_count = 0;
};
extern HeapState heap_state;

// Block header: next (offset of the next block's header), owner.
inline uint32_t &blk_next(uint32_t b) { return heap_at(b)[0]; }
inline uint32_t &blk_owner(uint32_t b) { return heap_at(b)[1]; }
