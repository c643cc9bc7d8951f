// gatekeep's entry point: runs the revision-control tool at the path fixed when the program was
// built (GATEKEEP_TOOL_PATH) with the permitted options only. Installed set-user-id, it lets
// other users work on shared files as their owner.
#include "gatekeep.h"

#ifndef GATEKEEP_TOOL_PATH
#error "GATEKEEP_TOOL_PATH must name the revision-control tool"
#endif

int main(int argc, char* argv[])
{
    return gk_run(argc, argv, GATEKEEP_TOOL_PATH);
}
