// Heap and descriptor management: one memory area holding variable-sized blocks below and
// 16-byte descriptors above. Blocks move during compaction; descriptors never do. The area is
// reserved up to the memory ceiling and never moves; the heap starts at heapsize bytes and grows
// upwards into the reserve when a compaction leaves it more than half full, the descriptor
// array downwards from the top, so only what is used is ever touched.
//
// Invariants (checked by heap_check):
// - the heap blocks and the end sentinel form one circle; every next lies above its block except
//   the sentinel's, which is the first block;
// - a block's owner is 0 (free), FIXED (never moved: newbuff blocks and the sentinel) or the
//   offset of the descriptor field that holds the block's data offset; compaction rewrites it;
// - a free descriptor has ref_count 0 and is on red.heap.deslist (linked through w3); one in use has a
//   ref_count of at least 1, and red.heap.descnt counts them;
// - a sub-list's or shared matrix's w3 is derived from its parent's and repaired after moves.
// - the small blocks kept for reuse are distinct free 16-byte blocks of the circle.
#include "reduce/callouts.h"
#include "reduce/heap.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heapcheck.h"
#include "reduce/heapint.h"
#include "reduce/reduce.h"
#include "reduce/smallcache.h"
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/mman.h>

HeapState heap_state;
HeapTestSwitches heap_test;

