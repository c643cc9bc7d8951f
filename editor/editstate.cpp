// The editor state record and the globals it saves: storeedst copies the editor's globals into
// the record, restoreedst makes them current again. Only the stack records are copied, never
// the words: a stack's storage stays where it is while the main loop runs the reduction unit.
#include "editor/editstate.h"
#include "terminal/session.h"
#include <cstring>
#include <new>

editstate *p_editstate = nullptr;
uint32_t *Bottom = nullptr;
int32_t Counter = 0;
char start_directory[264] = "";
int initialize = 1;
int rc = 0;
int rca = 0;
int news = 0;

namespace {

// The stacks whose records the save area holds, in its order; S4 and S5 are not saved.
edstack *const savedstacktb[SAVED_STACKS] = {
    &E, &A, &M, &M1, &M2, &B, &U, &U2, &U3, &V, &S0, &S1, &S2, &S3, &R, &R1, &R2, &EADR, &AADR,
};

editstate *new_record()
{
    auto *st = new (std::nothrow) editstate{};
    if (!st)
        return nullptr;
    st->save = new (std::nothrow) editsave{};
    if (!st->save) {
        delete st;
        return nullptr;
    }
    return st;
}

}  // namespace

editstate *storeedst(int fresh, editstate *st)
{
    if (fresh) {
        st = new_record();
        if (!st)
            return nullptr;
    }
    editsave *save = st->save;
    for (int k = 0; k < SAVED_STACKS; ++k)
        save->stacks[k] = *savedstacktb[k];
    st->changes = Changes;
    st->counter = Counter;
    save->dmode = dmode;
    save->news = news;
    save->rc = rc;
    save->rca = rca;
    st->initialize = initialize;
    st->bottom = Bottom;
    std::memcpy(save->editfil, editfil, sizeof editfil);
    std::memcpy(save->editlib, editlib, sizeof editlib);
    std::memcpy(save->editext, editext, sizeof editext);
    assgnparms(&st->parms, &Parms);
    return st;
}

void restoreedst(editstate *st)
{
    const editsave *save = st->save;
    for (int k = 0; k < SAVED_STACKS; ++k)
        *savedstacktb[k] = save->stacks[k];
    Changes = st->changes;
    Counter = st->counter;
    dmode = save->dmode;
    news = save->news;
    rc = save->rc;
    rca = save->rca;
    initialize = st->initialize;
    Bottom = st->bottom;
    std::memcpy(editfil, save->editfil, sizeof editfil);
    std::memcpy(editlib, save->editlib, sizeof editlib);
    std::memcpy(editext, save->editext, sizeof editext);
    assgnparms(&Parms, &st->parms);
}

editstate *createdst()
{
    editstate *st = new_record();
    if (!st)
        return nullptr;
    if (!createstacks()) {
        delete st->save;
        delete st;
        return nullptr;
    }
    Bottom = nullptr;
    Counter = 0;
    storeedst(0, st);
    st->argc = 0;
    st->save->initflags = 0;
    return st;
}
