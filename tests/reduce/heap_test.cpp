// Heap and descriptor management: layout and its limits, next-fit allocation, compaction with
// fixed blocks and shared vectors, descriptor growth, release functions, static descriptors and
// exhaustion, each followed by the heap checker.
#include "reduce/heapint.h"
#include "unit_fixture.h"
#include <cstring>
#include <vector>

namespace {

// Builds small heaps, allocates, releases and compacts on them, then compares offsets, counts and
// messages with expected values. Handles are offsets, not pointers, and the state in red.heap,
// heap_state and heap_test is global, so a test that changes a switch or the heap size has to put
// it back. Compaction moves blocks, so a data offset must be read again from its descriptor after
// anything that can allocate. make_list takes over one reference for each descriptor among its
// elements, while make_sublist adds a reference to its parent. Releasing the outermost owner
// therefore has to bring heap_live_descs back to 0.
uint32_t make_list(const std::vector<uint32_t> &elements, int type = TY_NIL)
{
    uint32_t d = new_desc_with(make_header(1, C_LIST, type));
    EXPECT_NE(d, 0u);
    auto n = static_cast<uint32_t>(elements.size());
    desc_at(d).w1 = pack16(0x12, n);
    // newheap writes the block's offset straight into the descriptor's field. That ties block and
    // descriptor together, so compaction can correct the field later.
    EXPECT_EQ(newheap(n, &list_data(d)), 1);
    for (uint32_t i = 0; i < n; ++i)
        heap_at(list_data(d))[i] = elements[i];
    return d;
}

// Makes a view of dim elements that has no block of its own: it points into the parent's block and
// holds a reference that keeps the parent alive. The offset counts words, so offset 2 lies 8 bytes
// past the parent's data.
uint32_t make_sublist(uint32_t parent, uint32_t offset, uint32_t dim)
{
    uint32_t d = new_desc_with(make_header(1, C_LIST, desc_type(parent)));
    desc_at(d).w1 = pack16(offset, dim);
    ref_inc(parent);
    list_parent(d) = parent;
    list_data(d) = list_data(parent) + 4 * offset;
    // The count of sharing descriptors is raised by hand here; releasing the view lowers it again,
    // and the shared-list test expects it to end at 0.
    ++red.heap.idcnt;
    return d;
}

// The integer sits in the descriptor itself, so no heap block is needed. The caller owns the one
// reference.
uint32_t make_int(int32_t v)
{
    uint32_t d = new_desc_with(make_header(1, C_SCALAR, TY_INTEGER));
    set_scal_int(d, v);
    return d;
}

constexpr uint32_t A_CHAR = 0x00410004;  // the letter A

}  // namespace

TEST(HeapInit, DescriptorCountLimitsAndMessages)
{
    struct Case {
        int32_t heapsize, heapdes;
        const char *message;
    };
    // A descriptor takes 16 bytes and eleven are needed for the static ones. 1000 of them would
    // fill all 16000 bytes; with eleven (176 bytes), a heap of 208 leaves 32 bytes for blocks and
    // one of 240 leaves 64, both too few for the constants.
    const Case cases[] = {
        {16000, 10, "Init Heap: number of descriptors too small [ < 11 ]"},
        {16000, 1000, "Init Heap: too many descriptors "},
        {208, 11, "(Re)InitHeap: Heap out of Space"},  // no block for red.heap.work
        {240, 11, "(Re)InitHeap: Heap out of Space"},  // no block for a digit constant
        {16000, 11, "<no error>"},
    };
    set_mem_ceiling(0);
    for (const Case &c : cases) {
        heap_test.quiet = true;
        InitStackmanagement(50, 50, 50);
        EXPECT_EQ(fatal_message([&] { InitHeapManagement(c.heapsize, c.heapdes); }), c.message)
            << c.heapsize << " " << c.heapdes;
        // A refused layout must leave the heap marked as not ready, even when an earlier case or
        // test had set one up.
        EXPECT_EQ(heap_ready(), std::string(c.message) == "<no error>");
    }
}

TEST(HeapInit, ReInitBeforeLayoutIsRefused)
{
    heap_test.quiet = true;
    // The failing call comes first on purpose: it leaves no usable layout behind, whatever ran
    // before, and the calls below depend on that.
    EXPECT_EQ(fatal_message([] { InitHeapManagement(16000, 5); }),
              "Init Heap: number of descriptors too small [ < 11 ]");
    EXPECT_EQ(fatal_message([] { ReInitHeap(); }), "ReInitHeap: not yet initialized");
    EXPECT_EQ(newdesc(), 0u);
    uint32_t field = 7;
    // A refused newheap also clears the caller's field, so the 7 cannot be mistaken for an offset.
    EXPECT_EQ(newheap(4, &field), 0);
    EXPECT_EQ(field, 0u);
}

