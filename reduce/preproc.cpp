// The main pass of preprocessing (ea_create): after the constant pass it rewrites the expression
// from E to A so that the engine never looks a name up. Bound names become number variables
// (indices into the argument frame), names bound in an enclosing function tilde variables
// (indices into the frame of free-variable values, filled by a SNAP), unbound names VAR
// descriptors; abstractions, recursive definitions and conditionals become descriptors.
#include <algorithm>
#include <vector>
#include "reduce/callouts.h"
#include "reduce/engine.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/stacks.h"
#include "reduce/words.h"

namespace {

// VAR list, newest node last. A binding has a NAME as key; a block node has key BOTTOM and
// value 1 when its names are reached from inside only through free-variable values; the
// function names of a recursive definition open with an LREC node (key the LREC descriptor),
// and their block node turns into key 0 once the bodies are done, so that the goal sees the
// names as part of the enclosing block.
struct VarNode {
    uint32_t key;    // NAME descriptor, BOTTOM, LREC descriptor or 0
    uint32_t value;  // replacement word of a binding, or the block's flag
};

// FV list: free variables of the function being built, one block per open function.
struct FvNode {
    uint32_t name;   // NAME descriptor, or BOTTOM for a block node
    uint32_t tilde;  // the tilde variable that replaces the occurrence
    int32_t bars;    // protection bars relative to the function's enclosing scope
};

// A free variable of a recursive group: the name and its bars relative to the group's scope.
struct GroupFree {
    int32_t bars;
    uint32_t name;
};

// ARG list: the free variables of every recursive group whose names are bound.
struct ArgEntry {
    uint32_t desc;                  // the LREC descriptor
    std::vector<GroupFree> free;    // its free variables, in tilde-index order
};

enum class ScopeKind { Main, Sub, LrecBodies, Case };

// The construct whose body the pass is in.
struct Scope {
    ScopeKind kind;
    uint32_t desc;                 // SUB or LREC descriptor
    bool inner;                    // close over the free variables when done
    bool own_fv;                   // the scope has an FV block of its own
    std::vector<uint32_t> inds = {};  // LREC_IND descriptors of a recursive group; clauses of a case
    uint32_t clauses_left = 0;     // clauses of a case still to come
    uint32_t clause = 0;           // the MATCH being built
    uint32_t case_name = 0;        // the name of a recursive case
    uint32_t merged_sub = 0;       // the abstraction a case was merged with (its names), or 0
    std::vector<uint32_t> leading = {};  // that abstraction's parameters: leading patterns of every clause
    uint32_t patterns = 0;         // patterns of a clause before the merge
};

std::vector<VarNode> var_list;
std::vector<FvNode> fv_list;
std::vector<ArgEntry> arg_list;
std::vector<Scope> scopes;

// On M: guard and body of a clause still to do. A SUBMARK with an edit field of its own, since
// the unit takes no SUBMARK from outside while other codes, 0x0D among them, may come in.
constexpr uint32_t CLAUSE_EDIT = 0xFF;

// The messages of a word the passes over E cannot place.
constexpr const char *EA_CREATE_NO_MATCH = "ea_create: No match successful on main_e";
constexpr const char *LRECFUNC_NO_MATCH = "lrecfunc: No match successful on main_e";
constexpr const char *SUBFUNC_NO_SPACE = "subfunc: Heap out of space";
constexpr const char *CASEFUNC_NO_SPACE = "casefunc:Heap out of space";

bool is_binding(const VarNode &n) { return is_name(n.key); }
bool is_block(const VarNode &n) { return n.key == BOTTOM; }

// Bindings of name from the newest node down to the first node for which stop holds.
template <typename Stop> int count_bindings(uint32_t name, Stop stop)
{
    int count = 0;
    for (auto it = var_list.rbegin(); it != var_list.rend(); ++it) {
        if (stop(*it))
            break;
        if (is_binding(*it) && same_name(it->key, name))
            ++count;
    }
    return count;
}

int bindings_in_block(uint32_t name) { return count_bindings(name, is_block); }
int bindings_total(uint32_t name) { return count_bindings(name, [](const VarNode &) { return false; }); }
int bindings_to_inner_block(uint32_t name)
{
    return count_bindings(name, [](const VarNode &n) { return is_block(n) && n.value == 1; });
}
// Bindings of name above the function-name block of the recursive group lrec.
int bindings_to_group(uint32_t name, uint32_t lrec)
{
    return count_bindings(name, [lrec](const VarNode &n) { return n.key == lrec; });
}

// The k-th binding of name (k = 1 is the newest).
const VarNode *nth_binding(uint32_t name, int k)
{
    for (auto it = var_list.rbegin(); it != var_list.rend(); ++it)
        if (is_binding(*it) && same_name(it->key, name) && --k == 0)
            return &*it;
    return nullptr;
}

void open_var_block(uint32_t flag) { var_list.push_back({BOTTOM, flag}); }
// Drops the newest block: its bindings and the block node (key BOTTOM or 0).
void free_bound_var()
{
    while (!var_list.empty()) {
        VarNode n = var_list.back();
        var_list.pop_back();
        if (n.key == BOTTOM || n.key == 0)
            return;
    }
}

void open_fv_block() { fv_list.push_back({BOTTOM, 0, 0}); }
size_t fv_block_start()
{
    size_t i = fv_list.size();
    while (i > 0 && fv_list[i - 1].name != BOTTOM)
        --i;
    return i;
}
void free_fv_end() { fv_list.resize(fv_block_start() == 0 ? 0 : fv_block_start() - 1); }
// The tilde variable of (name, bars) in the newest FV block, added when new.
uint32_t element_FV(uint32_t name, int32_t bars)
{
    size_t start = fv_block_start();
    for (size_t i = start; i < fv_list.size(); ++i)
        if (fv_list[i].bars == bars && same_name(fv_list[i].name, name))
            return fv_list[i].tilde;
    uint32_t tilde = rw_make_tildevar(static_cast<uint32_t>(fv_list.size() - start));
    fv_list.push_back({name, tilde, bars});
    return tilde;
}

// Pushes name with bars protection bars on E, so that the pass takes it as an occurrence.
void push_occurrence(uint32_t name, int32_t bars)
{
    ref_inc(name);
    push_stack(red.S_e, name);
    for (int32_t i = 0; i < bars; ++i)
        push_stack(red.S_e, PROTECT_ONE);
}

// Wraps the expression on top of E into SNAP(free..., expression) over the given names.
void snap_on_e(const std::vector<GroupFree> &free)
{
    for (const GroupFree &f : free)
        push_occurrence(f.name, f.bars);
    push_stack(red.S_e, con_make(SNAP, static_cast<uint32_t>(free.size()) + 1));
}

ArgEntry *find_arg(uint32_t lrec)
{
    for (auto it = arg_list.rbegin(); it != arg_list.rend(); ++it)
        if (it->desc == lrec)
            return &*it;
    return nullptr;
}

void test_var();

// A reference to a function of a recursive group with free variables: SNAP over the group's
// free variables, as seen from here, and the LREC_IND.
void snap_args(uint32_t function)
{
    uint32_t group = desc_type(function) == TY_LREC_IND ? lind_lrec(function) : function;
    ArgEntry *arg = find_arg(group);
    if (arg == nullptr || arg->free.empty()) {
        ref_inc(function);
        push_stack(red.S_a, function);
        return;
    }
    std::vector<GroupFree> free = arg->free;
    for (size_t i = free.size(); i-- > 0;) {
        push_occurrence(free[i].name, free[i].bars + bindings_to_group(free[i].name, group));
        test_var();
    }
    ref_inc(function);
    push_stack(red.S_a, function);
    push_stack(red.S_a, con_make(SNAP, static_cast<uint32_t>(free.size()) + 1));
}

// The recursive case whose clauses are being built, or 0.
uint32_t case_being_built();

// One variable occurrence (bars and name on E) becomes its replacement on A.
void test_var()
{
    int32_t bars = 0;
    while (rw_constructor(read_stack(red.S_e)) && con_code(read_stack(red.S_e)) == PROTECT) {
        pop_stack(red.S_e);
        ++bars;
    }
    uint32_t name = pop_stack(red.S_e);
    if (!is_name(name))
        post_mortem(EA_CREATE_NO_MATCH);
    int c0 = bindings_in_block(name);
    int call = bindings_total(name);
    if (bars < c0) {
        uint32_t value = nth_binding(name, bars + 1)->value;
        ref_inc_word(value);
        push_stack(red.S_a, value);
        ref_release(name);
        return;
    }
    if (bars >= call) {
        red.req.test_pre = 1;
        nst_var(name, bars - call);
        ref_release(name);
        return;
    }
    uint32_t value = nth_binding(name, bars + 1)->value;
    bool recursive_case = rw_desc(value) && desc_type(value) == TY_SWITCH && value != case_being_built();
    if (rw_desc(value) && (desc_type(value) == TY_LREC_IND || recursive_case)) {
        snap_args(value);
    } else if (rw_numvar(value)) {
        push_stack(red.S_a, element_FV(name, bars - bindings_to_inner_block(name)));
    } else {
        ref_inc_word(value);
        push_stack(red.S_a, value);
    }
    ref_release(name);
}

// ---------------------------------------------------------------------------------------------
// Free variables of a recursive group: a walk over its words on E that leaves E unchanged.
// ---------------------------------------------------------------------------------------------

struct GroupScan {
    std::vector<uint32_t> bound;   // names bound inside the group, BOTTOM between blocks
    std::vector<GroupFree> free;   // the result
};

int bound_in_group(const GroupScan &scan, uint32_t name)
{
    int count = 0;
    for (uint32_t n : scan.bound)
        if (n != BOTTOM && same_name(n, name))
            ++count;
    return count;
}

void add_group_free(GroupScan &scan, uint32_t name, int32_t bars)
{
    for (const GroupFree &f : scan.free)
        if (f.bars == bars && same_name(f.name, name))
            return;
    scan.free.push_back({bars, name});
}

// An occurrence with bars bars inside the group.
void test_fv(GroupScan &scan, uint32_t name, int32_t bars)
{
    int inside = bound_in_group(scan, name);
    if (bars < inside)
        return;
    int32_t outside = bars - inside;
    const VarNode *binding = nth_binding(name, outside + 1);
    if (binding == nullptr)
        return;
    if (rw_numvar(binding->value)) {
        add_group_free(scan, name, outside);
    } else if (rw_desc(binding->value) &&
               (desc_type(binding->value) == TY_LREC_IND || desc_type(binding->value) == TY_SWITCH)) {
        uint32_t other = desc_type(binding->value) == TY_LREC_IND ? lind_lrec(binding->value) : binding->value;
        if (ArgEntry *arg = find_arg(other))
            for (const GroupFree &f : arg->free)
                add_group_free(scan, f.name, f.bars + bindings_to_group(f.name, other));
    }
}

// The word at slot p of E; the walks below stop at the bottom of E, whatever arities an
// expression from outside claims.
uint32_t word_at(const uint32_t *p)
{
    if (p <= red.S_e.base)
        post_mortem(EA_CREATE_NO_MATCH);
    return *p;
}

// The slot after the expression that starts at slot p of E.
const uint32_t *skip_expression(const uint32_t *p)
{
    uint32_t pending = 1;
    while (pending > 0) {
        uint32_t w = word_at(p--);
        --pending;
        if (rw_constructor(w))
            pending += con_arity(w);
    }
    return p;
}

const uint32_t *scan_expression(GroupScan &scan, const uint32_t *p);

// Walks count expressions from slot p inside the newest block of bound names, then closes the
// block; answers the slot after them.
const uint32_t *scan_in_block(GroupScan &scan, const uint32_t *p, int count)
{
    for (int i = 0; i < count; ++i)
        p = scan_expression(scan, p);
    while (scan.bound.back() != BOTTOM)
        scan.bound.pop_back();
    scan.bound.pop_back();
    return p;
}

// Walks one expression starting at slot p of E (words below p follow); answers the slot after.
const uint32_t *scan_expression(GroupScan &scan, const uint32_t *p)
{
    uint32_t w = word_at(p);
    if (rw_constructor(w) && con_code(w) == PROTECT) {
        int32_t bars = 0;
        while (rw_constructor(word_at(p)) && con_code(word_at(p)) == PROTECT) {
            ++bars;
            --p;
        }
        if (is_name(word_at(p)))
            test_fv(scan, word_at(p), bars);
        return p - 1;
    }
    if (is_name(w)) {
        test_fv(scan, w, 0);
        return p - 1;
    }
    if (!rw_constructor(w))
        return p - 1;
    uint32_t n = con_arity(w);
    --p;
    if (con_code(w) == SUB && n >= 1) {
        scan.bound.push_back(BOTTOM);
        for (uint32_t i = 0; i + 1 < n; ++i)
            scan.bound.push_back(word_at(p--));
        return scan_in_block(scan, p, 1);
    }
    if (con_code(w) == PM_WHEN && n >= 3) {
        // The names in the patterns are bound in the guard and the body.
        scan.bound.push_back(BOTTOM);
        for (uint32_t i = 0; i + 2 < n; ++i) {
            const uint32_t *end = skip_expression(p);
            for (const uint32_t *q = p; q > end; --q)
                if (is_name(*q))
                    scan.bound.push_back(*q);
            p = end;
        }
        return scan_in_block(scan, p, 2);
    }
    if (con_code(w) == LREC && n == 3 && rw_constructor(word_at(p))) {
        scan.bound.push_back(BOTTOM);
        uint32_t names = con_arity(word_at(p--));
        for (uint32_t i = 0; i < names; ++i)
            scan.bound.push_back(word_at(p--));
        return scan_in_block(scan, p, 2);
    }
    for (uint32_t i = 0; i < n; ++i)
        p = scan_expression(scan, p);
    return p;
}

// The free variables of the group whose names LIST is on top of E, then its bodies LIST.
std::vector<GroupFree> find_free_var()
{
    GroupScan scan;
    const uint32_t *p = red.S_e.top;
    scan.bound.push_back(BOTTOM);
    uint32_t names = con_arity(word_at(p--));
    for (uint32_t i = 0; i < names; ++i)
        scan.bound.push_back(word_at(p--));
    scan_expression(scan, p);
    return scan.free;
}

// ---------------------------------------------------------------------------------------------
// Handlers.
// ---------------------------------------------------------------------------------------------

uint32_t pop_name(const char *message)
{
    uint32_t name = pop_stack(red.S_e);
    if (!is_name(name))
        post_mortem(message);
    return name;
}

void combine(uint32_t case_word, uint32_t sub, const std::vector<uint32_t> &names, bool inner);

// An abstraction (its SUB word already taken from E); directly nested abstractions are merged.
void subfunc(uint32_t w, bool inner, bool own_fv)
{
    std::vector<uint32_t> names;      // in the order taken from E
    std::vector<uint32_t> arities;    // parameters of each merged abstraction, outermost first
    uint32_t sub = w;
    for (;;) {
        uint32_t params = con_arity(sub) == 0 ? 0 : con_arity(sub) - 1;
        for (uint32_t i = 0; i < params; ++i)
            names.push_back(pop_name(" subfunc  : no match on main_e "));
        arities.push_back(params);
        uint32_t next = read_stack(red.S_e);
        if (!(rw_constructor(next) && con_code(next) == SUB && con_arity(next) >= 2))
            break;
        sub = pop_stack(red.S_e);
    }
    uint32_t nargs = static_cast<uint32_t>(names.size());
    bool merged = arities.size() > 1;
    uint32_t d = new_desc_with(make_header(1, C_EXPRESSION, TY_SUB));
    if (d == 0)
        post_mortem(SUBFUNC_NO_SPACE);
    desc_at(d).w1 = pack16(con_edit(w), nargs);
    uint32_t size = 2 + nargs + (merged ? static_cast<uint32_t>(arities.size()) : 0);
    if (!newheap(size, &sub_names(d)))
        post_mortem(SUBFUNC_NO_SPACE);
    uint32_t *v = heap_at(sub_names(d));
    v[0] = size - 1;
    v[1] = merged ? nargs + 2 : 0;
    for (uint32_t i = 0; i < nargs; ++i)
        v[nargs + 1 - i] = names[i];
    for (size_t i = 0; merged && i < arities.size(); ++i)
        v[nargs + 2 + i] = arities[i];
    uint32_t body = read_stack(red.S_e);
    if (rw_case_family(body) && con_code(body) != CASEREC && nargs > 0) {
        combine(pop_stack(red.S_e), d, names, inner || !own_fv);
        return;
    }
    push_stack(red.S_m, con_make(SUBMARK, nargs));
    open_var_block(inner ? 1 : 0);
    for (uint32_t j = nargs + 1; j >= 2; --j)
        var_list.push_back({heap_at(sub_names(d))[j], rw_make_numvar(j - 2)});
    if (own_fv)
        open_fv_block();
    push_stack(red.S_a, d);
    scopes.push_back({ScopeKind::Sub, d, inner, own_fv, {}});
}

// A finished abstraction or case leaves its scope: an inner one with free variables of its own
// is closed over them by a SNAP on E; then its FV block and its bound variables go.
void leave_scope(const Scope &scope)
{
    if (scope.own_fv) {
        size_t start = fv_block_start();
        if (scope.inner && start < fv_list.size()) {
            std::vector<GroupFree> free;
            for (size_t i = start; i < fv_list.size(); ++i)
                free.push_back({fv_list[i].bars, fv_list[i].name});
            snap_on_e(free);
        }
        free_fv_end();
    }
    free_bound_var();
}

// The body of the abstraction is complete on A: store it and hand the SUB back to the pass.
void finish_sub()
{
    Scope scope = std::move(scopes.back());
    scopes.pop_back();
    trav_a_hilf();
    if (!mvheap(&sub_body(scope.desc)))
        post_mortem(SUBFUNC_NO_SPACE);
    pop_stack(red.S_m);
    push_stack(red.S_e, pop_stack(red.S_a));
    leave_scope(scope);
}

// Recursive definitions: LREC(3) [LIST names] [LIST bodies] goal, the LREC word already taken.
void lrecfunc(uint32_t w, bool inner, int context)
{
    uint32_t names_list = read_stack(red.S_e);
    if (!rw_constructor(names_list) || con_family(names_list) != LIST)
        post_mortem(LRECFUNC_NO_MATCH);
    std::vector<GroupFree> free;
    if (context == 2 && !arg_list.empty())
        free = arg_list.back().free;
    else
        free = find_free_var();
    pop_stack(red.S_e);
    uint32_t n = con_arity(names_list);
    if (n == 0)
        post_mortem(LRECFUNC_NO_MATCH);
    uint32_t lrec = new_desc_with(make_header(1, C_EXPRESSION, TY_LREC));
    if (lrec == 0)
        post_mortem("lrecfunc: Heap out of space");
    // The group's functions refer to their LREC without owning it: one reference of its own
    // keeps it for as long as the heap lives.
    ref_inc(lrec);
    desc_at(lrec).w1 = pack16(con_edit(w), n);
    if (!newheap(n + 1, &lrec_names(lrec)))
        post_mortem("lrecfunc: Heap out of space");
    heap_at(lrec_names(lrec))[0] = n;
    for (uint32_t i = 1; i <= n; ++i)
        heap_at(lrec_names(lrec))[i] = pop_name(LRECFUNC_NO_MATCH);
    Scope scope{ScopeKind::LrecBodies, lrec, inner, true, {}};
    for (uint32_t i = 1; i <= n; ++i) {
        uint32_t ind = new_desc_with(make_header(1, C_EXPRESSION, TY_LREC_IND));
        if (ind == 0)
            post_mortem("lrecfunc ; heap out of space");
        lind_index(ind) = i;
        lind_lrec(ind) = lrec;
        scope.inds.push_back(ind);
    }
    push_stack(red.S_a, lrec);
    arg_list.push_back({lrec, free});
    open_var_block(1);
    var_list.push_back({lrec, 0});
    for (uint32_t i = 1; i <= n; ++i)
        var_list.push_back({heap_at(lrec_names(lrec))[i], scope.inds[i - 1]});
    open_fv_block();
    for (const GroupFree &f : free)
        element_FV(f.name, f.bars);
    uint32_t bodies = pop_stack(red.S_e);
    if (!rw_constructor(bodies) || con_family(bodies) != LIST || con_arity(bodies) != n)
        post_mortem(LRECFUNC_NO_MATCH);
    push_stack(red.S_m, con_make(LREC_BODIES_MARK, n));
    scopes.push_back(std::move(scope));
}

// One body of the group is complete on A: it must be one word.
void store_body()
{
    if (rw_constructor(read_stack(red.S_a)) && con_arity(read_stack(red.S_a)) > 0) {
        uint32_t expr = st_expr();
        if (expr == 0)
            post_mortem("lrecfunc: Heap out of space ");
        push_stack(red.S_a, expr);
    }
}

// All bodies are done: fill the LREC and its LREC_INDs and hand LREC(2) back to the pass.
void finish_lrec()
{
    Scope scope = std::move(scopes.back());
    scopes.pop_back();
    uint32_t lrec = scope.desc;
    uint32_t n = lrec_n(lrec);
    if (!newheap(n + 1, &lrec_bodies(lrec)))
        post_mortem("lrecfunc: Heap out of space ");
    uint32_t *v = heap_at(lrec_bodies(lrec));
    v[0] = n;
    for (uint32_t i = n; i >= 1; --i) {
        v[i] = pop_stack(red.S_a);
        lind_body(scope.inds[i - 1]) = v[i];
    }
    pop_stack(red.S_m);
    pop_stack(red.S_a);
    free_fv_end();
    for (auto it = var_list.rbegin(); it != var_list.rend(); ++it)
        if (it->key == BOTTOM) {
            it->key = 0;
            break;
        }
    push_stack(red.S_e, lrec);
    push_stack(red.S_e, con_make(LREC, 2, lrec_edit(lrec)));
    ArgEntry *arg = find_arg(lrec);
    if (scope.inner && arg != nullptr && !arg->free.empty())
        snap_on_e(arg->free);
}

// The function names of the newest completed group go out of scope.
void free_funct_name()
{
    while (!var_list.empty()) {
        uint32_t key = var_list.back().key;
        var_list.pop_back();
        if (key == 0 || key == BOTTOM)
            return;
    }
}

// Cases. A case constructor becomes a SWITCH whose clauses are MATCH descriptors; a lone when
// clause becomes one MATCH. The pattern compiler turns a clause's patterns into a program that
// lists the pattern variables, which the guard and the body see as number variables 0, 1, ...
void next_clause();

uint32_t new_match()
{
    uint32_t match = new_desc_with(make_header(1, C_EXPRESSION, TY_MATCH));
    if (match == 0)
        post_mortem(CASEFUNC_NO_SPACE);
    return match;
}

// Starts the clause whose constructor is on top of E.
void start_clause(uint32_t clause)
{
    Scope &scope = scopes.back();
    uint32_t match = new_match();
    scope.clause = match;
    open_var_block(scope.inner ? 1 : 0);
    if (con_code(clause) == PM_OTHERWISE) {
        push_stack(red.S_m, con_make(SUBMARK, 1, CLAUSE_EDIT));
        return;
    }
    int npatterns = con_arity(clause) > 3 ? static_cast<int>(con_arity(clause)) - 2 : 1;
    if (npatterns > 1)
        push_stack(red.S_e, con_make(LIST, static_cast<uint32_t>(npatterns)));
    uint32_t code = red_match.pm_ptfu(match, npatterns);
    const uint32_t *v = heap_at(code);
    uint32_t k = v[2];
    for (uint32_t j = 0; j < v[k]; ++j)
        var_list.push_back({heap_at(code)[k + 1 + j], rw_make_numvar(j)});
    push_stack(red.S_m, con_make(SUBMARK, 2, CLAUSE_EDIT));
}

// The guard (count 2) or the body (count 1) of the clause is complete on A.
void store_clause_part(uint32_t mark)
{
    Scope &scope = scopes.back();
    uint32_t match = scope.clause;
    bool guard = con_arity(mark) == 2;
    if (guard && rw_const_eq(read_stack(red.S_a), TRUE_W)) {
        pop_stack(red.S_a);
        match_guard(match) = 0;
    } else {
        trav_a_hilf();
        if (!mvheap(guard ? &match_guard(match) : &match_body(match)))
            post_mortem("guard_body_func:Heap out of space ");
    }
    if (guard) {
        write_stack(red.S_m, mark - ARITY_ONE);
        return;
    }
    pop_stack(red.S_m);
    free_bound_var();
    scope.inds.push_back(match);
    scope.clause = 0;
    next_clause();
}

// The case is complete: SWITCH [count, clauses.., (name), merged SUB, flag] goes back to E.
void finish_case()
{
    Scope scope = std::move(scopes.back());
    scopes.pop_back();
    uint32_t result = scope.desc;
    if (result != 0) {
        bool named = con_code(sw_constructor(result)) == CASEREC;
        uint32_t n = static_cast<uint32_t>(scope.inds.size());
        uint32_t count = n + (named ? 1 : 0) + 2;
        if (!newheap(count + 1, &sw_vec(result)))
            post_mortem("casefunc:Heap out of space ");
        uint32_t *v = heap_at(sw_vec(result));
        v[0] = count;
        for (uint32_t i = 0; i < n; ++i)
            v[1 + i] = scope.inds[i];
        uint32_t next = n + 1;
        if (named)
            v[next++] = scope.case_name;
        v[next++] = scope.merged_sub;
        v[next] = 0;
        if (named && !arg_list.empty() && arg_list.back().desc == result)
            arg_list.pop_back();
    } else {
        result = scope.inds.empty() ? 0 : scope.inds.front();
    }
    push_stack(red.S_e, result);
    leave_scope(scope);
}

// A clause of a case merged with the abstraction around it: the abstraction's parameters become
// its leading patterns; an otherwise clause becomes a when clause with wildcards for the
// original patterns and the guard true. Answers the clause's new constructor.
uint32_t lead_with_parameters(const Scope &scope, uint32_t clause)
{
    uint32_t p = static_cast<uint32_t>(scope.leading.size());
    uint32_t arity;
    if (con_code(clause) == PM_OTHERWISE) {
        push_stack(red.S_e, TRUE_W);
        for (uint32_t i = 0; i < scope.patterns; ++i)
            push_stack(red.S_e, WILDCARD);
        arity = p + scope.patterns + 2;
    } else {
        arity = con_arity(clause) + p;
    }
    for (size_t i = p; i-- > 0;) {
        ref_inc(scope.leading[i]);
        push_stack(red.S_e, scope.leading[i]);
    }
    return con_make(PM_WHEN, arity, con_edit(clause));
}

// Takes the next clause of the case from E, or finishes the case.
void next_clause()
{
    Scope &scope = scopes.back();
    if (scope.clauses_left == 0) {
        finish_case();
        return;
    }
    --scope.clauses_left;
    uint32_t clause = pop_stack(red.S_e);
    if (rw_constructor(clause) && (con_code(clause) == PM_WHEN || con_code(clause) == PM_OTHERWISE)) {
        if (!scope.leading.empty())
            clause = lead_with_parameters(scope, clause);
        start_clause(clause);
        return;
    }
    if (!rw_const_eq(clause, END_W))
        post_mortem(EA_CREATE_NO_MATCH);
    scope.inds.push_back(0);
    next_clause();
}

uint32_t case_being_built()
{
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
        if (it->kind == ScopeKind::Case)
            return it->desc;
        if (it->kind == ScopeKind::Sub || it->kind == ScopeKind::LrecBodies)
            return 0;
    }
    return 0;
}