namespace {

// The area's size stays below 2^32 with room, so that an offset plus a descriptor never wraps.
constexpr uint32_t AREA_LIMIT = 0xFFF00000u;
// Bytes a heap of a reserved area may use before its first compaction, and at least after one.
constexpr uint32_t TOUCH_START = 1u << 20;

constexpr const char *INIT_NO_SPACE = "(Re)InitHeap: Heap out of Space";  // no room for the statics
constexpr const char *NEWDESC_NO_SPACE = "newdesc: heap out of space\n";
constexpr const char *NEWHEAP_NO_SPACE = "newheap: Heap out of Space\n";

void say(const char *message)
{
    if (!heap_test.quiet)
        std::fputs(message, stderr);
}

// Fault injection for tests: true when this allocation is to fail.
bool injected_failure()
{
    if (heap_test.fail_countdown <= 0)
        return false;
    return --heap_test.fail_countdown == 0;
}

uint32_t bytes_for(uint32_t n) { return ((4 * n + 7) / 8 + 1) * 8; }

constexpr uint32_t SMALL_BLOCK = 16;  // bytes_for(1) == bytes_for(2)

// Links the descriptors from lo up to (not including) hi, in address order, in front of red.heap.deslist.
void link_free_descriptors(uint32_t lo, uint32_t hi)
{
    uint32_t head = red.heap.deslist;
    for (uint32_t d = hi; d > lo;) {
        d -= 16;
        desc_at(d) = Descriptor{0, 0, 0, head};
        head = d;
    }
    red.heap.deslist = head;
}

// Links the next chunk of the descriptors not yet linked (they follow the linked ones in
// address order); false when none are left.
bool link_unlinked_chunk()
{
    constexpr uint32_t LINK_CHUNK = 4096;
    uint32_t end = red.heap.EnHeapD + 16;
    if (heap_state.unlinked >= end)
        return false;
    uint32_t lo = heap_state.unlinked;
    uint32_t hi = end - lo > 16 * LINK_CHUNK ? lo + 16 * LINK_CHUNK : end;
    heap_state.unlinked = hi;
    link_free_descriptors(lo, hi);
    return true;
}

// One search pass from the roving pointer; answers the block found, or HEAP_NONE.
uint32_t search_pass(uint32_t needed)
{
    heap_state.small_count = 0;
    uint32_t start = heap_state.rover;
    uint32_t cur = start;
    for (;;) {
        if (blk_owner(cur) == 0) {
            while (blk_owner(blk_next(cur)) == 0)
                blk_next(cur) = blk_next(blk_next(cur));
            uint32_t next = blk_next(cur);
            if (next > cur && next - cur >= needed)
                return cur;
            if (cur < start && next > start)
                return HEAP_NONE;
        }
        cur = blk_next(cur);
        if (cur == start)
            return HEAP_NONE;
    }
}

// The highest place the sentinel can take: directly below the descriptors.
uint32_t heap_limit() { return red.heap.StHeapD - 8; }

// Moves the sentinel up to size bytes from the start of the area (at most to heap_limit); the
// space gained is one free block where the sentinel stood. False when it cannot move.
bool grow_heap(uint64_t size)
{
    uint32_t old = heap_state.sentinel;
    uint32_t grown = static_cast<uint32_t>(std::min<uint64_t>((size + 7) / 8 * 8, heap_limit()));
    if (grown <= old)
        return false;
    blk_next(grown) = heap_state.first;
    blk_owner(grown) = HEAP_FIXED;
    blk_next(old) = grown;
    blk_owner(old) = 0;
    heap_state.sentinel = grown;
    heap_state.high_water = std::max(heap_state.high_water, old + 8);
    return true;
}

// After a compaction: a heap more than half in use grows to twice what is in use (with the
// block to come), so that compactions stay rare and the heap at most twice its live data; and
// the next compaction comes before blocks reach beyond twice that much.
void grow_after_compaction(uint32_t needed)
{
    uint64_t used = needed;
    for (uint32_t b = heap_state.first; b != heap_state.sentinel; b = blk_next(b))
        if (blk_owner(b) != 0)
            used += blk_next(b) - b;
    if (2 * used > heap_state.sentinel - heap_state.first)
        grow_heap(2 * used);
    if (heap_state.touch_limit != HEAP_NONE)
        heap_state.touch_limit =
            static_cast<uint32_t>(std::min<uint64_t>(std::max<uint64_t>(2 * used, TOUCH_START), HEAP_NONE - 1));
}

// Takes a block for n words, compacting once when a whole pass fails and growing the heap when
// the compaction did not free enough; HEAP_NONE on failure.
uint32_t take_block(uint32_t n)
{
    if (!heap_state.laid_out || injected_failure())
        return HEAP_NONE;
    // A request larger than the heap can ever grow can never fit (nor its size fit 32 bits).
    if (uint64_t{n} * 4 + 16 > heap_limit())
        return HEAP_NONE;
    uint32_t needed = bytes_for(n);
    if (needed == SMALL_BLOCK && heap_state.small_count != 0 && !heap_test.compact_always) {
        uint32_t b = heap_state.small_free[--heap_state.small_count];
        std::memset(heap_at(b + 8), 0, SMALL_BLOCK - 8);
        return b;
    }
    if (heap_test.compact_always)
        compheap();
    uint32_t found = search_pass(needed);
    // A block reaching beyond the touch limit waits for a compaction first, so that a large heap
    // is not filled with garbage before it compacts.
    bool beyond = found != HEAP_NONE && uint64_t{found} + needed > heap_state.touch_limit;
    if (found == HEAP_NONE || beyond) {
        compheap();
        grow_after_compaction(needed);
        found = search_pass(needed);
        if (found == HEAP_NONE && grow_heap(uint64_t{heap_state.sentinel} + needed + 8))
            found = search_pass(needed);
        if (found == HEAP_NONE)
            return HEAP_NONE;
        // Fixed blocks may leave no room below the limit: then it moves, rather than compacting
        // at every allocation.
        if (heap_state.touch_limit != HEAP_NONE)
            heap_state.touch_limit = std::max(heap_state.touch_limit, found + needed);
    }
    uint32_t next = blk_next(found);
    if (next - found > needed) {
        uint32_t rest = found + needed;
        blk_next(rest) = next;
        blk_owner(rest) = 0;
        blk_next(found) = rest;
    }
    heap_state.rover = blk_next(found);
    uint32_t dirty_end = std::min(blk_next(found), heap_state.high_water);
    if (dirty_end > found + 8)
        std::memset(heap_at(found + 8), 0, dirty_end - found - 8);
    heap_state.high_water = std::max(heap_state.high_water, blk_next(found) + 8);
    return found;
}

// Adds k descriptors below red.heap.StHeapD, linked in address order in front of red.heap.deslist.
void add_descriptors(uint32_t k)
{
    uint32_t old_start = red.heap.StHeapD;
    red.heap.StHeapD -= 16 * k;
    heap_state.ndesc += k;
    link_free_descriptors(red.heap.StHeapD, old_start);
}

// Grows the descriptor array: downwards into the reserve above the heap while there is room,
// else into a free last heap block; false when that is impossible.
bool grow_descriptors()
{
    if (!heap_state.laid_out)
        return false;
    if (link_unlinked_chunk())
        return true;
    uint32_t wanted = std::max(heap_state.ndesc / 3, 16u);
    if (heap_limit() - heap_state.sentinel >= 16 * wanted) {
        add_descriptors(wanted);
        return true;
    }
    for (int attempt = 0;; ++attempt) {
        uint32_t last = heap_state.first;
        while (blk_next(last) != heap_state.sentinel)
            last = blk_next(last);
        uint32_t units = (heap_state.sentinel - last) / 16;
        if (last != heap_state.sentinel && blk_owner(last) == 0 && units >= 10) {
            uint32_t k = std::min(units, heap_state.ndesc / 3);
            uint32_t new_sentinel = heap_state.sentinel - 16 * k;
            if (last != new_sentinel)
                blk_next(last) = new_sentinel;
            blk_next(new_sentinel) = heap_state.first;
            blk_owner(new_sentinel) = HEAP_FIXED;
            heap_state.sentinel = new_sentinel;
            add_descriptors(k);
            heap_state.rover = heap_state.first;
            return true;
        }
        if (attempt == 1)
            return false;
        compheap();
    }
}

// Data offset of a shared descriptor, following parents that share in turn.
uint32_t shared_data(uint32_t d, int depth)
{
    uint32_t parent = desc_at(d).w2;
    if (parent == 0 || depth > 64)
        return desc_at(d).w3;
    uint32_t base = shared_data(parent, depth + 1);
    if (desc_class(d) == C_LIST)
        return base + 4 * list_offset(d);
    return base;
}

// Rewrites the data pointers of sub-lists and shared matrices after blocks moved (the unlinked
// descriptors are free).
void repair_shared()
{
    for (uint32_t d = red.heap.StHeapD; d < heap_state.unlinked; d += 16) {
        if (ref_count(d) == 0 || desc_at(d).w2 == 0)
            continue;
        int cls = desc_class(d);
        if (cls == C_LIST || is_mvt_class(cls))
            desc_at(d).w3 = shared_data(d, 0);
    }
}

void make_static_empty(uint32_t &slot, int cls, int type)
{
    slot = new_desc_with(make_header(1, cls, type));
    if (slot == 0)
        post_mortem(INIT_NO_SPACE);
    ++red.heap.stdesccnt;
}

// Builds the static descriptors of a freshly laid-out heap.
void make_statics()
{
    red.heap.work = new_desc_with(make_header(2, C_DIGIT, TY_DIGIT));
    if (red.heap.work == 0 || !newheap(1, &dig_data(red.heap.work)))
        post_mortem(INIT_NO_SPACE);
    desc_at(red.heap.work).w1 = pack16(0, 1);
    heap_at(dig_data(red.heap.work))[0] = 10;
    ++red.heap.stdesccnt;

    red.heap.dig0 = red_digits.sts_dec("0", 0);
    red.heap.dig1 = red_digits.sts_dec("1", 0);
    red_digits.digit_make_constants();

    make_static_empty(red.heap.nilmat, C_MATRIX, TY_NIL);
    make_static_empty(red.heap.nilvect, C_VECTOR, TY_NIL);
    make_static_empty(red.heap.niltvect, C_TVECTOR, TY_NIL);
    make_static_empty(red.heap.nil, C_LIST, TY_NIL);
    make_static_empty(red.heap.nilstring, C_LIST, TY_STRING);
}

void forget_statics()
{
    red.heap.nil = red.heap.nilstring = red.heap.nilmat = red.heap.nilvect = red.heap.niltvect = 0;
    red.heap.dig0 = red.heap.dig1 = red.heap.digPI = red.heap.digLN2 = red.heap.digRG = red.heap.work = 0;
}

// Clears what outlives a request and would point into the discarded heap.
void forget_requests()
{
    small_cache_forget();
    red.req.old_expr_p = 0;
    red.req.PRE_LIST = 0;
    red.req.anz_PRE = 0;
    red.kept.desc = 0;
}

void clear_counters()
{
    red.heap.descnt = 0;
    red.heap.idcnt = 0;
    red.heap.stdesccnt = 0;
    red.heap.inittrigdesc = 0;
    red.heap.initexpdesc = 0;
}

// Lays out the area: a heap of size bytes (less the descriptors) from its start, heapdes
// descriptors at the top of the reserve bytes (reserve = size: directly above the heap).
int lay_out(unsigned char *area, uint32_t size, uint32_t reserve, int32_t ndesc)
{
    heap_state.laid_out = false;
    small_cache_forget();
    auto shift = static_cast<uint32_t>((16 - reinterpret_cast<uintptr_t>(area) % 16) % 16);
    red.heap.base = area + shift;
    if (ndesc < 11)
        post_mortem("Init Heap: number of descriptors too small [ < 11 ]");
    int64_t usable = size >= shift ? int64_t{size - shift} / 16 * 16 : 0;
    int64_t heap_bytes = usable - (int64_t{ndesc} + 1) * 16;
    if (heap_bytes < 1)
        post_mortem("Init Heap: too many descriptors ");
    int64_t top = std::max<int64_t>(usable, int64_t{reserve - shift} / 16 * 16);
    heap_state.first = 0;
    red.heap.StHeapD = static_cast<uint32_t>(top - (int64_t{ndesc} + 1) * 16);
    heap_state.sentinel = static_cast<uint32_t>(heap_bytes) - 8;
    blk_next(heap_state.sentinel) = heap_state.first;
    blk_owner(heap_state.sentinel) = HEAP_FIXED;
    blk_next(heap_state.first) = heap_state.sentinel;
    blk_owner(heap_state.first) = 0;
    heap_state.rover = heap_state.first;
    heap_state.small_count = 0;
    clear_counters();
    heap_state.ndesc = static_cast<uint32_t>(ndesc);
    red.heap.EnHeapD = red.heap.StHeapD + 16 * (heap_state.ndesc - 1);
    // Fresh pages of the reserved area are zero; any other memory may hold old data.
    bool reserved = area == heap_state.area && heap_state.mapped != 0;
    red.heap.deslist = 0;
    heap_state.unlinked = reserved ? red.heap.StHeapD : red.heap.EnHeapD + 16;
    link_free_descriptors(red.heap.StHeapD, heap_state.unlinked);
    link_unlinked_chunk();
    heap_state.init_start = red.heap.StHeapD;
    heap_state.init_end = red.heap.EnHeapD;
    heap_state.init_sentinel = heap_state.sentinel;
    heap_state.init_ndesc = heap_state.ndesc;
    heap_state.high_water = reserved ? heap_state.first + 8 : HEAP_NONE;
    heap_state.touch_limit = reserved ? TOUCH_START : HEAP_NONE;
    heap_state.laid_out = true;
    heap_state.ever_laid_out = true;
    return 1;
}

void release_area()
{
    if (heap_state.mapped != 0)
        munmap(heap_state.area, heap_state.mapped);
    else
        std::free(heap_state.area);
    heap_state.area = nullptr;
    heap_state.mapped = 0;
    red.heap.base = nullptr;
}

// Obtains the area: address space for reserve bytes, of which only the pages used are ever
// touched; a smaller reserve when the system refuses, down to size bytes, which are then taken
// from malloc. Answers the bytes obtained (heap_state.area stays null on failure).
uint32_t reserve_area(uint32_t reserve, uint32_t size)
{
    for (uint64_t bytes = uint64_t{reserve} / 4096 * 4096; bytes > size && bytes >= 4096; bytes /= 2) {
        void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p != MAP_FAILED) {
            heap_state.area = static_cast<unsigned char *>(p);
            heap_state.mapped = bytes;
            return static_cast<uint32_t>(bytes);
        }
    }
    size_t bytes = size > 0 ? (size_t{size} + 15) / 16 * 16 : 16;
    heap_state.area = static_cast<unsigned char *>(std::aligned_alloc(16, bytes));
    return size;
}

