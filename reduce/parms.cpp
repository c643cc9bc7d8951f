// The process's one parameter record and the copy of its fields that the editor state saves.
#include "reduce/reduce.h"
#include <algorithm>
#include <cstring>
#include <unistd.h>

// Keeps one global parameter record, copies selected fields between records, and derives a default
// memory ceiling from the machine's physical memory.
ParmRecord Parms;

// The compactions and notice fields are not copied, so dst keeps its own values of them.
void assgnparms(ParmRecord *dst, const ParmRecord *src)
{
    dst->pagesize = src->pagesize;
    dst->redcmd = src->redcmd;
    dst->redcount = src->redcount;
    dst->div_precision = src->div_precision;
    dst->truncation = src->truncation;
    dst->heapdes = src->heapdes;
    dst->heapsize = src->heapsize;
    dst->qstacksize = src->qstacksize;
    dst->mstacksize = src->mstacksize;
    dst->istacksize = src->istacksize;
    dst->formated = src->formated;
    dst->base = src->base;
    dst->beta_count = src->beta_count;
    dst->errorflag = src->errorflag;
    dst->mult_precision = src->mult_precision;
    std::memcpy(dst->errmes, src->errmes, ERRMES_SIZE);
    dst->debug_info = src->debug_info;
    dst->add_par1 = src->add_par1;
    dst->add_par2 = src->add_par2;
    dst->memceiling = src->memceiling;
}

int32_t default_memceiling()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long page = sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for a value it cannot determine; the ceiling is then the maximum.
    if (pages <= 0 || page <= 0)
        return MAX_MEMCEILING;
    // Half the physical memory in MiB, multiplied in long long: 4194304 pages of 4096 bytes give
    // 8192 before clamping.
    long long half = static_cast<long long>(pages) * page / 2 / (1024 * 1024);
    return static_cast<int32_t>(std::clamp<long long>(half, 1, MAX_MEMCEILING));
}