TEST_F(SmallUnit, LayoutAndStaticDescriptors)
{
    EXPECT_EQ(get_no_of_descs(), 120u);
    // EnHeapD is the offset of the last descriptor, not the end of the array: 120 descriptors span
    // 119 steps of 16 bytes.
    EXPECT_EQ(red.heap.EnHeapD - red.heap.StHeapD, 16u * 119);
    EXPECT_EQ(red.heap.StHeapD % 16, 0u);
    EXPECT_EQ(red.heap.stdesccnt, 11);
    EXPECT_EQ(red.heap.descnt, 11);
    // The eleven static descriptors are in use yet do not count as live, which lets other tests
    // compare against 0.
    EXPECT_EQ(heap_live_descs(), 0);
    // The upper half of a header is the reference count, followed by a byte for the class and one
    // for the type: 0x00010301 is count 1, class 3, type 1.
    EXPECT_EQ(desc_at(red.heap.nil).header, 0x00010301u);
    EXPECT_EQ(desc_at(red.heap.nilstring).header, 0x00010306u);
    EXPECT_EQ(desc_at(red.heap.nilmat).header, 0x00010401u);
    EXPECT_EQ(desc_at(red.heap.nilvect).header, 0x00010801u);
    EXPECT_EQ(desc_at(red.heap.niltvect).header, 0x00010901u);
    EXPECT_EQ(desc_at(red.heap.work).header, 0x00020207u);
    EXPECT_EQ(heap_at(dig_data(red.heap.work))[0], 10u);
    EXPECT_EQ(dig_n(red.heap.dig1), 1u);
    EXPECT_EQ(heap_at(dig_data(red.heap.dig1))[0], 1u);
    // pi to 5 + 7 decimals in base 10000: 3.1415 9265 3589
    ASSERT_EQ(dig_n(red.heap.digPI), 4u);
    // Digits are stored lowest first, four decimals to a word. Twelve decimals fill three words
    // and the leading 3 takes the fourth.
    EXPECT_EQ(heap_at(dig_data(red.heap.digPI))[0], 3589u);
    EXPECT_EQ(heap_at(dig_data(red.heap.digPI))[3], 3u);
}

// A request for no words succeeds without touching the heap. newheap answers 1 and replaces the
// old 99 with 0; newbuff answers 0, the same value it gives on failure, so only the requested size
// tells the two apart.
TEST_F(SmallUnit, ZeroSizedRequests)
{
    uint32_t d = new_desc_with(make_header(1, C_EXPRESSION, TY_EXPR));
    expr_vec(d) = 99;
    uint32_t used = heap_used_bytes();
    EXPECT_EQ(newheap(0, &expr_vec(d)), 1);
    EXPECT_EQ(expr_vec(d), 0u);
    EXPECT_EQ(newbuff(0), 0u);
    EXPECT_EQ(heap_used_bytes(), used);
    ref_release(d);
}

TEST_F(SmallUnit, ExactFitTakesTheBlockWithoutSplit)
{
    std::vector<uint32_t> blocks;
    // Allocating until failure leaves no other room for five words, so the block freed next is the
    // only place the request can go.
    for (uint32_t b; (b = newbuff(5)) != 0;)
        blocks.push_back(b);
    ASSERT_GT(blocks.size(), 4u);
    uint32_t hole = blocks[2];
    // Offsets point at the data; the block itself starts 8 bytes earlier, hence the - 8 wherever a
    // blk_ function is called.
    uint32_t next = blk_next(hole - 8);
    freeheap(hole);
    EXPECT_EQ(newbuff(5), hole);
    EXPECT_EQ(blk_next(hole - 8), next);
    EXPECT_EQ(heap_capacity(hole), 6u);  // 5 words round up to 24 bytes
    // The refilled hole has the same offset as before, so blocks still lists each block exactly
    // once.
    for (uint32_t b : blocks)
        freeheap(b);
}

// A freed one- or two-word block is handed out again at once, zeroed; once a search pass has
// merged it with its free neighbour it is never handed out on its own.
TEST_F(SmallUnit, SmallBlocksAreReusedUntilASearchMergesThem)
{
    uint32_t a = newbuff(2);
    uint32_t b = newbuff(1);
    // The guard stays allocated behind b, so the pair can merge with each other but not with the
    // free space beyond.
    uint32_t guard = newbuff(1);
    ASSERT_EQ(blk_next(a - 8), b - 8);
    // Two words can be written although one was asked for, since the smallest block holds two.
    // This is also why the freed b can serve newbuff(2) below.
    heap_at(b)[0] = heap_at(b)[1] = 0xABCD;
    freeheap(b);
    EXPECT_EQ(newbuff(2), b);
    EXPECT_EQ(heap_at(b)[0], 0u);
    EXPECT_EQ(heap_at(b)[1], 0u);
    freeheap(a);
    freeheap(b);
    EXPECT_EQ(heap_check(), "");
    // The next-fit search starts at the rover. Setting it on a makes the search meet a and b first
    // and join them, 16 bytes each, into one block.
    heap_state.rover = a - 8;
    uint32_t merged = newbuff(3);  // a and b as one 32-byte block, of which 24 bytes are taken
    ASSERT_EQ(merged, a);
    uint32_t small = newbuff(1);
    // b's space was swallowed by the merge. Handing b out from a leftover list entry would overlap
    // the merged block.
    EXPECT_NE(small, b);
    EXPECT_EQ(heap_check(), "");
    freeheap(small);
    freeheap(merged);
    freeheap(guard);
}

