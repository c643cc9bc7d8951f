// Descriptor and block allocation and release on the reduction heap: the constant-time free
// list, next-fit block allocation with a compaction now and then, and the release of a
// structure through dealloc_tab.
#include <benchmark/benchmark.h>
#include <vector>
#include "reduce/heap.h"
#include "reduce/heapcheck.h"
#include "reduce/stacks.h"

namespace {

void init_heap(int32_t heapsize, int32_t heapdes)
{
    heap_test = HeapTestSwitches{};
    heap_test.quiet = true;
    InitStackmanagement(100, 100, 100);
    InitHeapManagement(heapsize, heapdes);
}

// One scalar descriptor taken and given back.
void BM_DescriptorCycle(benchmark::State &state)
{
    init_heap(1 << 20, 10000);
    for (auto _ : state) {
        uint32_t d = new_desc_with(make_header(1, C_SCALAR, TY_INTEGER));
        benchmark::DoNotOptimize(d);
        ref_release(d);
    }
}
BENCHMARK(BM_DescriptorCycle);

// A batch of lists of `range` elements allocated, then released in allocation order, which
// leaves free gaps for the next batch to find (and to compact now and then).
void BM_ListBatch(benchmark::State &state)
{
    init_heap(1 << 20, 20000);
    auto n = static_cast<uint32_t>(state.range(0));
    std::vector<uint32_t> lists(1000);
    for (auto _ : state) {
        for (uint32_t &l : lists) {
            l = new_desc_with(make_header(1, C_LIST, TY_NIL));
            desc_at(l).w1 = pack16(0, n);
            newheap(n, &list_data(l));
        }
        for (size_t i = 0; i < lists.size(); i += 2)
            ref_release(lists[i]);
        for (size_t i = 1; i < lists.size(); i += 2)
            ref_release(lists[i]);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lists.size()));
}
BENCHMARK(BM_ListBatch)->Arg(2)->Arg(16)->Arg(128);

// A list of `range` integer scalars released as a whole.
void BM_ReleaseStructure(benchmark::State &state)
{
    init_heap(1 << 22, 40000);
    auto n = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        uint32_t l = new_desc_with(make_header(1, C_LIST, TY_NIL));
        desc_at(l).w1 = pack16(0, n);
        newheap(n, &list_data(l));
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t d = new_desc_with(make_header(1, C_SCALAR, TY_INTEGER));
            heap_at(list_data(l))[i] = d;
        }
        ref_release(l);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReleaseStructure)->Arg(100)->Arg(10000);

}  // namespace
