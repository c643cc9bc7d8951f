// The pattern compiler: a clause's pattern, lying on E in stack form, becomes a compiled pattern
// vector, a short program for the matching machine followed by the names of the pattern's
// variables. The names are listed in the order the machine binds them (loads in program order,
// then the slices), reversed, so that the guard and the body reach them as number variables.
#include <cstdio>
#include <vector>
#include "match/match.h"
#include "match/pmint.h"
#include "reduce/fatal.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

namespace {

constexpr uint32_t BUFFER_WORDS = 300;   // program words, the five header words included
constexpr uint32_t PERCENT = 37;         // the character that marks a string-pattern variable

// The clause being compiled.
struct Compiler {
    uint32_t buffer[BUFFER_WORDS];   // the program; word i is word i of the final vector
    uint32_t count;                  // words used
    std::vector<uint32_t> loads;     // names bound by loading instructions, in program order
    std::vector<uint32_t> slices;    // names bound to slices, in program order
};
Compiler pc;

void pm_gen(uint32_t word)
{
    if (pc.count >= BUFFER_WORDS)
        post_mortem("pm_gen: Instruction-Array zu klein");
    pc.buffer[pc.count++] = word;
}

// The skip of a string pattern ("., "..., "$, ".+) means what the list skip means.
uint32_t string_skip(uint32_t skip)
{
    switch (skip) {
    case PM_SKIP_ONE:
        return 0x09050003;
    case PM_SKIP_ANY:
        return 0x0A050003;
    case PM_SKIP_TO:
        return 0x0B050003;
    default:
        return 0x0C050003;
    }
}
bool is_skip(uint32_t w, uint32_t skip)
{
    return !rw_desc(w) && !rw_constructor(w) && ((w & PM_SKIP_MASK) == skip || (w & PM_SKIP_MASK) == string_skip(skip));
}
bool is_con(uint32_t w, uint32_t code) { return rw_constructor(w) && con_code(w) == code; }

// The name a variable is bound under: a string-pattern variable (%x) binds x.
uint32_t variable_name(uint32_t name)
{
    const uint32_t *chars = heap_at(name_vec(name));
    uint32_t n = chars[0];
    if (n < 2 || rw_char_code(chars[1]) != PERCENT)
        return name;
    is_space(red.S_e, n);
    for (uint32_t i = n; i >= 2; --i) {
        uint32_t c = heap_at(name_vec(name))[i];
        ppush_stack(red.S_e, i == n ? (c & ~1u) : (c | 1u));
    }
    uint32_t plain = st_name();
    ref_release(name);
    return plain;
}

// Takes a variable name from E (its reference moves into the variable list).
uint32_t pop_variable(const char *message)
{
    uint32_t w = pop_stack(red.S_e);
    if (!is_name(w))
        post_mortem(message);
    return variable_name(w);
}

void compile_form(bool arg_level, bool in_string);
// The form on top of E standing for the whole argument, and for one element of a list.
void pm_Apatter() { compile_form(true, false); }
void pm_pattern(bool in_string) { compile_form(false, in_string); }

// Messages of the two levels: a descriptor of another class, a constructor.
const char *bad_value(bool arg_level)
{
    return arg_level ? "pm_Apatter: Unzulaessiger Ausdruck im Pattern" : "pm_comp: Unzulaessiger Ausdruck im Pattern";
}
const char *bad_form(bool arg_level)
{
    return arg_level ? "pm_Apatter: unzulaessiger Ausdruck im Pattern" : "pm_pattern: unzulaessiger Ausdruck im Pattern";
}
constexpr const char *BAD_ELEMENT = "pm_pattern: unzulaessiger Ausdruck im Pattern";

// A list or string pattern of n element forms on E.
struct ListCode {
    bool arg_level;
    bool in_string;
    uint32_t n;
    uint32_t i = 0;                  // position of the element form being compiled
    uint32_t skips = 0;              // s: skips emitted
    uint32_t restricted = 0;         // r: restricted skips with a frame of their own
    uint32_t plus = 0;               // q: .+ skips (each needs one element)
    std::vector<uint32_t> operands;  // index of each skip's operand
    uint32_t last_skip = 0;          // index of the last skip instruction
};

void add_skip(ListCode &lc, uint32_t instruction)
{
    pm_gen(instruction);
    lc.last_skip = pc.count - 1;
    lc.operands.push_back(pc.count);
    pm_gen(lc.i - lc.skips);  // non-skip elements before the skip, for now
    ++lc.skips;
}

// The set of an IN: a string descriptor from E, kept alive by the stored pattern.
uint32_t pop_set()
{
    uint32_t set = pop_stack(red.S_e);
    if (!rw_desc(set) || desc_class(set) != C_LIST || (list_dim(set) > 0 && desc_type(set) != TY_STRING))
        post_mortem(BAD_ELEMENT);
    ref_release(set);
    return set;
}

// True when the form on top of E is a skip (it takes a frame or a skip operand).
bool skip_form_on_e()
{
    uint32_t w = read_stack(red.S_e);
    if (is_skip(w, PM_SKIP_ANY) || is_skip(w, PM_SKIP_TO))
        return true;
    if (is_con(w, AS_CODE) && con_arity(w) == 2) {
        uint32_t p = mid_stack(red.S_e, 1);
        return is_skip(p, PM_SKIP_ANY) || is_skip(p, PM_SKIP_TO) ||
               (is_con(p, IN_CODE) && !is_skip(mid_stack(red.S_e, 2), PM_SKIP_ONE));
    }
    return is_con(w, IN_CODE) && !is_skip(mid_stack(red.S_e, 1), PM_SKIP_ONE);
}

void list_element(ListCode &lc);

// The element after a $: the pattern the $ skips to, then the $ is committed.
void after_dollar(ListCode &lc)
{
    if (lc.i + 1 < lc.n) {
        ++lc.i;
        if (skip_form_on_e())
            post_mortem(BAD_ELEMENT);
        list_element(lc);
        pm_gen(PM_CUTT);
    }
}

// IN skip set, optionally inside an AS whose variable binds the slice.
void in_form(ListCode &lc, bool slice)
{
    pop_stack(red.S_e);
    uint32_t skip = pop_stack(red.S_e);
    uint32_t set = pop_set();
    if (is_skip(skip, PM_SKIP_ONE)) {
        if (slice)
            pm_gen(L_LOAD_A);
        pm_gen(IN_TEST1);
        pm_gen(set);
        if (slice)
            pm_gen(L_LOAD_B);
    } else if (is_skip(skip, PM_SKIP_ANY) || is_skip(skip, PM_SKIP_PLUS)) {
        if (slice)
            pm_gen(L_LOAD_A);
        pm_gen(GEN_BLOCK);
        if (is_skip(skip, PM_SKIP_PLUS)) {
            pm_gen(INCR);
            ++lc.plus;
        } else {
            pm_gen(JMP2);
        }
        pm_gen(IN_TEST);
        pm_gen(set);
        add_skip(lc, IN_SKIPSKIP);
        ++lc.restricted;
        if (slice)
            pm_gen(L_LOAD_B);
    } else if (is_skip(skip, PM_SKIP_TO)) {
        pm_gen(GEN_BLOCK);
        if (slice)
            pm_gen(L_LOAD_A);
        pm_gen(JMP2);
        pm_gen(IN_TEST);
        pm_gen(set);
        add_skip(lc, IN_PM_DOLL);
        if (slice)
            pm_gen(L_LOAD_B);
    } else {
        post_mortem(BAD_ELEMENT);
    }
    if (slice)
        pc.slices.push_back(pop_variable(BAD_ELEMENT));
    if (is_skip(skip, PM_SKIP_TO))
        after_dollar(lc);
}

// A one-element slice of a string pattern: L_LOAD_A, INCR, L_LOAD_B.
void one_character_slice(uint32_t name)
{
    pm_gen(L_LOAD_A);
    pm_gen(INCR);
    pm_gen(L_LOAD_B);
    pc.slices.push_back(variable_name(name));
}

// One element form at position lc.i of the list.
void list_element(ListCode &lc)
{
    uint32_t w = read_stack(red.S_e);
    if (is_skip(w, PM_SKIP_ANY)) {
        pop_stack(red.S_e);
        add_skip(lc, SKIPSKIP);
        return;
    }
    if (is_skip(w, PM_SKIP_TO)) {
        pop_stack(red.S_e);
        pm_gen(GEN_BLOCK);
        add_skip(lc, PM_DOLL);
        after_dollar(lc);
        return;
    }
    if (is_con(w, IN_CODE) && con_arity(w) == 2) {
        in_form(lc, false);
        return;
    }
    if (is_con(w, AS_CODE) && con_arity(w) == 2) {
        uint32_t p = mid_stack(red.S_e, 1);
        if (is_skip(p, PM_SKIP_ANY) || is_skip(p, PM_SKIP_TO)) {
            drop_stack(red.S_e, 2);
            bool to = is_skip(p, PM_SKIP_TO);
            if (to)
                pm_gen(GEN_BLOCK);
            pm_gen(L_LOAD_A);
            add_skip(lc, to ? PM_DOLL : SKIPSKIP);
            pm_gen(L_LOAD_B);
            pc.slices.push_back(pop_variable(BAD_ELEMENT));
            if (to)
                after_dollar(lc);
            return;
        }
        if (is_con(p, IN_CODE) && con_arity(p) == 2) {
            pop_stack(red.S_e);
            in_form(lc, true);
            return;
        }
        if (lc.in_string && is_skip(p, PM_SKIP_ONE)) {
            drop_stack(red.S_e, 2);
            uint32_t v = pop_stack(red.S_e);
            if (!is_name(v))
                post_mortem(BAD_ELEMENT);
            one_character_slice(v);
            return;
        }
    }
    if (lc.in_string && is_name(w)) {
        pop_stack(red.S_e);
        one_character_slice(w);
        return;
    }
    pm_pattern(lc.in_string);
}

// The elements of a list or string pattern, n forms on E.
void compile_list(bool arg_level, bool in_string, uint32_t n)
{
    if (in_string)
        pm_gen(arg_level ? A_STR_CHECK : STR_CHECK);
    else
        pm_gen(arg_level ? A_LI_CHECK : LI_CHECK);
    uint32_t test = pc.count;
    pm_gen(arg_level ? A_TESTN : TESTN);
    pm_gen(n);
    uint32_t distance = pc.count;
    pm_gen(distance);
    ListCode lc{arg_level, in_string, n, 0, 0, 0, 0, {}, 0};
    for (lc.i = 0; lc.i < n; ++lc.i)
        list_element(lc);
    if (lc.skips > 0) {
        uint32_t &last = pc.buffer[lc.last_skip];
        if (last == SKIPSKIP)
            last = LA_SKIPSKIP;
        else if (last == IN_SKIPSKIP)
            last = LA_IN_SKIPSKIP;
        else
            pm_gen(END_DOLL);
        for (uint32_t op : lc.operands)
            pc.buffer[op] = (n - lc.skips) - pc.buffer[op];
        pc.buffer[test] = arg_level ? A_TESTV : TESTV;
        pc.buffer[test + 1] = n - lc.skips + lc.plus;
    }
    if (lc.restricted > 0) {
        pm_gen(DEL_BLOCKS);
        pm_gen(lc.restricted);
    }
    if (!arg_level)
        pm_gen(RETURN);
    pc.buffer[distance] = pc.count - distance + 2;
}

// The type code an AS with a type name tests for, or 0 when the form is no type name.
uint32_t type_of_name(uint32_t w)
{
    if (rw_desc(w) || rw_constructor(w))
        return 0;
    if (rw_const_eq(w, ELT_BOOL))
        return TY_BOOL;
    if (rw_const_eq(w, ELT_NUMBER))
        return TY_DIGIT;
    if (rw_const_eq(w, ELT_STRING))
        return TY_STRING;
    return 0;
}

void compile_value(uint32_t d, bool arg_level, bool in_string)
{
    uint32_t a = arg_level ? 0x10 : 0;
    switch (desc_class(d)) {
    case C_SCALAR:
        pm_gen(SCAL_TEST | a);
        break;
    case C_DIGIT:
        pm_gen(DIG_TEST | a);
        break;
    case C_MATRIX:
        pm_gen(MATRIX_TEST | a);
        break;
    case C_VECTOR:
        pm_gen(VECTOR_TEST | a);
        break;
    case C_TVECTOR:
        pm_gen(TVECTOR_TEST | a);
        break;
    case C_LIST:
        if (list_dim(d) == 0) {
            pm_gen((desc_type(d) == TY_STRING ? NILSTRING_TEST : NIL_TEST) | a);
            ref_release(d);
            return;
        }
        {
            bool string = desc_type(d) == TY_STRING;
            ret_list(d);
            uint32_t c = pop_stack(red.S_e);
            compile_list(arg_level, string || in_string, con_arity(c));
        }
        return;
    default:
        post_mortem(bad_value(arg_level));
    }
    pm_gen(d);
    ref_release(d);
}

// The form on top of E, standing for the whole argument (arg_level) or for one element.
void compile_form(bool arg_level, bool in_string)
{
    uint32_t w = pop_stack(red.S_e);
    uint32_t a = arg_level ? 0x10 : 0;
    if (is_name(w)) {
        pm_gen(LOAD | a);
        pc.loads.push_back(variable_name(w));
        return;
    }
    if (rw_desc(w)) {
        compile_value(w, arg_level, in_string);
        return;
    }
    if (!rw_constructor(w)) {
        if (is_skip(w, PM_SKIP_ONE)) {
            pm_gen(INCR);
        } else if (rw_bool(w)) {
            pm_gen(BOOL_TEST | a);
            pm_gen(w);
        } else {
            pm_gen(arg_level ? A_ATOM_TEST : ATOM_TEST);
            pm_gen(w);
        }
        return;
    }
    uint32_t code = con_code(w);
    uint32_t n = con_arity(w);
    if (con_family(w) == LIST || code == STRING) {
        if (n == 0)
            pm_gen((code == STRING ? NILSTRING_TEST : NIL_TEST) | a);
        else
            compile_list(arg_level, code == STRING || in_string, n);
        return;
    }
    if (code == LISTLEN_CODE && n == 2) {
        pm_gen(LOAD_ARITY | a);
        pc.loads.push_back(pop_variable(bad_form(arg_level)));
        pm_gen(LOAD | a);
        pc.loads.push_back(pop_variable(bad_form(arg_level)));
        return;
    }
    if (code == AS_CODE && n == 2) {
        if (uint32_t t = type_of_name(read_stack(red.S_e))) {
            pop_stack(red.S_e);
            pm_gen(TY_TEST | a);
            pm_gen(t);
            pm_gen(LOAD | a);
        } else {
            compile_form(arg_level, in_string);
            pm_gen(arg_level ? A_LOAD : AS_LOAD);
        }
        pc.loads.push_back(pop_variable(bad_form(arg_level)));
        return;
    }
    post_mortem(bad_form(arg_level));
}

} // namespace