// A descriptor with a small block comes from the free lists alone: none while no small block
// is listed or a test switch is on, else a freed block, zeroed and owned by the descriptor, so
// that compaction moves it like any other.
TEST_F(SmallUnit, DescriptorsWithASmallBlockComeOnlyFromTheFreeLists)
{
    const uint32_t header = make_header(1, C_DIGIT, TY_DIGIT);
    // Emptying the count makes the lists look empty whatever was freed earlier. The refusal must
    // also leave descnt alone, so no descriptor is lost.
    heap_state.small_count = 0;
    const int32_t used = red.heap.descnt;
    EXPECT_EQ(new_desc_with_small_block(header), 0u);
    EXPECT_EQ(red.heap.descnt, used);
    // Keeps a block allocated below b, to be freed later so that compaction has somewhere lower to
    // move b.
    uint32_t hole = newbuff(2);
    uint32_t b = newbuff(1);
    heap_at(b)[0] = heap_at(b)[1] = 0xABCD;
    freeheap(b);
    // A countdown of 5 would not fail the next allocation, but merely being armed must turn the
    // shortcut off. Otherwise allocations would slip past the switches uncounted.
    for (auto [countdown, compact] : {std::pair{5, false}, std::pair{0, true}}) {
        heap_test.fail_countdown = countdown;
        heap_test.compact_always = compact;
        EXPECT_EQ(new_desc_with_small_block(header), 0u);
    }
    heap_test.fail_countdown = 0;
    heap_test.compact_always = false;
    uint32_t d = new_desc_with_small_block(header);
    ASSERT_NE(d, 0u);
    EXPECT_EQ(red.heap.descnt, used + 1);
    EXPECT_EQ(desc_at(d).header, header);
    EXPECT_EQ(desc_at(d).w3, b);
    EXPECT_EQ(heap_at(b)[0] + heap_at(b)[1], 0u);
    EXPECT_EQ(heap_check(), "");
    freeheap(hole);
    compheap();
    // Moving down into the freed hole shows that the block is owned by d and that its w3 was
    // rewritten.
    EXPECT_LT(desc_at(d).w3, b);
    EXPECT_EQ(heap_check(), "");
    ref_release(d);
}

TEST_F(SmallUnit, NewBlocksAreZeroedAndCutheapReturnsTheSurplus)
{
    uint32_t b = newbuff(20);
    // Filling all 80 bytes with a pattern makes sure that zeros found afterwards come from the
    // allocator and not from untouched memory.
    std::memset(heap_at(b), 0xAB, 80);
    freeheap(b);
    uint32_t again = newbuff(20);
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_EQ(heap_at(again)[i], 0u);
    cutheap(again, 4);
    // Four words take 16 bytes plus the 8 of the block header, so nothing is rounded up. The rest
    // becomes a free block directly behind, with owner 0.
    EXPECT_EQ(heap_capacity(again), 4u);
    EXPECT_EQ(blk_owner(blk_next(again - 8)), 0u);
    uint32_t small = newbuff(1);
    cutheap(small, 1);  // nothing beyond one unit to give back
    EXPECT_EQ(heap_capacity(small), 2u);
    freeheap(again);
    freeheap(small);
}

