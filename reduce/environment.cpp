// The environment listing of the reduction unit: the sizes it was laid out with (which differ
// from the parameters until the next initialisation when a size was changed), the descriptors
// in use, the number format of the next request and the result kept for continuing.
#include "reduce/environment.h"

#include <cstdio>
#include "reduce/globals.h"
#include "reduce/heap.h"

void print_environment(const ParmRecord &laid_out, const ParmRecord &parms)
{
    std::printf("Reduction Unit Environment:\r\n\n");
    std::printf("heapsize           : %8d        ", laid_out.heapsize);
    std::printf("heapdes            : %8d\r\n", laid_out.heapdes);
    std::printf("qstacksize (e,a,h) : %8d        ", laid_out.qstacksize);
    std::printf("mstacksize (m,m1)  : %8d\r\n", laid_out.mstacksize);
    std::printf("istacksize (i)     : %8d        ", laid_out.istacksize);
    std::printf("descriptors in use : %8d\r\n", red.heap.descnt);
    std::printf("div_precision      : %8d        ", parms.div_precision);
    std::printf("mult_precision     : %8d\r\n", parms.mult_precision);
    std::printf("base               : %8d        ", parms.base);
    std::printf("scalar format      : %s\r\n", parms.formated ? "fixformat" : "varformat");
    std::printf("result kept        : %s\r\n", red.req.old_expr_p != 0 ? "yes" : "no");
    std::fflush(stdout);
}
