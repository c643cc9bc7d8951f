// The number-format settings of the reduction unit, derived from the parameter record: the base,
// its largest digit, and the decimal precisions converted to digits of the base.
// A precision of d decimals needs ceil(d / log10(base)) digits: 9 decimals are 3 digits of 10000.
#include <cmath>
#include "digits/digits.h"
#include "reduce/globals.h"

int32_t digit_precision(int32_t decimals, int32_t base)
{
    return int32_t(decimals * std::log(10.0) / std::log(double(base)) + 0.9999);
}

void digit_set_format(int32_t div_precision, int32_t mult_precision, int32_t truncation,
                      int32_t formated, int32_t base)
{
    red.req.prec10 = div_precision;
    red.req.prec10_mult = mult_precision;
    red.kept.trunc = truncation;
    red.kept.formated = formated;
    red.kept.base = base;
    red.kept.maxnum = base - 1;
    red.kept.prec = digit_precision(div_precision, base);
    red.kept.prec_mult = digit_precision(mult_precision, base);
}