TEST_F(SmallUnit, CompactionSlidesBlocksAndRewritesOwners)
{
    uint32_t a = make_list({A_CHAR, A_CHAR, A_CHAR});
    // newbuff has no descriptor whose offset could be corrected, so its block is marked HEAP_FIXED
    // and must stay put.
    uint32_t fixed = newbuff(3);
    heap_at(fixed)[2] = 77;
    uint32_t b = make_list({A_CHAR, A_CHAR});
    uint32_t c = make_list({0x00420004, 0x00430004, 0x00440004, 0x00450004});
    uint32_t d = make_list({0x00460004});
    // Both offsets are saved before the releases, because they are the reference points for what
    // moves where.
    uint32_t a_old = list_data(a);
    uint32_t b_old = list_data(b);
    ref_release(b);
    ref_release(a);
    // compheap answers the number of blocks it moved, here c and d.
    EXPECT_EQ(compheap(), 2);
    // Nothing slides below the fixed block, so a's space stays free; c and d slide into b's.
    EXPECT_EQ(blk_owner(a_old - 8), 0u);
    EXPECT_EQ(blk_owner(fixed - 8), HEAP_FIXED);
    EXPECT_EQ(heap_at(fixed)[2], 77u);
    EXPECT_EQ(list_data(c), b_old);
    EXPECT_EQ(blk_next(list_data(c) - 8), list_data(d) - 8);
    EXPECT_EQ(heap_at(list_data(c))[3], 0x00450004u);
    EXPECT_EQ(heap_at(list_data(d))[0], 0x00460004u);
    freeheap(fixed);
    ref_release(c);
    ref_release(d);
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, CompactionMovesAllBlocksTogetherUpToAFixedOne)
{
    std::vector<uint32_t> lists;
    for (int i = 0; i < 6; ++i)
        lists.push_back(make_list({static_cast<uint32_t>(0x00410004 + (i << 16)), A_CHAR}));
    // Freeing lists 0, 2 and 4 leaves a gap in front of each survivor, so all three have to move.
    for (int i = 0; i < 6; i += 2)
        ref_release(lists[i]);
    EXPECT_EQ(compheap(), 3);
    // Every block in use now follows the previous one directly.
    uint32_t prev_end = 0;
    // Walks the blocks in address order up to the first free one. A prev_end of 0 stands for no
    // block seen yet and exempts the first.
    for (uint32_t blk = heap_state.first; blk != heap_state.sentinel; blk = blk_next(blk)) {
        if (blk_owner(blk) == 0)
            break;
        EXPECT_TRUE(prev_end == 0 || prev_end == blk);
        prev_end = blk_next(blk);
    }
    for (int i = 1; i < 6; i += 2) {
        EXPECT_EQ(heap_at(list_data(lists[i]))[0], static_cast<uint32_t>(0x00410004 + (i << 16)));
        ref_release(lists[i]);
    }
}

TEST_F(SmallUnit, CompactionRepairsSharedSubListsAndMatrices)
{
    uint32_t gap = make_list({A_CHAR, A_CHAR, A_CHAR, A_CHAR});
    uint32_t parent = make_list({1 << 16 | 7, 2 << 16 | 7, 3 << 16 | 7, 4 << 16 | 7, 5 << 16 | 7}, TY_STRING);
    // The views cover elements 2 to 4 and element 4 of the five, so they overlap and their data
    // offsets differ from the parent's.
    uint32_t sub = make_sublist(parent, 2, 3);
    uint32_t subsub = make_sublist(parent, 4, 1);
    uint32_t mat = new_desc_with(make_header(1, C_MATRIX, TY_INTEGER));
    desc_at(mat).w1 = pack16(1, 2);
    ASSERT_EQ(newheap(2, &mvt_data(mat)), 1);
    heap_at(mvt_data(mat))[1] = 42;
    // The matrix counterpart of make_sublist: a second descriptor with the same data offset,
    // holding a reference to mat.
    uint32_t shared = new_desc_with(make_header(1, C_MATRIX, TY_INTEGER));
    desc_at(shared).w1 = desc_at(mat).w1;
    ref_inc(mat);
    mvt_parent(shared) = mat;
    mvt_data(shared) = mvt_data(mat);
    ++red.heap.idcnt;
    ref_release(mat);  // the shared descriptor keeps it alive
    uint32_t old = list_data(parent);
    ref_release(gap);
    // Only the two views hold the parent from here on, so its descriptor can still be read until
    // they are released.
    ref_release(parent);
    EXPECT_GT(compheap(), 0);
    EXPECT_LT(list_data(parent), old);
    // The view's data offset has to move by the same distance as the parent's block, staying 2
    // words or 8 bytes past its start.
    EXPECT_EQ(list_data(sub), list_data(parent) + 8);
    EXPECT_EQ(heap_at(list_data(sub))[0], 3u << 16 | 7);
    EXPECT_EQ(heap_at(list_data(subsub))[0], 5u << 16 | 7);
    EXPECT_EQ(mvt_data(shared), mvt_data(mat));
    EXPECT_EQ(heap_at(mvt_data(shared))[1], 42u);
    EXPECT_EQ(heap_check(), "");
    ref_release(sub);
    ref_release(subsub);
    ref_release(shared);
    EXPECT_EQ(red.heap.idcnt, 0);
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST(HeapGrowth, DescriptorArrayGrowsIntoTheHeapWhenTheFreeListIsEmpty)
{
    init_unit({.heapsize = 16000, .heapdes = 11});
    ASSERT_EQ(red.heap.deslist, 0u);  // the static descriptors took all eleven
    uint32_t start = red.heap.StHeapD;
    uint32_t d = make_int(1);
    ASSERT_NE(d, 0u);
    EXPECT_EQ(get_no_of_descs(), 11u + 3);
    // The array grows downwards: three descriptors of 16 bytes lower StHeapD by 48, and the lowest
    // of them is handed out first.
    EXPECT_EQ(red.heap.StHeapD, start - 16 * 3);
    EXPECT_EQ(d, red.heap.StHeapD);  // the new descriptors are linked in address order
    std::vector<uint32_t> many;
    for (int i = 0; i < 100; ++i)
        many.push_back(make_int(i));
    EXPECT_EQ(heap_check(), "");
    for (uint32_t x : many)
        ref_release(x);
    ref_release(d);
    EXPECT_EQ(heap_live_descs(), 0);
    EXPECT_EQ(heap_check(), "");
}

// The free descriptors of a fresh area are linked a chunk at a time; they still come in address
// order, freed ones first, across chunks and after ReInitHeap, and the checker stays content.
TEST(HeapGrowth, FreeDescriptorsComeInAddressOrderAcrossChunks)
{
    init_unit({.heapsize = 400000, .heapdes = 10000, .memceiling = 1});
    ASSERT_LT(heap_state.unlinked, red.heap.EnHeapD);  // a fresh area: most wait unlinked
    uint32_t first = red.heap.deslist;
    std::vector<uint32_t> taken;
    // Each descriptor must follow the previous one by 16 bytes. The eleven static ones are already
    // gone, so 9989 requests use up the original array.
    for (uint32_t d = first; taken.size() < 10000 - 11; d += 16) {
        ASSERT_EQ(make_int(1), d) << taken.size();
        taken.push_back(d);
        if (taken.size() % 4096 == 4095) {
            ASSERT_EQ(heap_check(), "");
        }
    }
    EXPECT_EQ(red.heap.deslist, 0u);
    // The last one freed comes back first: 7 was released after 5000, so it is handed out before
    // it.
    ref_release(taken[5000]);
    ref_release(taken[7]);
    EXPECT_EQ(make_int(2), taken[7]);
    EXPECT_EQ(make_int(2), taken[5000]);
    // With the list empty again, this request forces the array past 10000. ReInitHeap below has to
    // return to the original size and the same first descriptor.
    EXPECT_NE(make_int(3), 0u);
    EXPECT_GT(get_no_of_descs(), 10000u);
    EXPECT_EQ(heap_check(), "");
    ReInitHeap();
    EXPECT_EQ(heap_check(), "");
    EXPECT_EQ(get_no_of_descs(), 10000u);
    for (uint32_t d = first; d < first + 16 * 5000; d += 16)
        ASSERT_EQ(make_int(4), d);
    EXPECT_EQ(heap_check(), "");
    init_unit();
}

TEST(HeapGrowth, NoDescriptorWhenTheLastBlockStaysInUse)
{
    init_unit({.heapsize = 3000, .heapdes = 11});
    std::vector<uint32_t> blocks;
    // One-word blocks fill the heap to its end. The descriptor array can only grow into a free
    // last block, and all eleven descriptors are taken, so newdesc has to give up.
    for (uint32_t b; (b = newbuff(1)) != 0;)
        blocks.push_back(b);
    // Messages are suppressed while quiet is set, so it must be off for stderr to show them.
    heap_test.quiet = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(newdesc(), 0u);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("newdesc: heap out of space\n"), std::string::npos);
    EXPECT_EQ(get_no_of_descs(), 11u);
    EXPECT_EQ(heap_check(), "");
    for (uint32_t b : blocks)
        freeheap(b);
}