void casefunc(uint32_t w, bool inner, uint32_t merged_sub, const std::vector<uint32_t> &leading);

// An abstraction directly over a case: one case whose clauses take the parameters as their
// leading patterns; the SUB keeps the names for writing back.
void combine(uint32_t case_word, uint32_t sub, const std::vector<uint32_t> &names, bool inner)
{
    casefunc(con_make(CASE, con_arity(case_word), con_edit(case_word)), inner, sub, names);
}

// A case constructor, or a lone when clause (w already taken from E).
void casefunc(uint32_t w, bool inner) { casefunc(w, inner, 0, {}); }

void casefunc(uint32_t w, bool inner, uint32_t merged_sub, const std::vector<uint32_t> &leading)
{
    Scope scope{ScopeKind::Case, 0, inner, true, {}};
    open_var_block(inner ? 1 : 0);
    open_fv_block();
    if (con_code(w) == PM_WHEN) {
        push_stack(red.S_e, w);
        scope.clauses_left = 1;
        scopes.push_back(std::move(scope));
        next_clause();
        return;
    }
    uint32_t sw = new_desc_with(make_header(1, C_EXPRESSION, TY_SWITCH));
    if (sw == 0)
        post_mortem(CASEFUNC_NO_SPACE);
    uint32_t clauses = con_arity(w);
    if (con_code(w) == CASEREC && clauses > 0) {
        scope.case_name = pop_name(CASEFUNC_NO_SPACE);
        --clauses;
        // Free variables of the whole case, so that its recursive calls from inner functions
        // can be closed over them as for a recursive definition.
        GroupScan scan;
        scan.bound.push_back(BOTTOM);
        scan.bound.push_back(scope.case_name);
        const uint32_t *p = red.S_e.top;
        for (uint32_t i = 0; i < clauses; ++i)
            p = scan_expression(scan, p);
        arg_list.push_back({sw, scan.free});
        for (const GroupFree &f : scan.free)
            element_FV(f.name, f.bars);
        var_list.push_back({sw, 0});
        var_list.push_back({scope.case_name, sw});
    }
    // A case from outside may claim no clause at all; the parser always gives it one.
    if (clauses == 0)
        post_mortem("casefunc: No match successful on main_e");
    uint32_t first = read_stack(red.S_e);
    uint32_t patterns = rw_constructor(first) && con_code(first) == PM_WHEN && con_arity(first) > 3
                            ? con_arity(first) - 2 : 1;
    uint32_t nargs = patterns + static_cast<uint32_t>(leading.size());
    scope.merged_sub = merged_sub;
    scope.leading = leading;
    scope.patterns = patterns;
    sw_constructor(sw) = w;
    desc_at(sw).w2 = pack16(clauses, nargs);
    scope.desc = sw;
    scope.clauses_left = clauses;
    scopes.push_back(std::move(scope));
    next_clause();
}

