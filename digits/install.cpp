// The reduction unit reaches the number texts and the static numbers through its call-out
// record; digits_install fills that record with the entries of this layer.
#include "digits/digits.h"
#include "reduce/callouts.h"

void digits_install()
{
    red_digits = {.digit_set_format = digit_set_format, .sts_dec = sts_dec, .st_dec = st_dec,
                  .ret_dec = ret_dec, .convi = convi, .convr = convr, .valr = valr,
                  .digit_make_constants = digit_make_constants};
}
