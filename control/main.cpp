// velmor's entry point: the main loop between the editor and the reduction unit. The editor
// runs until it leaves a request; the loop ends the program or runs the prepared reduction
// itself and resumes the editor, which then fetches and shows the result.
#include "terminal/session.h"
#include "editor/editstate.h"
#include "control/editor_entry.h"
#include "control/install.h"
#include "control/startup.h"
#include "reduce/reduce.h"
#include <cstdlib>
#include <unistd.h>

int main(int argc, char **argv)
{
    install_layers();
    if (!getcwd(start_directory, sizeof start_directory))
        start_directory[0] = '\0';
    p_editstate = createdst();
    if (!p_editstate)
        error("Can't create editor-state !\n");
    editstate *st = p_editstate;
    st->mode = 1;
    st->argc = argc;
    st->argv = argv;
    for (;;) {
        if (editor(st) < 0) {
            std::printf("Can't call editor\n");
            std::exit(1);
        }
        if (st->request == REQ_REDUCE) {
            Parms.redcmd = CMD_REDUCE;
            reduce(Bottom, &Counter, &Parms);
            st->mode = 2;
            st->counter = Counter;
            st->parms.redcount = Parms.redcount;
        }
        if (st->request == REQ_END || st->request == REQ_SAVEGRAPH ||
            st->request == REQ_EXITGRAPH)
            std::exit(exit_status);
    }
}
