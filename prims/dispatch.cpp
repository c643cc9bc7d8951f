// Primitive dispatch: the handler table, the table of canonical function words, the engine's
// call of a handler with its answer protocol, primitive closures and the undoing of a refused
// application. To add a primitive, put its handler in its code's row of red_func_tab1; the
// rows that hold red_dummy leave every application of their function unreduced.
#include "prims/prims.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

int red_dummy(uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }

// Handler by function code (0 .. 99). Every row refuses until its handler is built.
const RedHandler red_func_tab1[RED_FUNC_TAB_SIZE] = {
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,  // 0-9
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,  // 10-19
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,  // 20-29
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,  // 30-39
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,  // 40-49
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,  // 50-59
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,  // 60-69
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,  // 70-79
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,  // 80-89
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,  // 90-99
    red_dummy, red_dummy, red_dummy, red_dummy, red_dummy,
};

// Canonical primitive-function word of each code: (code << 16) | (arity << 4) | 1.
const uint32_t red_func_tab2[RED_FUNC_TAB_SIZE] = {
    0,           // 0 empty entry: no canonical word
    0x00010021,  // 1 plus
    0x00020021,  // 2 minus
    0x00030021,  // 3 mult
    0x00040021,  // 4 div
    0x00050021,  // 5 mod
    0x00060021,  // 6 or
    0x00070021,  // 7 and
    0x00080021,  // 8 xor
    0x00090021,  // 9 eq
    0x000A0021,  // 10 ne
    0x000B0021,  // 11 lt
    0x000C0021,  // 12 le
    0x000D0021,  // 13 gt
    0x000E0021,  // 14 ge
    0x000F0021,  // 15 max
    0x00100021,  // 16 min
    0x00110011,  // 17 not
    0x00120011,  // 18 abs
    0x00130011,  // 19 trunc
    0x00140011,  // 20 floor
    0x00150011,  // 21 ceil
    0x00160011,  // 22 frac
    0x00170011,  // 23 empty
    0x00180021,  // 24 ip
    0x00190011,  // 25 class
    0x001A0011,  // 26 type
    0,           // 27 rank: no canonical word
    0x001C0021,  // 28 dim
    0x001D0011,  // 29 transpose
    0x001E0031,  // 30 cut
    0x001F0011,  // 31 transform
    0x00200031,  // 32 rotate
    0x00210031,  // 33 select
    0x00220041,  // 34 replace
    0x00230031,  // 35 mreplace_c
    0x00240031,  // 36 mreplace_r
    0x00250021,  // 37 filter
    0x00260031,  // 38 unite
    0x00270011,  // 39 vc_max
    0x00280011,  // 40 vc_min
    0x00290011,  // 41 vc_plus
    0x002A0011,  // 42 vc_minus
    0x002B0011,  // 43 vc_mult
    0x002C0011,  // 44 vc_div
    0x002D0021,  // 45 c_max
    0x002E0021,  // 46 c_min
    0x002F0021,  // 47 c_plus
    0x00300021,  // 48 c_minus
    0x00310021,  // 49 c_mult
    0x00320021,  // 50 c_div
    0x00330021,  // 51 f_eq
    0x00340021,  // 52 f_ne
    0x00350011,  // 53 neg
    0x00360021,  // 54 vcut
    0x00370021,  // 55 vrotate
    0x00380021,  // 56 vselect
    0x00390031,  // 57 vreplace
    0x003A0021,  // 58 vunite
    0x003B0011,  // 59 vdim
    0x003C0021,  // 60 mdim
    0x003D0031,  // 61 substr
    0,           // 62 lgen: no canonical word
    0,           // 63 unify: no canonical word
    0x00400011,  // 64 to_vect
    0x00410011,  // 65 to_tvect
    0x00420011,  // 66 to_mat
    0x00430011,  // 67 to_scal
    0,           // 68 hd: no canonical word
    0,           // 69 tl: no canonical word
    0x00460021,  // 70 lcut
    0x00470021,  // 71 lselect
    0x00480021,  // 72 lrotate
    0x00490021,  // 73 lunite
    0x004A0031,  // 74 lreplace
    0x004B0011,  // 75 reverse
    0x004C0031,  // 76 ltransform
    0x004D0011,  // 77 ldim
    0,           // 78 cons: no canonical word
    0,           // 79 quot: no canonical word
    0x00500011,  // 80 sin
    0x00510011,  // 81 cos
    0x00520011,  // 82 tan
    0x00530011,  // 83 ln
    0x00540011,  // 84 exp
    0x00550031,  // 85 mcut
    0x00560031,  // 86 mselect
    0x00570031,  // 87 mrotate
    0x00580031,  // 88 munite
    0x00590041,  // 89 mreplace
    0x005A0041,  // 90 repstr
    0x005B0011,  // 91 to_list
    0x005C0011,  // 92 to_field
    0,           // 93 internal: no canonical word
    0x005E0011,  // 94 mkstring
    0,           // 95: no canonical word
    0,           // 96: no canonical word
    0,           // 97: no canonical word
    0,           // 98: no canonical word
    0,           // 99: no canonical word
};