// A LIST or STRING on top of A may be stored when its elements are all values.
bool check_list_for_store()
{
    uint32_t n = con_arity(read_stack(red.S_a));
    if (n >= size_of_stack(red.S_a))
        return false;
    for (uint32_t k = 1; k <= n; ++k) {
        uint32_t e = mid_stack(red.S_a, k);
        if (rw_constructor(e) || rw_numvar(e) || rw_tildevar(e))
            return false;
        if (rw_desc(e) && desc_class(e) == C_EXPRESSION &&
            (desc_type(e) == TY_LREC_IND || desc_type(e) == TY_COND))
            return false;
    }
    return true;
}

const char *st_list_message()
{
    return scopes.back().kind == ScopeKind::Sub ? "subfunc: heap out of space in st_list"
                                                : "ea_create: heap out of space in st_list";
}

// A constructor completed: it is on A; some become descriptors.
void complete(uint32_t c)
{
    push_stack(red.S_a, c);
    uint32_t code = con_code(c);
    if (code == LREC) {
        free_funct_name();
        if (!arg_list.empty())
            arg_list.pop_back();
    } else if (code == COND) {
        push_stack(red.S_a, st_cond());
    } else if ((con_family(c) == LIST || code == STRING) && check_list_for_store()) {
        uint32_t list = st_list();
        if (list == 0)
            post_mortem(st_list_message());
        push_stack(red.S_a, list);
    }
}