void pm_patvar() { trav_e_a(); }

uint32_t pm_ptfu(uint32_t match, int npatterns)
{
    pc.count = PV_PROGRAM;
    pc.loads.clear();
    pc.slices.clear();
    pm_patvar();
    uint32_t pattern = st_expr();
    if (pattern == 0)
        post_mortem("pm_ptfu: Pattern kann nicht augelagert werden");
    try {
        p_load_expr(expr_vec(pattern));
        pm_Apatter();
        pm_gen(EOT);
    } catch (const RedFatal &) {
        ref_release(pattern);
        throw;
    }
    uint32_t m = pc.count - PV_PROGRAM;
    uint32_t nv = static_cast<uint32_t>(pc.loads.size() + pc.slices.size());
    uint32_t size = PV_PROGRAM + m + 1 + nv;
    if (!newheap(size, &match_code(match))) {
        ref_release(pattern);
        post_mortem("pm_ptfu: Heap out of space");
    }
    uint32_t *v = heap_at(match_code(match));
    for (uint32_t i = PV_PROGRAM; i < pc.count; ++i)
        v[i] = pc.buffer[i];
    uint32_t k = PV_PROGRAM + m;
    v[0] = size;
    v[PV_PATTERNS] = static_cast<uint32_t>(npatterns);
    v[PV_VARS] = k;
    v[PV_EXPR] = pattern;
    v[PV_LENGTH] = m;
    v[k] = nv;
    uint32_t j = k + 1;
    for (size_t s = pc.slices.size(); s-- > 0;)
        v[j++] = pc.slices[s];
    for (size_t l = pc.loads.size(); l-- > 0;)
        v[j++] = pc.loads[l];
    return match_code(match);
}