namespace {

constexpr uint32_t AP_IN_FUNCTION = 0x00010008;  // counting copy of an AP whose function runs

// The handler of a function word; interactions and codes outside the tables are refused.
RedHandler handler_of(uint32_t fword)
{
    uint32_t code = rw_func_code(fword);
    if (rw_func_interacts(fword) || code == 0 || code >= RED_FUNC_TAB_SIZE)
        return red_dummy;
    return red_func_tab1[code];
}

void count_delta_step()
{
    if (!_beta_count_only)
        --_redcnt;
}

} // namespace

int red_call_handler(uint32_t fword, const uint32_t args[4])
{
    _desc = 0;
    try {
        return handler_of(fword)(args[0], args[1], args[2], args[3]);
    } catch (const RedInterrupt &) {
        // Heap exhausted inside the handler: the application stays as it was.
        if (_desc != 0)
            ref_release_word(_desc);
        _desc = 0;
        _interrupt = 0;
        _digit_recycling = 1;
        return 0;
    }
}

int red_apply_primitive()
{
    uint32_t fword = read_stack(S_e);
    int arity = static_cast<int>(rw_func_arity(fword));
    if (arity < 1 || arity > 4)
        post_mortem("failure: count out of range");
    uint32_t args[4] = {0, 0, 0, 0};
    for (int i = 0; i < arity - 1; ++i)
        args[i] = pop_stack(S_a);
    args[arity - 1] = read_stack(S_a);
    int answer = red_call_handler(fword, args);
    _interrupt = 0;
    if (answer == 1) {
        pop_stack(S_e);
        write_stack(S_a, _desc);
    } else if (answer == 2 && (arity == 2 || arity == 3)) {
        pop_stack(S_a);
        write_stack(S_e, _desc);
    } else {
        failure(arity, args[0], args[1], args[2], args[3]);
        return 0;
    }
    count_delta_step();
    return answer;
}

uint32_t st_prim_clos(int arity)
{
    uint32_t d = new_desc_with(make_header(1, C_EXPRESSION, TY_PCLOS));
    if (d == 0)
        return 0;
    desc_at(d).w1 = pack16(0, lo16(static_cast<uint32_t>(_argsneeded)));
    uint32_t fword = pop_stack(S_e);
    pclos_code(d) = rw_func_code(fword);
    if (!newheap(static_cast<uint32_t>(arity) + 1, &pclos_args(d))) {
        push_stack(S_e, fword);
        desc_at(d).header = make_header(0, C_EXPRESSION, TY_PCLOS);
        freedesc(d);
        return 0;
    }
    uint32_t *v = heap_at(pclos_args(d));
    v[0] = static_cast<uint32_t>(arity);
    v[1] = fword;
    for (int k = arity; k > _argsneeded; --k)
        v[k] = pop_stack(S_a);
    return d;
}

int failure(int count, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t)
{
    if (count < 1 || count > 4)
        post_mortem("failure: count out of range");
    if (a1 != 0) {
        if (count == 4)
            push_stack(S_a, a3);
        if (count >= 3)
            push_stack(S_a, a2);
        if (count >= 2)
            push_stack(S_a, a1);
    }
    int n = count;
    while (_argsneeded < 0) {
        write_stack(S_m1, read_stack(S_m1) + ARITY_ONE);
        --n;
        ++_argsneeded;
    }
    while (n > 0) {
        // The count word the collection popped lies just above the top of M1.
        if (S_m1.top + 1 > S_m1.limit)
            post_mortem("failure: unexpected situation.");
        uint32_t app = *(S_m1.top + 1);
        if ((app & 0xFE) != AP || static_cast<int>(con_arity(app)) > n + 1)
            post_mortem("failure: unexpected situation.");
        n = n + 1 - static_cast<int>(con_arity(app));
        push_stack(S_m1, app);
        push_stack(S_m, AP_IN_FUNCTION);
    }
    push_stack(S_a, pop_stack(S_e));
    return n;
}

int pfail(int count, const uint32_t *args, int code)
{
    if (count < 1 || count > 4)
        post_mortem("failure: count out of range");
    if (args[0] != 0)
        for (int i = count - 1; i >= 0; --i)
            push_stack(S_a, args[i]);
    int n = count;
    while (_argsneeded < 0) {
        write_stack(S_m1, read_stack(S_m1) + ARITY_ONE);
        --n;
        ++_argsneeded;
    }
    push_stack(S_m1, con_make(AP, static_cast<uint32_t>(n) + 1));
    push_stack(S_m, AP_IN_FUNCTION);
    // A code without a canonical word still gets a well-formed word of its arity.
    uint32_t fword = code > 0 && code < RED_FUNC_TAB_SIZE ? red_func_tab2[code] : 0;
    if (fword == 0)
        fword = rw_make_func(static_cast<uint32_t>(code) & 0xFF, static_cast<uint32_t>(count));
    push_stack(S_a, fword);
    return n;
}
