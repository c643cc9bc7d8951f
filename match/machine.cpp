// The pattern-matching machine: runs a compiled pattern against one argument and answers match,
// no match or undecided. Lists are entered element by element; skips are tried shortest first and
// revised by backtracking to the newest frame. A definite mismatch anywhere wins over undecided.
// The machine holds heap blocks only as descriptors and indices: the one allocation it makes
// (a list length as a digit number) may compact the heap and move every block.
#include <vector>
#include "digits/digits.h"
#include "match/match.h"
#include "match/pmint.h"
#include "prims/prims.h"
#include "reduce/fatal.h"
#include "reduce/engine.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

namespace {

constexpr int MAX_LEVELS = 49;   // nested lists entered at one time
constexpr int MAX_FRAMES = 11;   // backtracking frames above the dummy frame
constexpr int MAX_SLICES = 32;   // slice records

// A list the machine entered, kept as a node of a tree so that a frame can return to the
// nesting it recorded even after sibling lists were entered since.
struct Level {
    uint32_t offset;  // position in the enclosing list
    uint32_t list;    // the enclosing list (descriptor)
    int parent;       // the level below, -1 at the top
    int depth;
};

// Backtracking frame: where the newest skip of a list may be revised.
struct Frame {
    uint32_t list;    // the list the skip is in
    uint32_t pos;     // where the skip ended
    uint32_t pc;      // the instruction to resume (0: no alternative recorded yet)
    uint32_t nlv;     // bindings at that point
    uint32_t len;     // the list's length
    uint32_t slices;  // slice records at that point
    int level;        // the nesting at that point
};

struct Slice {
    uint32_t list;
    uint32_t first;
    uint32_t last;    // inclusive; below first for an empty slice
};

// The machine's state, one match at a time.
struct Machine {
    uint32_t vec;                 // the compiled pattern vector
    uint32_t pc;                  // index of the program word being executed
    uint32_t arg;                 // the argument
    uint32_t list;                // the list being matched (descriptor), 0 before the first
    uint32_t offset;              // position of the current element in it
    bool fail;                    // the match failed
    bool undecided;               // an undecidable part was met
    uint32_t nlv;                 // bindings pushed on I
    std::vector<Level> levels;    // every list entered so far
    int level;                    // the current nesting, -1 at the top
    Frame bt[MAX_FRAMES + 1];     // frame 0 is a dummy
    int num_bt;                   // index of the top frame
    Slice sl[MAX_SLICES];
    uint32_t num_sl;              // slice records in use
};
Machine pm;

// The operand counts of the instruction words met, so that the shape table is searched once
// per instruction word, not once per instruction executed. Slot word 0 is empty.
struct OperandMemo {
    static constexpr uint32_t SLOTS = 128;
    static constexpr uint32_t SPREAD = 1974149;  // a multiplier that gives most words a slot of their own
    uint32_t word[SLOTS] = {};
    uint8_t operands[SLOTS] = {};
};
OperandMemo operand_memo;

uint32_t operand_count(uint32_t instr)
{
    uint32_t k = (instr * OperandMemo::SPREAD) >> 25;  // 7 bits: a slot
    if (operand_memo.word[k] != instr) {
        operand_memo.word[k] = instr;
        operand_memo.operands[k] = pm_instr(instr).operands;
    }
    return operand_memo.operands[k];
}

uint32_t word(uint32_t k) { return heap_at(pm.vec)[k]; }
uint32_t operand(uint32_t k = 1) { return word(pm.pc + k); }

uint32_t element_at(uint32_t list, uint32_t k)
{
    if (list == 0 || k >= list_dim(list))
        return 0;
    return heap_at(list_data(list))[k];
}
uint32_t current() { return element_at(pm.list, pm.offset); }

bool is_list(uint32_t w) { return rw_desc(w) && desc_class(w) == C_LIST; }
bool is_type(uint32_t w, int cls, int type) { return rw_desc(w) && desc_class(w) == cls && desc_type(w) == type; }

// An object not evaluated far enough: an unbound variable or a stored application.
bool undecided(uint32_t w)
{
    if (is_type(w, C_VARIABLE, TY_VAR))
        return true;
    if (!is_type(w, C_EXPRESSION, TY_EXPR) || expr_vec(w) == 0 || heap_at(expr_vec(w))[0] == 0)
        return false;
    uint32_t first = heap_at(expr_vec(w))[1];
    return rw_constructor(first) && con_code(first) == AP;
}

void fail() { pm.fail = true; }
void set_undecided() { pm.undecided = true; }

Frame &top_frame() { return pm.bt[pm.num_bt]; }
void drop_frame()
{
    if (pm.num_bt > 0)
        --pm.num_bt;
}
void push_frame(const Frame &f)
{
    if (pm.num_bt >= MAX_FRAMES)
        post_mortem("pm_am: backtracking stack too small for the pattern");
    pm.bt[++pm.num_bt] = f;
}

void bind(uint32_t w)
{
    ref_inc_word(w);
    push_stack(red.S_i, w);
    ++pm.nlv;
}

// Pops n bindings from I, releasing them.
void unbind(uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        ref_release_word(pop_stack(red.S_i));
}

// Enters the list w at the current position.
void enter(uint32_t w)
{
    int depth = pm.level < 0 ? 1 : pm.levels[static_cast<size_t>(pm.level)].depth + 1;
    if (depth > MAX_LEVELS)
        post_mortem("pm_am: Systemstack zu klein \n");
    pm.levels.push_back({pm.offset, pm.list, pm.level, depth});
    pm.level = static_cast<int>(pm.levels.size()) - 1;
    pm.list = w;
    pm.offset = 0;
}

void leave()
{
    if (pm.level < 0)
        post_mortem("pm_am: falscher Eintrag im Instructionarray");
    const Level &l = pm.levels[static_cast<size_t>(pm.level)];
    pm.list = l.list;
    pm.offset = l.offset + 1;
    pm.level = l.parent;
}

bool pm_digit_eq(uint32_t x, uint32_t d)
{
    if (x == d)
        return true;
    if (dig_n(x) != dig_n(d) || dig_exp(x) != dig_exp(d) || dig_sign(x) != dig_sign(d))
        return false;
    for (uint32_t i = 0; i < dig_n(x); ++i)
        if (heap_at(dig_data(x))[i] != heap_at(dig_data(d))[i])
            return false;
    return true;
}

bool pm_scal_eq(uint32_t x, uint32_t d)
{
    if (desc_class(d) != C_SCALAR)
        return false;
    if (desc_type(x) == TY_INTEGER && desc_type(d) == TY_INTEGER)
        return scal_int(x) == scal_int(d);
    auto single = [](uint32_t p) { return desc_type(p) == TY_INTEGER ? static_cast<float>(scal_int(p)) : scal_real(p); };
    return single(x) == single(d);
}

// Elements of matrices, vectors and tvectors of the element types ty_x and ty_d.
bool mvt_element_eq(uint32_t x, int tx, uint32_t dx, uint32_t k)
{
    uint32_t a = heap_at(mvt_data(x))[k];
    uint32_t b = heap_at(mvt_data(dx))[k];
    int td = desc_type(dx);
    bool xi = tx == TY_INTEGER, di = td == TY_INTEGER;
    if ((xi || tx == TY_REAL) && (di || td == TY_REAL)) {
        if (xi && di)
            return a == b;
        double va = xi ? static_cast<int32_t>(a) : heap_doubles(mvt_data(x))[k];
        double vb = di ? static_cast<int32_t>(b) : heap_doubles(mvt_data(dx))[k];
        return va == vb;
    }
    if (tx != td)
        return false;
    switch (tx) {
    case TY_BOOL:
        return (a == 0) == (b == 0);
    case TY_STRING:
        return str_eq(a, b) == 1;
    case TY_DIGIT:
        return pm_digit_eq(a, b);
    default:
        return false;
    }
}

bool pm_red_f_eq(uint32_t x, uint32_t d)
{
    if (!rw_desc(x) || desc_class(x) != desc_class(d) || desc_at(x).w1 != desc_at(d).w1)
        return false;
    int tx = desc_type(x);
    if (tx == TY_NIL || desc_type(d) == TY_NIL)
        return tx == desc_type(d);
    uint32_t n = mvt_rows(x) * mvt_cols(x);
    for (uint32_t k = 0; k < n; ++k)
        if (!mvt_element_eq(x, tx, d, k))
            return false;
    return true;
}

bool atom_eq(uint32_t a, uint32_t b) { return (a & ~0xFF00u) == (b & ~0xFF00u); }

// w is a member of the character set S (a leading backslash negates the set).
bool pm_element(uint32_t w, uint32_t set)
{
    uint32_t n = list_dim(set);
    uint32_t first = 0;
    bool negated = n > 0 && rw_char(element_at(set, 0)) && rw_char_code(element_at(set, 0)) == 92;
    if (negated)
        first = 1;
    bool found = false;
    for (uint32_t k = first; k < n && !found; ++k) {
        uint32_t e = element_at(set, k);
        if (rw_desc(e) || rw_desc(w))
            found = rw_desc(e) && rw_desc(w) && is_list(e) && is_list(w) && str_eq(w, e) == 1;
        else
            found = atom_eq(w, e);
    }
    return found != negated;
}

// Pushes the length of list on I as a number; 0 when that fails.
int pmdimli(uint32_t list)
{
    uint32_t n = list_dim(list);
    uint32_t d;
    if (red.kept.formated) {
        d = new_desc_with(make_header(1, C_SCALAR, TY_INTEGER));
        if (d != 0)
            set_scal_int(d, static_cast<int32_t>(n));
    } else {
        d = conv_int_digit(n);
    }
    if (d == 0)
        return 0;
    push_stack(red.S_i, d);
    return 1;
}

// x is a descriptor evaluated far enough to be compared; otherwise the match fails (a
// constant) or is undecided.
bool comparable(uint32_t x)
{
    if (!rw_desc(x))
        fail();
    else if (undecided(x))
        set_undecided();
    else
        return true;
    return false;
}

// A value test (string, digit, scalar, matrix, vector, tvector) of x against the constant d.
void value_test(uint32_t instr, uint32_t x, uint32_t d)
{
    if (!comparable(x))
        return;
    bool equal;
    switch (instr & ~0x10u) {
    case STR_TEST:
        equal = is_type(x, C_LIST, TY_STRING) && str_eq(x, d) == 1;
        break;
    case DIG_TEST:
        equal = desc_class(x) == C_DIGIT && pm_digit_eq(x, d);
        break;
    case SCAL_TEST:
        equal = desc_class(x) == C_SCALAR && pm_scal_eq(x, d);
        break;
    default:
        equal = pm_red_f_eq(x, d);
        break;
    }
    if (!equal)
        fail();
}

void atom_test(uint32_t x, uint32_t w)
{
    if (!rw_desc(x) && atom_eq(x, w))
        return;
    if (undecided(x))
        set_undecided();
    else
        fail();
}

void type_test(uint32_t x, uint32_t t)
{
    if (!rw_desc(x)) {
        if (!(rw_bool(x) && t == TY_BOOL))
            fail();
        return;
    }
    int type = desc_type(x);
    if ((t == TY_DIGIT && (type == TY_INTEGER || type == TY_REAL)) || type == static_cast<int>(t))
        return;
    if (undecided(x))
        set_undecided();
    else
        fail();
}

void nil_test(uint32_t x, bool string)
{
    if (comparable(x) && !(is_type(x, C_LIST, string ? TY_STRING : TY_NIL) && list_dim(x) == 0))
        fail();
}

// TESTN / TESTV and their A_ forms on x; answers the words the program counter moves.
uint32_t list_test(uint32_t instr, uint32_t x)
{
    bool variable = (instr & ~0x10u) == TESTV;
    uint32_t n = operand(1), distance = operand(2);
    if (is_list(x)) {
        uint32_t len = list_dim(x);
        if (variable ? len < n : len != n) {
            fail();
            return 3;
        }
        if ((instr & 0x10u) == 0) {
            enter(x);
        } else {
            pm.list = x;
            pm.offset = 0;
        }
        if (variable)
            push_frame({x, 0, 0, pm.nlv, len, pm.num_sl, pm.level});
        return 3;
    }
    if (rw_desc(x) && undecided(x)) {
        set_undecided();
        if ((instr & 0x10u) == 0)
            ++pm.offset;
        return distance;
    }
    fail();
    return 3;
}

// SKIPSKIP, PM_DOLL and their restricted forms: the skip is empty for now.
void skip(uint32_t r, bool restricted)
{
    if (pm.num_bt < 1) {
        fail();
        return;
    }
    Frame &f = top_frame();
    if (static_cast<int64_t>(pm.offset) > static_cast<int64_t>(f.len) - r) {
        drop_frame();
        fail();
        return;
    }
    f.pos = pm.offset;
    f.pc = restricted ? pm.pc - 2 : pm.pc;
    f.nlv = pm.nlv;
    f.slices = pm.num_sl;
    if (!restricted)
        f.level = pm.level;
    pm.fail = false;
}

// LA_SKIPSKIP and LA_IN_SKIPSKIP: the last skip of a list takes all but the r last elements.
void last_skip(uint32_t r, uint32_t set)
{
    if (pm.num_bt < 1) {
        fail();
        return;
    }
    Frame f = top_frame();
    drop_frame();
    if (static_cast<int64_t>(pm.offset) > static_cast<int64_t>(f.len) - r) {
        fail();
        return;
    }
    uint32_t end = f.len - r;
    if (set != 0)
        for (uint32_t k = pm.offset; k < end; ++k)
            if (!pm_element(element_at(pm.list, k), set)) {
                fail();
                break;
            }
    pm.offset = end;
}

void load(uint32_t x)
{
    if (!rw_desc(x) && rw_single_char(x)) {
        fail();
        return;
    }
    bind(x);
}

// Executes instr, the instruction at pm.pc.
void step(uint32_t instr)
{
    uint32_t length = 1u + operand_count(instr);  // the jumps set their own
    switch (instr) {
    case INCR:
        ++pm.offset;
        break;
    case JMP2:
        length = 3;
        break;
    case LOAD:
        load(current());
        ++pm.offset;
        break;
    case A_LOAD:
        bind(pm.arg);
        break;
    case AS_LOAD:
        load(pm.offset > 0 ? element_at(pm.list, pm.offset - 1) : 0);
        break;
    case LOAD_ARITY:
    case A_LOAD_ARITY: {
        uint32_t x = instr == A_LOAD_ARITY ? pm.arg : current();
        if (is_list(x)) {
            if (pmdimli(x) == 0)
                post_mortem("pm_am kein Platz um Deskriptor auszulagern");
            ++pm.nlv;
        } else if (undecided(x)) {
            set_undecided();
        } else {
            fail();
        }
        break;
    }
    case STR_TEST:
    case DIG_TEST:
    case SCAL_TEST:
    case MATRIX_TEST:
    case VECTOR_TEST:
    case TVECTOR_TEST:
        value_test(instr, current(), operand());
        ++pm.offset;
        break;
    case A_STR_TEST:
    case A_DIG_TEST:
    case A_SCAL_TEST:
    case A_MATRIX_TEST:
    case A_VECTOR_TEST:
    case A_TVECTOR_TEST:
        value_test(instr, pm.arg, operand());
        break;
    case ATOM_TEST:
    case BOOL_TEST:
        atom_test(current(), operand());
        ++pm.offset;
        break;
    case A_ATOM_TEST:
    case A_BOOL_TEST:
        atom_test(pm.arg, operand());
        break;
    case TY_TEST:
    case A_TY_TEST:
        type_test(instr == A_TY_TEST ? pm.arg : current(), operand());
        break;
    case NIL_TEST:
    case NILSTRING_TEST:
        nil_test(current(), instr == NILSTRING_TEST);
        ++pm.offset;
        break;
    case A_NIL_TEST:
    case A_NILSTRING_TEST:
        nil_test(pm.arg, instr == A_NILSTRING_TEST);
        break;
    case LI_CHECK:
    case A_LI_CHECK:
        if (is_type(instr == A_LI_CHECK ? pm.arg : current(), C_LIST, TY_STRING))
            fail();
        break;
    case STR_CHECK:
    case A_STR_CHECK:
        if (is_type(instr == A_STR_CHECK ? pm.arg : current(), C_LIST, TY_NIL))
            fail();
        break;
    case TESTN:
    case TESTV:
        length = list_test(instr, current());
        break;
    case A_TESTN:
    case A_TESTV:
        length = list_test(instr, pm.arg);
        break;
    case SKIPSKIP:
    case PM_DOLL:
        skip(operand(), false);
        break;
    case IN_SKIPSKIP:
    case IN_PM_DOLL:
        skip(operand(), true);
        break;
    case LA_SKIPSKIP:
        last_skip(operand(), 0);
        break;
    case LA_IN_SKIPSKIP:
        last_skip(operand(), word(pm.pc - 1));
        break;
    case IN_TEST:
        if (pm.offset > 0 && pm_element(element_at(pm.list, pm.offset - 1), operand())) {
            pm.fail = false;
        } else {
            drop_frame();
            fail();
        }
        break;
    case IN_TEST1: {
        uint32_t x = current();
        if (x != 0 && pm_element(x, operand()))
            ++pm.offset;
        else
            fail();
        break;
    }
    case GEN_BLOCK: {
        Frame f = top_frame();
        f.level = pm.level;
        push_frame(f);
        break;
    }
    case PM_CUTT:
        drop_frame();
        break;
    case END_DOLL:
        if (top_frame().len != pm.offset)
            fail();
        drop_frame();
        break;
    case DEL_BLOCKS:
        for (uint32_t k = operand(); k > 0; --k)
            drop_frame();
        break;
    case L_LOAD_A:
        if (pm.num_sl >= MAX_SLICES)
            post_mortem("pm_am: slice stack too small for the pattern");
        pm.sl[pm.num_sl++] = {pm.list, pm.offset, pm.offset};
        break;
    case L_LOAD_B:
        if (pm.num_sl > 0)
            pm.sl[pm.num_sl - 1].last = pm.offset - 1;
        break;
    case RETURN:
        leave();
        break;
    default:
        post_mortem("pm_am: falscher Eintrag im Instructionarray");
    }
    pm.pc += length;
}

// Resumes at the newest frame.
void pm_backt()
{
    const Frame &f = top_frame();
    pm.list = f.list;
    pm.offset = f.pos + 1;
    pm.pc = f.pc;
    unbind(pm.nlv - f.nlv);
    pm.nlv = f.nlv;
    pm.num_sl = f.slices;
    pm.level = f.level;
    pm.fail = false;
}

// The slice of list from first to last (inclusive), sharing the list's elements.
uint32_t slice_value(const Slice &s)
{
    uint32_t list = s.list;
    if (s.last + 1 <= s.first) {  // last wraps below 0 for a slice ending before the list
        uint32_t empty = desc_type(list) == TY_STRING ? red.heap.nilstring : red.heap.nil;
        ref_inc(empty);
        return empty;
    }
    uint32_t offset = s.first;
    uint32_t root = list;
    if (list_parent(list) != 0) {
        offset += list_offset(list);
        root = list_parent(list);
    }
    uint32_t d = new_desc_with(make_header(1, C_LIST, desc_type(list)));
    if (d == 0)
        post_mortem("pm_am: kein Deskriptor fuer slice available.");
    desc_at(d).w1 = pack16(offset, s.last - s.first + 1);
    ref_inc(root);
    list_parent(d) = root;
    list_data(d) = list_data(root) + 4 * offset;
    ++red.heap.idcnt;
    return d;
}

// Ends the match: on success the slices follow the other bindings; otherwise the bindings and
// the bottom marker go.
int finish()
{
    if (pm.fail || pm.undecided) {
        unbind(pm.nlv);
        pop_stack(red.S_i);
        return pm.fail ? PM_NOMATCH : PM_UNDECIDED;
    }
    push_stack(red.S_m, RETURN_MARK);
    for (uint32_t k = 0; k < pm.num_sl; ++k) {
        uint32_t v = slice_value(pm.sl[k]);
        push_stack(red.S_i, v);
    }
    return PM_MATCH;
}

} // namespace

int pm_am(uint32_t vector, uint32_t arg)
{
    pm.vec = vector;
    pm.pc = PV_PROGRAM;
    pm.arg = arg;
    pm.list = 0;
    pm.offset = 0;
    pm.fail = false;
    pm.undecided = false;
    pm.nlv = 0;
    pm.levels.clear();
    pm.level = -1;
    pm.num_bt = 0;
    pm.bt[0] = {};
    pm.num_sl = 0;
    if (!stack_room(red.S_i, 0))
        post_mortem(INCARNATION_OVERFLOW);
    push_stack(red.S_i, BOTTOM);
    uint32_t instr;
    for (uint32_t executed = 1; (instr = word(pm.pc)) != EOT; ++executed) {
        // Backtracking over several restricted skips can take long on a long string: the
        // interrupt key ends it.
        if (executed % 4096 == 0)
            red_poll("pm_am: Interrupt received");
        step(instr);
        if (pm.fail) {
            while (pm.num_bt > 0 && top_frame().pc == 0)
                drop_frame();
            if (pm.num_bt < 1)
                break;
            pm_backt();
        }
    }
    return finish();
}
