// Release of descriptors: `ref_release`, the release functions of `dealloc_tab` and the release
// of expression vectors. A reference count counts the stack words, vector elements and
// descriptor fields that hold the descriptor; the last release frees what it owns. Releases run
// from a worklist, not by recursion, so a deeply nested value cannot exhaust the C stack.
#include "reduce/fatal.h"
#include "reduce/heap.h"
#include "reduce/heapcheck.h"
#include "reduce/heapint.h"
#include <algorithm>
#include <vector>

const DeallocFn dealloc_tab[10] = {
    nullptr,      // 0: none
    dealloc_sc,   // 1: C_SCALAR
    dealloc_di,   // 2: C_DIGIT
    dealloc_li,   // 3: C_LIST
    dealloc_mvt,  // 4: C_MATRIX
    nullptr,      // 5: none
    dealloc_ex,   // 6: C_EXPRESSION
    dealloc_var,  // 7: C_VARIABLE
    dealloc_mvt,  // 8: C_VECTOR
    dealloc_mvt,  // 9: C_TVECTOR
};

namespace {

std::vector<uint32_t> pending;  // descriptors whose count reached 0, not yet released
bool draining = false;          // a release loop is running further up the call stack

// Word i of the block at data, or 0 when i lies outside the block.
uint32_t element(uint32_t data, uint32_t i)
{
    if (data == 0 || i >= heap_capacity(data))
        return 0;
    return heap_at(data)[i];
}

void release_element(uint32_t data, uint32_t i) { ref_release_word(element(data, i)); }

// The end of a run of words ending before index to, cut to the block at data. The block is
// measured once per run, so a release costs a constant per element.
uint32_t run_end(uint32_t data, uint32_t to) { return data == 0 ? 0 : std::min(to, heap_capacity(data)); }

// Releases the pointers among words [from, to) of the block at data, first to last; with
// stop_at_zero the run ends at the first 0 word (a vector not filled completely).
void release_up(uint32_t data, uint32_t from, uint32_t to, bool stop_at_zero)
{
    uint32_t end = run_end(data, to);
    for (uint32_t i = from; i < end; ++i) {
        uint32_t w = heap_at(data)[i];
        if (stop_at_zero && w == 0)
            break;
        ref_release_word(w);
    }
}

// The same, last to first; with stop_at_zero, empty words at the end (a list's room to grow
// into) are passed over first.
void release_down(uint32_t data, uint32_t from, uint32_t to, bool stop_at_zero)
{
    uint32_t end = run_end(data, to);
    while (stop_at_zero && end > from && heap_at(data)[end - 1] == 0)
        --end;
    for (uint32_t i = end; i > from; --i) {
        uint32_t w = heap_at(data)[i - 1];
        if (stop_at_zero && w == 0)
            break;
        ref_release_word(w);
    }
}

// Calls the release function of d's class.
void run_dealloc(uint32_t d)
{
    int cls = desc_class(d);
    if (cls < 0 || cls > 9)
        post_mortem("dealloc: illegal type in descriptor");
    if (dealloc_tab[cls] != nullptr)
        dealloc_tab[cls](d);
}

// Releases first, then everything its release set free, one after the other.
void release_all(uint32_t first)
{
    draining = true;
    try {
        run_dealloc(first);
        while (!pending.empty()) {
            uint32_t d = pending.back();
            pending.pop_back();
            run_dealloc(d);
        }
    } catch (...) {
        pending.clear();
        draining = false;
        throw;
    }
    draining = false;
}

// Releases the pointer elements of [from .. to] of the vector at data, last first.
void release_range_down(uint32_t data, uint32_t from, uint32_t to)
{
    release_down(data, std::max(from, 1u), to + 1, false);
}

void dealloc_match(uint32_t d)
{
    uint32_t code = match_code(d);
    if (code != 0) {
        release_element(code, 3);
        uint32_t k = element(code, 2);
        uint32_t c = element(code, k);
        release_up(code, k + 1, k + 1 + c, false);
        freeheap(code);
    }
    rel_vector(match_guard(d));
    rel_vector(match_body(d));
}

void dealloc_switch(uint32_t d)
{
    uint32_t vec = sw_vec(d);
    uint32_t n = sw_nclauses(d);
    uint32_t count = element(vec, 0);
    if (n > 0)
        release_range_down(vec, 1, n - 1);
    release_element(vec, n);
    if (con_code(sw_constructor(d)) == CASEREC && count > n + 1)
        release_element(vec, n + 1);  // the recursive case's name
    if (count > 0 && count - 1 != n && count - 1 >= n)
        release_element(vec, count - 1);
    freeheap(vec);
}

// The closure vectors own their pointers from index missing + 1 to index last.
void release_from(uint32_t vec, uint32_t missing, uint32_t last)
{
    release_up(vec, missing + 1, last + 1, false);
}

}  // namespace

