// Preprocessing into a file: the expression at the cursor goes to the reduction unit, which
// preprocesses it and writes it to a new file beside the target; that file replaces the target
// only once the unit has written all of it without an error, so a failure leaves no partial
// file and an older file of the name intact. The expression is back at the cursor afterwards.
#include "editor/files.h"
#include "editor/params.h"
#include "editor/redcall.h"
#include "reduce/reduce.h"
#include "terminal/session.h"

#include <cstdio>

namespace {

constexpr int32_t NO_FILE = -1;         // prepfile between requests: no file to write to

}  // namespace

RedAnswer preprocess_into(const char *path)
{
    NewFile file;
    if (!newfile_open(file, path)) {
        std::snprintf(msg, sizeof msg, "Can't open %s !", path);
        return RED_FAILED;
    }
    Parms.prepfile = file.fd;
    // The unit cannot write the expression it holds from an earlier request, so the
    // unchanged-expression word is never sent: what is at the cursor is what is written.
    Changes = 1;
    RedAnswer answer = redc(def_redcnt, RS_PREPROCESS_INTO);
    Parms.prepfile = NO_FILE;
    release_request();
    if (answer != RED_OK) {
        newfile_discard(file);
        return answer;
    }
    if (!newfile_commit(file)) {
        std::snprintf(msg, sizeof msg, "Can't write file %s", path);
        return RED_FAILED;
    }
    return RED_OK;
}