// Hands the pages between the initial heap and the initial descriptors back to the system,
// which gives them back zeroed; the part pages at either end are cleared here.
void return_reserve()
{
    if (heap_state.high_water == HEAP_NONE)
        return;
    uint32_t lo = heap_state.init_sentinel + 8;
    uint32_t hi = heap_state.init_start;
    uint32_t page_lo = std::min((lo + 4095) / 4096 * 4096, hi);
    uint32_t page_hi = std::max(hi / 4096 * 4096, page_lo);
    if (page_hi > page_lo)
        madvise(red.heap.base + page_lo, page_hi - page_lo, MADV_DONTNEED);
    std::memset(red.heap.base + page_hi, 0, hi - page_hi);
    heap_state.high_water = page_lo;
    heap_state.touch_limit = TOUCH_START;
}

// Lays out the saved initial layout again (used by ReInitHeap).
void lay_out_initial()
{
    return_reserve();
    heap_state.sentinel = heap_state.init_sentinel;
    blk_next(heap_state.first) = heap_state.sentinel;
    blk_owner(heap_state.first) = 0;
    blk_next(heap_state.sentinel) = heap_state.first;
    blk_owner(heap_state.sentinel) = HEAP_FIXED;
    heap_state.rover = heap_state.first;
    heap_state.small_count = 0;
    heap_state.ndesc = heap_state.init_ndesc;
    red.heap.StHeapD = heap_state.init_start;
    red.heap.EnHeapD = heap_state.init_end;
    red.heap.deslist = 0;
    link_free_descriptors(red.heap.StHeapD, heap_state.unlinked);
    clear_counters();
}

