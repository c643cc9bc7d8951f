// Heap and descriptor management: one memory area, reserved up to the memory ceiling, holding
// variable-sized blocks below (heapsize bytes to start with) and 16-byte descriptors above.
// Blocks move during compaction (the field a block's owner names is rewritten); descriptors never
// move, nor does the area. Every address here is an offset into the area.
// Exhaustion is not fatal at this level: newdesc and newheap print a message and answer 0.
#pragma once
#include <cstdint>
#include "reduce/words.h"

// Shared counters.
extern uint32_t StHeapD;        // offset of the lowest descriptor
extern uint32_t EnHeapD;        // offset of the last descriptor
extern uint32_t deslist;        // head of the free descriptor list (linked through w3), 0 = empty
extern int32_t descnt;          // descriptors in use
extern uint32_t idcnt;          // descriptors sharing another descriptor's vector (more than 16 bits hold)
extern uint16_t stdesccnt;      // static descriptors
extern int32_t inittrigdesc;    // the trigonometric constants exist (cleared by every init)
extern int32_t initexpdesc;     // the ln/exp constants exist (cleared by every init)

// The memory ceiling in bytes: the heap, which starts at heapsize bytes, grows up to it
// (0: the heap keeps its starting size). Set by the driver from Parms.memceiling.
extern uint32_t mem_ceiling;
// Sets mem_ceiling from a number of megabytes (at most MAX_MEMCEILING; 0 or less: no growth).
void set_mem_ceiling(int32_t megabytes);
// Compactions since the driver last cleared the count (once per request).
extern int32_t heap_compactions;

// Static descriptors, made by InitHeapManagement and ReInitHeap and never freed. Hand them out
// with ref_inc like any other descriptor.
extern uint32_t _nil;           // empty list (class 3, type 1)
extern uint32_t _nilstring;     // empty string (class 3, type 6)
extern uint32_t _nilmat;        // empty matrix (class 4, type 1)
extern uint32_t _nilvect;       // empty vector (class 8, type 1)
extern uint32_t _niltvect;      // empty transposed vector (class 9, type 1)
extern uint32_t _dig0;          // digit zero
extern uint32_t _dig1;          // digit one
extern uint32_t _digPI;         // pi beyond _prec10 decimals (zero until made when _prec10 > 100)
extern uint32_t _digLN2;        // ln 2 beyond _prec10 decimals (zero until made when _prec10 > 100)
extern uint32_t _digRG;         // 10^-_prec10, the unit of the last decimal place
extern uint32_t _work;          // one-digit scratch number of the digit package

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