TEST_F(SmallUnit, ExhaustionMessagesOfTheAllocators)
{
    heap_test.quiet = false;
    red.heap.compactions = 0;
    testing::internal::CaptureStderr();
    uint32_t d = new_desc_with(make_header(1, C_EXPRESSION, TY_EXPR));
    // This block cannot move and takes half of the heap, so a second request of the same size
    // fails even after compaction.
    uint32_t half = newbuff(2000);
    ASSERT_NE(half, 0u);
    EXPECT_EQ(newheap(2000, &expr_vec(d)), 0);
    EXPECT_EQ(expr_vec(d), 0u);
    EXPECT_EQ(newbuff(100000), 0u);
    EXPECT_EQ(newbuff(0x40000001), 0u);  // 4n would wrap to a tiny block
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GT(red.heap.compactions, 0);  // counted for the request's caller, never printed here
    EXPECT_EQ(said.find("compaction"), std::string::npos);
    EXPECT_NE(said.find("newheap: Heap out of Space\n"), std::string::npos);
    freeheap(half);
    ref_release(d);
}

// Elements are released from the last down to the first zero. A list whose filling was broken off
// can thus be released without touching slots that were never written.
TEST_F(SmallUnit, ListReleaseStopsAtAnUnfilledElement)
{
    uint32_t kept = make_int(5);
    uint32_t released = make_int(6);
    ref_inc(kept);
    // Filled from the last element down; element 1 was never written.
    uint32_t list = make_list({kept, 0, released});
    ref_release(list);
    EXPECT_EQ(ref_count(kept), 2u);  // behind the gap: not released
    ref_release(kept);
    ref_release(kept);
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, ReleasingEverythingLeavesOnlyTheStaticDescriptors)
{
    uint32_t used = heap_used_bytes();
    // The lists built next take over one reference to each constant. Without these increments,
    // releasing the lists would lower the constants' own counts.
    ref_inc(red.heap.nil);
    ref_inc(red.heap.nilstring);
    uint32_t inner = make_list({make_int(1), red.heap.nil, 0x00410004});
    // inner now has two references, one from its slot in outer and one from the sublist, and goes
    // away only when both are dropped.
    uint32_t outer = make_list({inner, make_sublist(inner, 1, 2), red.heap.nilstring});
    uint32_t var = new_desc_with(make_header(1, C_VARIABLE, TY_VAR));
    var_name(var) = new_desc_with(make_header(1, C_EXPRESSION, TY_NAME));
    ASSERT_EQ(newheap(2, &name_vec(var_name(var))), 1);
    uint32_t expr = new_desc_with(make_header(1, C_EXPRESSION, TY_EXPR));
    ASSERT_EQ(newheap(4, &expr_vec(expr)), 1);
    uint32_t *vec = heap_at(expr_vec(expr));
    // The first word gives the number of words that follow it: the constructor and its two
    // operands.
    vec[0] = 3;
    vec[1] = con_make(AP, 2);
    vec[2] = var;
    vec[3] = outer;
    // The seven are expr, var, its name, outer, the sublist, inner and the integer 1; the static
    // constants do not count.
    EXPECT_EQ(heap_live_descs(), 7);
    ref_release(expr);
    EXPECT_EQ(heap_live_descs(), 0);
    EXPECT_EQ(ref_count(red.heap.nil), 1u);
    EXPECT_EQ(ref_count(red.heap.nilstring), 1u);
    EXPECT_EQ(heap_used_bytes(), used);
}

