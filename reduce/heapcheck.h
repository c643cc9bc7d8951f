// Test support for the heap: an invariant checker to run after every reduction test, and the
// switches that give bugs a chance (compact at every allocation, fail the Nth allocation).
// Nothing here is used by the unit in normal runs.
#pragma once
#include <cstdint>
#include <string>

struct HeapTestSwitches {
    bool compact_always = false;   // run compheap before every block allocation
    int32_t fail_countdown = 0;    // > 0: the allocation that brings it to 0 fails (descriptor or block)
    bool quiet = false;            // suppress the heap's exhaustion and compaction messages
    uint32_t stale_releases = 0;   // releases of descriptors that were already free (ignored)
};
extern HeapTestSwitches heap_test;

// Checks every heap invariant; answers "" when all hold, else a description of the first fault.
// Checked: the block circle, the sentinel, block owners pointing at fields that hold the block,
// free descriptors on red.heap.deslist with ref_count 0, red.heap.descnt, red.heap.idcnt, shared-vector data pointers,
// and that no free descriptor was released again since the switches were last reset.
std::string heap_check();

// Descriptors in use that are not static ones (0 after everything has been released).
int32_t heap_live_descs();
// Bytes of heap blocks in use (owner not 0), the sentinel excluded.
uint32_t heap_used_bytes();