void ref_release_last(uint32_t p)
{
    if (ref_count(p) == REF_STUCK)
        return;
    if (ref_count(p) == 0) {
        ++heap_test.stale_releases;  // a second release of a freed descriptor changes nothing
        return;
    }
    desc_at(p).header -= REF_ONE;
    if (ref_count(p) != 0)
        return;
    // A digit number owns no descriptors: it is freed at once, without the worklist.
    if (desc_class(p) == C_DIGIT && !draining)
        dealloc_di(p);
    else if (draining)
        pending.push_back(p);
    else if (desc_class(p) == C_SCALAR || desc_class(p) == C_DIGIT)
        run_dealloc(p);  // a number owns no descriptor, so nothing comes back to drain
    else
        release_all(p);
}

void dealloc_sc(uint32_t d) { freedesc(d); }

void dealloc_di(uint32_t d)
{
    freeheap(dig_data(d));
    freedesc(d);
}

void dealloc_li(uint32_t d)
{
    uint32_t data = list_data(d);
    if (data != 0) {
        if (list_parent(d) != 0) {
            ref_release(list_parent(d));
            --red.heap.idcnt;
        } else {
            release_down(data, 0, list_dim(d), true);
            freeheap(data);
        }
    }
    freedesc(d);
}

void dealloc_mvt(uint32_t d)
{
    if (mvt_parent(d) != 0) {
        ref_release(mvt_parent(d));
        --red.heap.idcnt;
    } else if (mvt_data(d) != 0) {
        uint32_t data = mvt_data(d);
        if (owns_elements(desc_type(d))) {
            release_up(data, 0, mvt_rows(d) * mvt_cols(d), true);
        }
        freeheap(data);
    }
    freedesc(d);
}

void dealloc_ex(uint32_t d)
{
    switch (desc_type(d)) {
    case TY_SUB: {
        rel_vector(sub_body(d));
        uint32_t names = sub_names(d);
        release_range_down(names, 2, sub_nargs(d) + 1);
        freeheap(names);
        break;
    }
    case TY_COND:
        rel_vector(cond_then(d));
        rel_vector(cond_else(d));
        break;
    case TY_EXPR:
        rel_vector(expr_vec(d));
        break;
    case TY_NAME:
    case TY_FNAME:
        freeheap(name_vec(d));
        break;
    case TY_SWITCH:
        dealloc_switch(d);
        break;
    case TY_MATCH:
        dealloc_match(d);
        break;
    case TY_NOMAT: {
        uint32_t block = nomat_block(d);
        for (uint32_t i = 1; i <= 3; ++i)
            release_element(block, i);
        freeheap(block);
        ref_release_word(nomat_switch(d));
        break;
    }
    case TY_LREC:
    case TY_LREC_IND:
        break;
    case TY_CLOS: {
        uint32_t args = clos_args(d);
        release_from(args, clos_missing(d), element(args, 0));
        freeheap(args);
        ref_release_word(clos_fn(d));
        break;
    }
    case TY_PCLOS: {
        uint32_t args = pclos_args(d);
        release_from(args, pclos_missing(d), element(args, 0));
        freeheap(args);
        break;
    }
    default:
        post_mortem("dealloc: illegal type in descriptor");
    }
    freedesc(d);
}

void dealloc_var(uint32_t d)
{
    ref_release_word(var_name(d));
    freedesc(d);
}

void rel_vector(uint32_t data)
{
    if (data == 0)
        return;
    release_up(data, 1, element(data, 0) + 1, false);
    freeheap(data);
}