// Runs the static-descriptor construction; a failure leaves the heap unusable, never half-made.
void build_statics_or_disable()
{
    forget_statics();
    try {
        make_statics();
    } catch (const RedFatal &) {
        heap_state.laid_out = false;
        forget_statics();
        if (std::strcmp(red.kept.errmes, STS_DEC_NO_SPACE) == 0)
            post_mortem(INIT_NO_SPACE);
        throw;
    }
}

}  // namespace

int inithp(unsigned char *area, uint32_t size, int32_t ndesc) { return lay_out(area, size, size, ndesc); }

void InitHeapManagement(int32_t heapsize, int32_t heapdes)
{
    heap_state.heapsize = heapsize;
    heap_state.heapdes = heapdes;
    heap_state.laid_out = false;
    heap_state.ever_laid_out = false;
    forget_statics();
    forget_requests();
    release_area();
    uint32_t size = static_cast<uint32_t>(std::max(heapsize, 0));
    uint32_t reserve = reserve_area(std::max(size, std::min(red.heap.mem_ceiling, AREA_LIMIT)), size);
    if (heap_state.area == nullptr)
        post_mortem("Init Heap: no space for malloc");
    if (lay_out(heap_state.area, size, reserve, heapdes) != 1)
        post_mortem("Init Heap: Heap is NOT ok !");
    build_statics_or_disable();
    if (desc_class(red.heap.nil) != C_LIST && desc_type(red.heap.nil) != TY_NIL)
        post_mortem("Please compile everything again with ODDSEX set!");
}

