// The process's one parameter record and the copy of its fields that the editor state saves.
#include "reduce/reduce.h"
#include <cstring>

// Holds the global parameter record and a field-by-field copy between any two such records.
ParmRecord Parms;

// Fields not listed here keep their old value in dst, so a new ParmRecord field needs its own
// line.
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
    // Copies ERRMES_SIZE bytes whatever the message length, so both buffers must hold that many.
    std::memcpy(dst->errmes, src->errmes, ERRMES_SIZE);
    dst->debug_info = src->debug_info;
    dst->add_par1 = src->add_par1;
    dst->add_par2 = src->add_par2;
}
