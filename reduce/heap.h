// Heap and descriptor management: one memory area, reserved up to the memory ceiling, holding
// variable-sized blocks below (heapsize bytes to start with) and 16-byte descriptors above.
// Blocks move during compaction (the field a block's owner names is rewritten); descriptors never
// move, nor does the area. Every address here is an offset into the area.
// Exhaustion is not fatal at this level: newdesc and newheap print a message and answer 0.
#pragma once
#include <cstdint>
#include "reduce/globals.h"
#include "reduce/words.h"

// The heap's counters, its memory ceiling and its static descriptors are in `red.heap`
// (reduce/globals.h).
// Sets red.heap.mem_ceiling from a number of megabytes (at most MAX_MEMCEILING; 0 or less: no growth).
void set_mem_ceiling(int32_t megabytes);

// (Re)initialisation; fatal conditions end in post_mortem.
void InitHeapManagement(int32_t heapsize, int32_t heapdes);
int inithp(unsigned char *area, uint32_t size, int32_t ndesc);
int ReInitHeap();
// True once the heap is laid out with its static descriptors (command 1 or 16 succeeded).
bool heap_ready();

// Descriptors. newdesc answers a descriptor whose header the caller writes, or 0.
uint32_t newdesc();
void freedesc(uint32_t d);
uint32_t get_no_of_descs();
uint32_t inq_desmax();
// A new descriptor with the given header (e.g. make_header(1, C_LIST, TY_NIL)), words 1-3 zero,
// or 0 when none is left.
uint32_t new_desc_with(uint32_t header);
// The same with w3 owning a new block of one or two words (zeroed), for the quick paths that
// make small numbers: taken straight from the free descriptors and the short list of freed
// small blocks, or 0 (nothing taken, nothing printed) when either is empty or a test switch of
// the allocator is on; the caller then goes the ordinary way.
uint32_t new_desc_with_small_block(uint32_t header);

// Heap blocks of n 32-bit words. newheap stores the data offset into *field (a word inside the
// area, normally a descriptor field, which compaction keeps up to date) and answers 1, or stores
// 0 and answers 0. A field outside the area gets a fixed block instead, which never moves.
int newheap(uint32_t n, uint32_t *field);
uint32_t newbuff(uint32_t n);   // fixed scratch block: data offset, or 0
void freeheap(uint32_t data);
void cutheap(uint32_t data, uint32_t n);
int compheap();
// Capacity in words of the block whose data start at data.
uint32_t heap_capacity(uint32_t data);

// Release functions of dealloc_tab; each takes a descriptor whose ref_count just reached 0.
void dealloc_sc(uint32_t d);
void dealloc_di(uint32_t d);
void dealloc_li(uint32_t d);
void dealloc_mvt(uint32_t d);
void dealloc_ex(uint32_t d);
void dealloc_var(uint32_t d);
// Releases every pointer of the expression vector at data ([0] = n), then frees it; 0 is ignored.
void rel_vector(uint32_t data);
