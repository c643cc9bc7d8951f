// Insertion of a parsed result at the cursor: the items replace the expression under the cursor
// (which goes to S0), or, at the name of a declaration, binding or call, the enclosing construct
// is rebuilt as the typed text asks. The arity of the enclosing constructor on M and its
// remaining count on M1 grow by every item beyond the one that takes the cursor's place.
#include "terminal/session.h"
#include "syntax/edit.h"
#include "syntax/parseint.h"

namespace {


bool hascode(edword w, edword code) { return isconstr(w) && constrcode(w) == code; }

void growenclosing(int k)
{
    for (int i = 0; i < k; ++i) {
        incrarity(&M);
        incrarity(&M1);
    }
}

// The items go onto E, the first one under the cursor; the enclosing constructor gains grow.
void placeitems(const ParseResult &res, int grow)
{
    for (int i = 0; i < res.n; ++i)
        transport(res.res, &E);
    growenclosing(grow);
}

void recode(edstack *st, edword code)
{
    edword w = pop(st);
    if (w != 0)
        push(st, (w & ~CODE_MASK) | code);
}

// A typed name (or `\` construct) replaces the called name; code, if not 0, the call's code.
void replacename(const ParseResult &res, edword code)
{
    discard_at_cursor();
    transport(res.res, &E);
    retype_expr(&E, ET_FCALL);
    if (code != 0) {
        recode(&M, code);
        recode(&M1, code);
    }
}

// The typed construct's last sub-expression is a hole: the whole old call takes its place.
void receivecall(const ParseResult &res)
{
    edword c = pop(res.res);
    int holetype = etype(topof(res.res));
    delete_expr(res.res);
    closeenclosing();  // the call whose name is at the cursor: the cursor is on the whole call
    take_at_cursor(res.res);
    retype_expr(res.res, holetype);
    push(res.res, c);
    placeitems(res, res.n - 1);
}

void insertatcall(const ParseResult &res, int r)
{
    pick(&S0);
    edword item = topof(res.res);
    edword call = topof(&M);
    bool single = res.n == 1;
    bool username = single && isletterword(item);
    bool lambdabar = single && hascode(item, ED_PROTECT);
    edword callcode = 0;
    if (single && isfuncword(item)) {
        callcode = checkf(item, call);
        if (callcode == 0)
            callcode = checkia(item, call);
    }
    if (username && hascode(call, ED_CONSAP))
        replacename(res, 0);
    else if (username || lambdabar)
        replacename(res, ED_CALL);
    else if (callcode != 0)
        replacename(res, callcode);
    else if ((r == ET_EXPR_CALL || r == ET_DEF || r == ET_FDEC_LIST) && ishole(second(res.res)))
        receivecall(res);
    else {
        delfcn(0);
        placeitems(res, res.n - 1);
    }
}

// A typed def with a hole for its goal takes the expression under the cursor as goal (only the
// goal, when that expression is itself a def).
void fillgoal(const ParseResult &res)
{
    edword c = pop(res.res);
    int goaltype = etype(topof(res.res));
    delete_expr(res.res);
    if (hascode(topof(&E), ED_DEF))
        deldecl();
    take_at_cursor(res.res);
    retype_expr(res.res, goaltype);
    push(res.res, c);
    placeitems(res, 0);
}

bool isnameposition(int t)
{
    return t == ET_VAR_OR_FDEC || t == ET_VAR_OR_LET || t == ET_PATTERN_OR_LETP;
}

bool isdeclarations(int r) { return r == ET_FDEC_LIST || r == ET_LET_LIST || r == ET_LETP_LIST; }

} // namespace

int settle_result(const ParseResult &res)
{
    edword w = topof(res.res);
    int r = etype(w);
    if (r == ET_EXPR_CALL || r == ET_EXPR_CONSAP)
        retype_expr(res.res, res.t);
    if (hascode(w, ED_DEF)) {
        retype_expr(res.res, ET_EXPR_OR_DEF);
        r = ET_DEF;
    }
    return r;
}

void insert_result(const ParseResult &res)
{
    Changes = 1;
    int r = settle_result(res);
    if (res.t0 == ET_FCALL && !isempty(&M)) {
        insertatcall(res, r);
    } else if (isnameposition(res.t) && isdeclarations(r) && !isempty(&M)) {
        delfdec(0);
        placeitems(res, res.n - 1);
    } else if (res.n == 1 && r == ET_DEF && ishole(second(res.res))) {
        fillgoal(res);
    } else if (res.t == ET_EXPR_OR_FDEC && r == ET_FDEC_LIST) {
        if (!hascode(topof(&M), ED_DEF))
            error("Unknown situation in input");
        placeitems(res, res.n);
    } else {
        clearstack(&S0);
        take_at_cursor(&S0);
        placeitems(res, res.n - 1);
    }
}