TEST_F(SmallUnit, ExpressionClassReleases)
{
    // A closure owns its arguments from index missing + 1 on and its function.
    uint32_t fn = new_desc_with(make_header(1, C_EXPRESSION, TY_SUB));
    desc_at(fn).w1 = pack16(0, 1);
    ASSERT_EQ(newheap(3, &sub_names(fn)), 1);
    heap_at(sub_names(fn))[0] = 3;
    heap_at(sub_names(fn))[2] = new_desc_with(make_header(1, C_EXPRESSION, TY_NAME));
    uint32_t clos = new_desc_with(make_header(1, C_EXPRESSION, TY_CLOS));
    // One argument is missing, so the owned ones start at index 2, where the integer goes.
    desc_at(clos).w1 = pack16(1, 0);
    ASSERT_EQ(newheap(3, &clos_args(clos)), 1);
    heap_at(clos_args(clos))[0] = 2;
    heap_at(clos_args(clos))[2] = make_int(3);
    clos_fn(clos) = fn;
    // A NOMAT owns the pointers of its block and its SWITCH.
    uint32_t sw = new_desc_with(make_header(1, C_EXPRESSION, TY_SWITCH));
    desc_at(sw).w2 = pack16(1, 1);
    ASSERT_EQ(newheap(3, &sw_vec(sw)), 1);
    heap_at(sw_vec(sw))[0] = 3;
    heap_at(sw_vec(sw))[1] = new_desc_with(make_header(1, C_EXPRESSION, TY_MATCH));
    uint32_t nomat = new_desc_with(make_header(1, C_EXPRESSION, TY_NOMAT));
    ASSERT_EQ(newheap(4, &nomat_block(nomat)), 1);
    heap_at(nomat_block(nomat))[0] = 3;
    heap_at(nomat_block(nomat))[3] = clos;
    nomat_switch(nomat) = sw;
    EXPECT_EQ(heap_live_descs(), 7);
    // The only release by hand. It has to reach the closure with its integer, function and name,
    // and the SWITCH with its match, seven descriptors in all.
    ref_release(nomat);
    EXPECT_EQ(heap_live_descs(), 0);
    EXPECT_EQ(compheap(), 0);  // every block was freed with its owner
}

TEST_F(SmallUnit, CountsNextToTheStuckOneStillMove)
{
    uint32_t s = make_int(1);
    // The header is overwritten to reach the top of the 16-bit count directly. 0xFFFE still counts
    // down normally, while 0xFFFF is stuck for good.
    desc_at(s).header = make_header(0xFFFE, C_SCALAR, TY_INTEGER);
    ref_release(s);
    EXPECT_EQ(ref_count(s), 0xFFFDu);
    ref_dec(s);
    EXPECT_EQ(ref_count(s), 0xFFFCu);
    desc_at(s).header = make_header(0xFFFF, C_SCALAR, TY_INTEGER);
    ref_dec(s);
    EXPECT_EQ(ref_count(s), 0xFFFFu);
    // A stuck count never reaches 0, so an ordinary count has to be put back before the descriptor
    // can be freed.
    desc_at(s).header = make_header(2, C_SCALAR, TY_INTEGER);
    ref_release(s);
    EXPECT_EQ(ref_count(s), 1u);
    ref_release(s);
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, IllegalTypeIsFatalAndCountsStick)
{
    uint32_t d = new_desc_with(make_header(1, C_EXPRESSION, 99));
    EXPECT_EQ(fatal_message([&] { ref_release(d); }), "dealloc: illegal type in descriptor");
    desc_at(d).header = make_header(1, C_SCALAR, TY_INTEGER);
    ref_release(d);

    uint32_t s = make_int(1);
    desc_at(s).header = make_header(0xFFFE, C_SCALAR, TY_INTEGER);
    ref_inc(s);
    ref_inc(s);  // a count at its top sticks instead of wrapping to 0
    EXPECT_EQ(ref_count(s), 0xFFFFu);
    ref_release(s);
    EXPECT_EQ(ref_count(s), 0xFFFFu);
    desc_at(s).header = make_header(1, C_SCALAR, TY_INTEGER);
    ref_release(s);
    EXPECT_EQ(heap_live_descs(), 0);

    // A release of a descriptor already free changes nothing, and the checker reports it.
    uint32_t head = red.heap.deslist;
    ref_release(s);
    EXPECT_EQ(red.heap.deslist, head);
    EXPECT_EQ(heap_check(), "1 releases of free descriptors");
    // The checker reports this counter, so leaving it set would make a later check complain about
    // the release provoked here.
    heap_test.stale_releases = 0;
}

