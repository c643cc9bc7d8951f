// The notice a reduction leaves on the editor's message line after its step report.
#include "editor/reqnotice.h"

std::string request_notice(const ParmRecord &p)
{
    if (p.notice[0] != '\0')
        return p.notice;
    return p.compactions > 0 ? "heap compaction initiated." : "";
}
