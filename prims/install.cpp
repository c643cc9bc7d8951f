// The evaluation engine reaches the primitive functions through the reduction unit's call-out
// record; prims_install fills that record with the entries of this layer.
#include "prims/prims.h"
#include "reduce/callouts.h"

void prims_install()
{
    red_prims = {.red_apply_primitive = red_apply_primitive, .st_prim_clos = st_prim_clos,
                 .red_call_handler = red_call_handler, .pfail = pfail};
}