// Builds a chain in which each list holds the previous one, until the heap is full, then drops the
// outermost. Release has to work through the whole chain without a call level for each link.
TEST_F(SmallUnit, DeepNestingReleasesWithoutRecursion)
{
    uint32_t inner = red.heap.nil;
    ref_inc(red.heap.nil);
    int depth = 0;
    for (uint32_t next; (next = new_desc_with(make_header(1, C_LIST, TY_NIL))) != 0; ++depth) {
        desc_at(next).w1 = pack16(0, 1);
        if (!newheap(1, &list_data(next))) {
            // This descriptor never got its block, so it is handed back directly. inner still
            // names the last complete list, which is the one released below.
            freedesc(next);
            desc_at(next).header = 0;
            break;
        }
        heap_at(list_data(next))[0] = inner;
        inner = next;
    }
    EXPECT_GT(depth, 100);
    ref_release(inner);
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, ReInitHeapDiscardsEverything)
{
    // Nothing allocated here is released by the test; ReInitHeap has to discard it all, even the
    // fixed buffer. It also clears old_expr_p, which would otherwise name a descriptor that no
    // longer exists.
    for (int i = 0; i < 30; ++i)
        make_list({make_int(i), A_CHAR});
    newbuff(10);
    red.req.old_expr_p = make_int(3);
    uint32_t nil_before = red.heap.nil;
    EXPECT_EQ(ReInitHeap(), 1);
    EXPECT_EQ(heap_live_descs(), 0);
    EXPECT_EQ(red.heap.stdesccnt, 11);
    EXPECT_EQ(red.req.old_expr_p, 0u);
    EXPECT_EQ(red.heap.nil, nil_before);
    EXPECT_EQ(get_no_of_descs(), 120u);
}

TEST_F(SmallUnit, CompactAtEveryAllocationKeepsTheHeapSound)
{
    heap_test.compact_always = true;
    std::vector<uint32_t> lists;
    std::vector<int32_t> values;
    for (int round = 0; round < 40; ++round) {
        lists.push_back(make_list({make_int(round), A_CHAR, make_int(-round)}));
        values.push_back(round);
        // The oldest list goes in rounds 0, 3, up to 39, 14 times in all, so 26 lists remain.
        // values is trimmed in step to keep the indexes matched.
        if (round % 3 == 0) {
            ref_release(lists.front());
            lists.erase(lists.begin());
            values.erase(values.begin());
        }
        ASSERT_EQ(heap_check(), "") << round;
    }
    for (size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(scal_int(heap_at(list_data(lists[i]))[0]), values[i]);
        EXPECT_EQ(scal_int(heap_at(list_data(lists[i]))[2]), -values[i]);
    }
    for (uint32_t l : lists)
        ref_release(l);
    EXPECT_EQ(heap_live_descs(), 0);
}

TEST_F(SmallUnit, InjectedFailuresAnswerZero)
{
    // Descriptors and blocks both count as allocations: make_int is the first and the newheap
    // after it is the second, which fails. The countdown is then spent.
    heap_test.fail_countdown = 2;
    uint32_t d = make_int(1);
    ASSERT_NE(d, 0u);
    uint32_t field = 5;
    EXPECT_EQ(newheap(3, &field), 0);  // the second allocation fails
    EXPECT_EQ(field, 0u);
    uint32_t field2 = 0;
    uint32_t e = new_desc_with(make_header(1, C_EXPRESSION, TY_EXPR));
    EXPECT_EQ(newheap(3, &expr_vec(e)), 1);  // and only that one
    EXPECT_NE(expr_vec(e), field2);
    ref_release(e);
    ref_release(d);
}