const char *pm_translate(uint32_t word)
{
    struct Name {
        uint32_t word;
        const char *name;
    };
    static constexpr Name names[] = {
        {0x01000001, "JMP"}, {JMP2, "JMP2"}, {0x02000001, "SETBASE"}, {0x02000011, "A_SETBASE"},
        {INCR, "INCR"}, {0x04000001, "DECR"}, {TESTN, "TESTN"}, {A_TESTN, "A_TESTN"},
        {TESTV, "TESTV"}, {A_TESTV, "A_TESTV"}, {LOAD, "LOAD"}, {A_LOAD, "A_LOAD"},
        {0x08000001, "SUBR"}, {RETURN, "RETURN"}, {EOT, "EOT"}, {STR_TEST, "STR_TEST"},
        {A_STR_TEST, "A_STR_TEST"}, {DIG_TEST, "DIG_TEST"}, {A_DIG_TEST, "A_DIG_TEST"},
        {SCAL_TEST, "SCAL_TEST"}, {A_SCAL_TEST, "A_SCAL_TEST"}, {MATRIX_TEST, "MATRIX_TEST"},
        {A_MATRIX_TEST, "A_MATRIX_TEST"}, {BOOL_TEST, "BOOL_TEST"}, {A_BOOL_TEST, "A_BOOL_TEST"},
        {TY_TEST, "TY_TEST"}, {A_TY_TEST, "A_TY_TEST"}, {NIL_TEST, "NIL_TEST"},
        {A_NIL_TEST, "A_NIL_TEST"}, {0x11080001, "NILM_TEST"}, {0x11080011, "A_NILM_TEST"},
        {VECTOR_TEST, "VECTOR_TEST"}, {A_VECTOR_TEST, "A_VECTOR_TEST"},
        {TVECTOR_TEST, "TVECTOR_TEST"}, {A_TVECTOR_TEST, "A_TVECTOR_TEST"},
        {0x11120001, "NILV_TEST"}, {0x11120011, "A_NILV_TEST"}, {0x11130011, "A_NILTV_TEST"},
        {NILSTRING_TEST, "NILSTRING_TEST"}, {A_NILSTRING_TEST, "A_NILSTRING_TEST"},
        {IN_TEST, "IN_TEST"}, {IN_TEST1, "IN_TEST1"}, {A_LI_CHECK, "A_LI_CHECK"},
        {LI_CHECK, "LI_CHECK"}, {A_STR_CHECK, "A_STR_CHECK"}, {STR_CHECK, "STR_CHECK"},
        {LOAD_ARITY, "LOAD_ARITY"}, {A_LOAD_ARITY, "A_LOAD_ARITY"}, {SKIPSKIP, "SKIPSKIP"},
        {IN_SKIPSKIP, "IN_SKIPSKIP"}, {LA_SKIPSKIP, "LA_SKIPSKIP"},
        {LA_IN_SKIPSKIP, "LA_IN_SKIPSKIP"}, {L_LOAD_B, "L_LOAD_B"}, {L_LOAD_A, "L_LOAD_A"},
        {AS_LOAD, "AS_LOAD"}, {PM_DOLL, "PM_DOLL"}, {IN_PM_DOLL, "IN_PM_DOLL"},
        {PM_CUTT, "PM_CUTT"}, {END_DOLL, "END_DOLL"}, {GEN_BLOCK, "GEN_BLOCK"},
        {ATOM_TEST, "ATOM_TEST"}, {A_ATOM_TEST, "A_ATOM_TEST"}, {DEL_BLOCKS, "DEL_BLOCKS"},
    };
    for (const Name &n : names)
        if (n.word == word)
            return n.name;
    static char hex[16];
    std::snprintf(hex, sizeof hex, "%-8.8x ", word);
    return hex;
}
