/*
 * Prints, without asserting anything, the steps of raising e to the 10th: 10 / ln 2 is about
 * 14.43, so 14 multiples are taken off, leaving r near 0.296. The 14 passed to pow2 is fixed by
 * hand and fits only this argument.
 */
#include "digit_fixture.h"
#include "digits/trans.h"
class Try : public DigitTest {};
// The loop empties S_e, so entries left there earlier would join the text.
static std::string txt(uint32_t d) {
    ref_inc(d); ret_dec(d);
    std::string s;
    while (!stack_empty(S_e)) { uint32_t w = pop_stack(S_e); if ((w & 0xF) == 6 || (w&0xF)==7) s += char(w>>16); else if ((w&0xFE)==0x3C) s+='-'; }
    return s;
}
TEST_F(Try, Exp) {
    Format f; f.div_precision = 5; f.truncation = 20; start(f);
    initexp();
    _digit_recycling = 0;
    set_working_precision(14);
    Num x = decimal("10", 0);
    Num ln2 = Num::shared(_digLN2);
    printf("ln2 %s\n", txt(ln2.get()).c_str());
    Num q = x / ln2;
    printf("q %s\n", txt(q.get()).c_str());
    Num n = Num(digit_trunc(q.get()));
    Num r = x - n * ln2;
    printf("r %s\n", txt(r.get()).c_str());
    set_working_precision(7);
    Num e = expfkt(r);
    printf("e %s\n", txt(e.get()).c_str());
    Num p = pow2(Num::shared(_dig1), 14);
    printf("p %s\n", txt(p.get()).c_str());
    printf("pe %s\n", txt((p*e).get()).c_str());
}