int ReInitHeap()
{
    if (!heap_state.ever_laid_out)
        post_mortem("ReInitHeap: not yet initialized");
    lay_out_initial();
    heap_state.laid_out = true;
    forget_requests();
    build_statics_or_disable();
    return 1;
}

bool heap_ready() { return heap_state.laid_out; }

void set_mem_ceiling(int32_t megabytes)
{
    red.heap.mem_ceiling = static_cast<uint32_t>(std::clamp(megabytes, 0, MAX_MEMCEILING)) << 20;
}

uint32_t newdesc()
{
    if (!heap_state.laid_out || injected_failure()) {
        say(NEWDESC_NO_SPACE);
        return 0;
    }
    // What only the cache of small integers holds is given up before the descriptors grow.
    if (red.heap.deslist == 0)
        small_cache_drop();
    if (red.heap.deslist == 0 && !grow_descriptors()) {
        say(NEWDESC_NO_SPACE);
        return 0;
    }
    uint32_t d = red.heap.deslist;
    red.heap.deslist = desc_at(d).w3;
    if (red.heap.deslist == 0)
        link_unlinked_chunk();
    ++red.heap.descnt;
    return d;
}

uint32_t new_desc_with(uint32_t header)
{
    uint32_t d = newdesc();
    if (d != 0)
        desc_at(d) = Descriptor{header, 0, 0, 0};
    return d;
}