// A heap that starts at 16000 bytes under a ceiling of one megabyte: kept blocks and freed ones
// alternate, so every compaction moves blocks while the heap grows.
class GrowingHeap : public ::testing::Test {
protected:
    void SetUp() override
    {
        init_unit({.memceiling = 1});
    }
    void TearDown() override
    {
        // The switches are reset first, so that neither a forced compaction nor a pending failure
        // reaches the init_unit that restores the default heap.
        heap_test = HeapTestSwitches{};
        EXPECT_EQ(heap_check(), "");
        init_unit();
    }

    // Keeps lists of 250 words, each holding its own number, until an allocation fails.
    std::vector<uint32_t> fill()
    {
        std::vector<uint32_t> kept;
        for (uint32_t k = 0;; ++k) {
            uint32_t garbage = new_desc_with(make_header(1, C_EXPRESSION, TY_EXPR));
            uint32_t d = new_desc_with(make_header(1, C_LIST, TY_NIL));
            if (garbage == 0 || d == 0 || !newheap(100, &expr_vec(garbage)) || !newheap(250, &list_data(d))) {
                // The failure may have struck at any of the four allocations, so only descriptors
                // that were obtained are released.
                for (uint32_t made : {garbage, d})
                    if (made != 0)
                        ref_release(made);
                return kept;
            }
            desc_at(d).w1 = pack16(0, 250);
            // Every word carries the list's number, so a misplaced block shows up: list 5 is
            // filled with 0x53.
            std::fill_n(heap_at(list_data(d)), 250, k << 4 | 0x3);
            // Released only after the kept list has its block, so that holes of 100 words can open
            // between kept lists and give compaction something to close.
            ref_release(garbage);
            kept.push_back(d);
        }
    }
};

TEST_F(GrowingHeap, GrowsToTheCeilingKeepingEveryBlockAndReturnsToItsStart)
{
    uint32_t start = heap_state.sentinel;
    uint32_t parent = make_list({make_int(7), make_int(8), make_int(9)});
    uint32_t sub = make_sublist(parent, 1, 2);
    std::vector<uint32_t> kept = fill();
    // A list holds 250 words or 1000 bytes, so the product is the kept data in bytes. It has to
    // pass 900000 and stay below 1048576.
    EXPECT_GT(kept.size() * 1000, 900000u);   // nearly the whole megabyte holds kept lists
    EXPECT_LT(kept.size() * 1000, 1u << 20);
    EXPECT_GT(red.heap.compactions, 1);
    EXPECT_EQ(heap_check(), "");
    for (uint32_t k = 0; k < kept.size(); ++k)
        ASSERT_EQ(heap_at(list_data(kept[k]))[249], k << 4 | 0x3) << k;
    EXPECT_EQ(scal_int(heap_at(list_data(sub))[0]), 8);
    for (uint32_t d : kept)
        ref_release(d);
    ref_release(sub);
    ref_release(parent);
    EXPECT_EQ(heap_live_descs(), 0);
    // The end of the heap has moved far beyond its start position and stays there after the
    // releases; only ReInitHeap takes it back.
    EXPECT_GT(heap_state.sentinel, 50 * start);
    ReInitHeap();
    EXPECT_EQ(heap_state.sentinel, start);
    EXPECT_EQ(fill().size(), kept.size());  // the reserve, handed back, serves again
}

TEST_F(GrowingHeap, CompactionAtEveryAllocationAndInjectedFailuresStaySound)
{
    heap_test.compact_always = true;
    std::vector<uint32_t> kept = fill();
    EXPECT_EQ(heap_check(), "");
    for (uint32_t d : kept)
        ref_release(d);
    heap_test.compact_always = false;
    // Each round of fill makes four allocations. A countdown of 1 fails at once and keeps nothing;
    // 7 fails in the second round, at the garbage block, with one list kept.
    for (int32_t countdown : {1, 7, 300}) {
        heap_test.fail_countdown = countdown;
        kept = fill();
        EXPECT_EQ(heap_check(), "");
        for (uint32_t d : kept)
            ref_release(d);
    }
}

TEST(LargeHeap, GarbageIsCompactedAwayBeforeTheHeapIsTouchedWhole)
{
    init_unit({.heapsize = 64 << 20, .heapdes = 120, .memceiling = 128});
    uint32_t kept = make_list({make_int(1), make_int(2)});
    for (int k = 0; k < 20000; ++k) {  // 20 MB of garbage, a kilobyte at a time
        uint32_t d = new_desc_with(make_header(1, C_EXPRESSION, TY_EXPR));
        ASSERT_EQ(newheap(250, &expr_vec(d)), 1);
        ref_release(d);
    }
    // 20000 blocks of 1000 bytes passed through, yet less than 2 MB of the 64 MB was ever reached:
    // garbage is compacted away before the search moves on into untouched space.
    EXPECT_LT(heap_state.high_water, 2u << 20);
    EXPECT_GT(red.heap.compactions, 10);
    EXPECT_EQ(scal_int(heap_at(list_data(kept))[1]), 2);
    ref_release(kept);
    EXPECT_EQ(heap_check(), "");
    init_unit();
}
