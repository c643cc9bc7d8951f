// The two constant tables of the primitive functions, indexed by function code 0 .. 99:
// red_func_tab1 the handler, red_func_tab2 the canonical function word (code << 16) |
// (arity << 4) | 1, or 0 where the unit has no function of that code. To add a primitive, put
// its handler in its code's row of red_func_tab1; a row holding red_dummy leaves every
// application of its function unreduced.
#include "prims/prims.h"

Handled red_dummy(uint32_t, uint32_t, uint32_t, uint32_t) { return HANDLED_NO; }

const RedHandler red_func_tab1[RED_FUNC_TAB_SIZE] = {
    red_dummy,   // 0 empty entry
    red_plus,    // 1 plus
    red_minus,   // 2 minus
    red_mult,    // 3 mult
    red_div,     // 4 div
    red_mod,     // 5 mod
    red_or,      // 6 or
    red_and,     // 7 and
    red_xor,     // 8 xor
    red_eq,      // 9 eq
    red_neq,     // 10 ne
    red_lt,      // 11 lt
    red_le,      // 12 le
    red_gt,      // 13 gt
    red_ge,      // 14 ge
    red_max,     // 15 max
    red_min,     // 16 min
    red_not,     // 17 not
    red_abs,     // 18 abs
    red_trunc,   // 19 trunc
    red_floor,   // 20 floor
    red_ceil,    // 21 ceil
    red_frac,    // 22 frac
    red_empty,   // 23 empty
    red_ip,      // 24 ip
    red_class,   // 25 class
    red_type,    // 26 type
    red_dummy,   // 27 rank: no handler
    red_dim,     // 28 dim
    red_transpose, // 29 transpose
    red_cut,     // 30 cut
    red_transform, // 31 transform
    red_rotate,  // 32 rotate
    red_select,  // 33 select
    red_replace, // 34 replace
    red_mre_c,   // 35 mreplace_c
    red_mre_r,   // 36 mreplace_r
    red_dummy,   // 37 filter: no handler
    red_unite,   // 38 unite
    red_vc,      // 39 vc_max
    red_vc,      // 40 vc_min
    red_vc,      // 41 vc_plus
    red_vc,      // 42 vc_minus
    red_vc,      // 43 vc_mult
    red_vc,      // 44 vc_div
    red_c,       // 45 c_max
    red_c,       // 46 c_min
    red_c,       // 47 c_plus
    red_c,       // 48 c_minus
    red_c,       // 49 c_mult
    red_c,       // 50 c_div
    red_f_eq,    // 51 f_eq
    red_f_ne,    // 52 f_ne
    red_neg,     // 53 neg
    red_vcut,    // 54 vcut
    red_vrotate, // 55 vrotate
    red_vselect, // 56 vselect
    red_vreplace, // 57 vreplace
    red_vunite,  // 58 vunite
    red_vdim,    // 59 vdim
    red_mdim,    // 60 mdim
    red_substr,  // 61 substr
    red_dummy,   // 62 lgen: no handler
    red_dummy,   // 63 unify: no handler
    red_to_vect, // 64 to_vect
    red_to_tvect, // 65 to_tvect
    red_to_mat,  // 66 to_mat
    red_to_scal, // 67 to_scal
    red_dummy,   // 68 hd: no handler
    red_dummy,   // 69 tl: no handler
    red_lcut,    // 70 lcut
    red_lselect, // 71 lselect
    red_lrotate, // 72 lrotate
    red_lunite,  // 73 lunite
    red_lreplace, // 74 lreplace
    red_reverse, // 75 reverse
    red_ltransform, // 76 ltransform
    red_ldim,    // 77 ldim
    red_dummy,   // 78 cons: no handler
    red_dummy,   // 79 quot: no handler
    red_sin,     // 80 sin
    red_cos,     // 81 cos
    red_tan,     // 82 tan
    red_ln,      // 83 ln
    red_exp,     // 84 exp
    red_mcut,    // 85 mcut
    red_mselect, // 86 mselect
    red_mrotate, // 87 mrotate
    red_munite,  // 88 munite
    red_mreplace, // 89 mreplace
    red_repstr,  // 90 repstr
    red_to_list, // 91 to_list
    red_to_field, // 92 to_field
    red_dummy,   // 93 internal translator word: no handler
    red_mk_string, // 94 mkstring
    red_dummy,   // 95 no handler
    red_dummy,   // 96 no handler
    red_dummy,   // 97 no handler
    red_dummy,   // 98 no handler
    red_dummy,   // 99 no handler
};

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
