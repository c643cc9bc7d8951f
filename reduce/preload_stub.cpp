// Stand-in for the preprocessed-expression file service (preload list, at-sign names, writing
// preprocessed files) until that service exists: no preload list, an at-sign name stays as it
// is (as for a missing file), and a preprocess request is refused. The service's own file
// replaces this one; keeping both is a duplicate-definition error at link time, on purpose.
#include "reduce/engine.h"
#include "reduce/fatal.h"
#include "reduce/stacks.h"

void start_PRE_LIST() {}

void gen_PRE_LIST(uint32_t) {}

int test_fname(uint32_t fname)
{
    push_stack(S_a, fname);
    return 1;
}

void preproc(int)
{
    post_mortem("preproc: preprocessed-expression files are not supported");
}