uint32_t new_desc_with_small_block(uint32_t header)
{
    if (!heap_state.laid_out || red.heap.deslist == 0 || heap_state.small_count == 0 ||
        heap_test.fail_countdown > 0 || heap_test.compact_always)
        return 0;
    uint32_t d = red.heap.deslist;
    red.heap.deslist = desc_at(d).w3;
    ++red.heap.descnt;
    uint32_t b = heap_state.small_free[--heap_state.small_count];
    std::memset(heap_at(b + 8), 0, SMALL_BLOCK - 8);
    blk_owner(b) = area_offset(&desc_at(d).w3);
    desc_at(d) = Descriptor{header, 0, 0, b + 8};
    return d;
}

void freedesc(uint32_t d)
{
    if (d == 0)
        return;
    desc_at(d).w3 = red.heap.deslist;
    red.heap.deslist = d;
    --red.heap.descnt;
}

uint32_t get_no_of_descs() { return heap_state.ndesc; }
uint32_t inq_desmax() { return heap_state.ndesc; }

int newheap(uint32_t n, uint32_t *field)
{
    if (n == 0) {
        *field = 0;
        return 1;
    }
    // Compaction may rewrite only fields that stay put: descriptor words. Any other field gets
    // a block that never moves.
    bool in_descriptors = red.heap.base != nullptr && reinterpret_cast<unsigned char *>(field) >= red.heap.base + red.heap.StHeapD &&
                          reinterpret_cast<unsigned char *>(field) < red.heap.base + red.heap.EnHeapD + 16;
    uint32_t owner = in_descriptors ? area_offset(field) : HEAP_FIXED;
    uint32_t b = take_block(n);
    if (b == HEAP_NONE) {
        *field = 0;
        say(NEWHEAP_NO_SPACE);
        return 0;
    }
    blk_owner(b) = owner;
    *field = b + 8;
    return 1;
}

uint32_t newbuff(uint32_t n)
{
    if (n == 0)
        return 0;
    uint32_t b = take_block(n);
    if (b == HEAP_NONE) {
        say(NEWHEAP_NO_SPACE);
        return 0;
    }
    blk_owner(b) = HEAP_FIXED;
    return b + 8;
}

void freeheap(uint32_t data)
{
    if (data == 0)
        return;
    uint32_t b = data - 8;
    blk_owner(b) = 0;
    if (blk_next(b) - b == SMALL_BLOCK && heap_state.small_count < std::size(heap_state.small_free))
        heap_state.small_free[heap_state.small_count++] = b;
}

void cutheap(uint32_t data, uint32_t n)
{
    if (data == 0)
        return;
    uint32_t b = data - 8;
    uint32_t needed = bytes_for(n);
    uint32_t size = blk_next(b) - b;
    if (size <= needed + 8)
        return;
    uint32_t rest = b + needed;
    blk_next(rest) = blk_next(b);
    blk_owner(rest) = 0;
    blk_next(b) = rest;
}

uint32_t heap_capacity(uint32_t data)
{
    if (data == 0)
        return 0;
    uint32_t b = data - 8;
    return (blk_next(b) - data) / 4;
}

int compheap()
{
    if (!heap_state.laid_out)
        return 0;
    ++red.heap.compactions;
    // What only the cache of small integers holds becomes garbage this compaction collects.
    small_cache_drop();
    heap_state.small_count = 0;
    int moved = 0;
    uint32_t f = heap_state.first;
    for (;;) {
        while (f != heap_state.sentinel && blk_owner(f) != 0)
            f = blk_next(f);
        if (f == heap_state.sentinel)
            break;
        uint32_t b = blk_next(f);
        while (b != heap_state.sentinel && blk_owner(b) == 0)
            b = blk_next(b);
        blk_next(f) = b;
        if (b == heap_state.sentinel)
            break;
        if (blk_owner(b) == HEAP_FIXED) {
            f = blk_next(b);
            continue;
        }
        uint32_t owner = blk_owner(b);
        uint32_t after = blk_next(b);
        uint32_t size = after - b;
        *heap_at(owner) = f + 8;
        std::memmove(red.heap.base + f + 8, red.heap.base + b + 8, size - 8);
        blk_owner(f) = owner;
        uint32_t hole = f + size;
        blk_next(f) = hole;
        blk_next(hole) = after;
        blk_owner(hole) = 0;
        ++moved;
        f = hole;
    }
    heap_state.rover = heap_state.first;
    if (red.heap.idcnt != 0)
        repair_shared();
    return moved;
}