// Closes what is complete; answers true when the whole expression is done.
bool close_constructors()
{
    for (;;) {
        uint32_t top = closing_top(EA_CREATE_NO_MATCH);
        if (top == 0)
            return true;
        if ((top & 0xFFFF) == SUBMARK) {
            finish_sub();
            return false;
        }
        if ((top & 0xFFFF) == con_make(SUBMARK, 0, CLAUSE_EDIT)) {
            store_clause_part(top);
            return false;
        }
        if ((top & 0xFF) == LREC_BODIES_MARK) {
            store_body();
            if (con_arity(top) > 1) {
                write_stack(red.S_m, top - ARITY_ONE);
                return false;
            }
            finish_lrec();
            return false;
        }
        if (con_arity(top) > 1) {
            write_stack(red.S_m, top - ARITY_ONE);
            return false;
        }
        pop_stack(red.S_m);
        complete(pop_stack(red.S_m1));
    }
}

bool variable_occurrence(uint32_t w)
{
    return is_name(w) || (rw_constructor(w) && con_code(w) == PROTECT);
}

// Takes one word from E; answers true when a complete subexpression went to A.
bool take_word()
{
    uint32_t w = read_stack(red.S_e);
    const Scope &scope = scopes.back();
    if (variable_occurrence(w)) {
        // No name is bound anywhere (an empty block, such as an otherwise clause's, binds none).
        if (std::none_of(var_list.begin(), var_list.end(), is_binding)) {
            push_stack(red.S_a, st_vare());
            red.req.test_pre = 1;
        } else {
            test_var();
        }
        return true;
    }
    if (w == 0)
        post_mortem(EA_CREATE_NO_MATCH);
    pop_stack(red.S_e);
    if (!rw_constructor(w)) {
        push_stack(red.S_a, w);
        return true;
    }
    uint32_t code = con_code(w);
    if (code == SUB && con_arity(w) >= 1) {
        bool in_bodies = scope.kind == ScopeKind::LrecBodies;
        subfunc(w, scope.kind == ScopeKind::Sub || scope.kind == ScopeKind::Case, !in_bodies);
        return false;
    }
    if (code == LREC && con_arity(w) == 3) {
        bool in_function = scope.kind == ScopeKind::Sub || scope.kind == ScopeKind::Case;
        int context = in_function ? 1 : scope.kind == ScopeKind::LrecBodies ? 2 : 0;
        lrecfunc(w, in_function, context);
        return false;
    }
    if (rw_case_family(w) || code == PM_WHEN) {
        casefunc(w, scope.kind != ScopeKind::Main);
        return false;
    }
    if (con_arity(w) == 0) {
        push_stack(red.S_a, w);
        return true;
    }
    push_stack(red.S_m, w);
    push_stack(red.S_m1, w);
    return false;
}

} // namespace

void ea_create()
{
    eac();
    var_list.clear();
    fv_list.clear();
    arg_list.clear();
    scopes.clear();
    red.req.test_pre = 0;
    push_stack(red.S_m, RETURN_MARK);
    open_var_block(1);
    open_fv_block();
    scopes.push_back({ScopeKind::Main, 0, false, true, {}});
    for (;;) {
        red_poll("ea_create: Interrupt received");
        if (take_word() && close_constructors())
            break;
    }
    var_list.clear();
    fv_list.clear();
    arg_list.clear();
    scopes.clear();
    while (!stack_empty(red.S_v))
        pop_stack(red.S_v);
}
