// The reports of saving and loading expression files: one message per result code of
// saveexpr and loadexpr, and for a successful load the insertion at the cursor. The messages
// go to the message line (in batch mode a line on standard output) and are left standing.
#include "editor/files.h"
#include "editor/params.h"
#include "editor/keyloop.h"
#include "editor/recover.h"
#include "terminal/terminal.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int REPORT_SIZE = EDITFIL_SIZE + 64;

// Messages of the failure codes; a %s takes the file name.
constexpr struct {
    int code;
    const char *text;
} save_msgtb[] = {
    {SAVE_FAILED, "Can't write file %s"},
    {SAVE_NOPAR, "Can't write NOPAR"},
    {SAVE_INTERNAL, "Can't write internal function"},
    {SAVE_NOT_LIST, "More than one expression only in lists"},
    {SAVE_NO_NAME, "No filename received"},
    {SAVE_KEPT, "File %s kept"},
};

constexpr struct {
    LoadCode code;
    const char *text;
} load_msgtb[] = {
    {LOAD_NO_FILE, "Can't open file %s"},
    {LOAD_WRONG_EXPR, "Wrong expression on %s"},
    {LOAD_NO_EDITION, "Can't read editor-version on %s"},
    {LOAD_NO_VERSION, "Sorry, wrong editor-version on %s"},
};

char plural(int n) { return n == 1 ? ' ' : 's'; }

void show(const char *text) { message(MSG_ROW, TEXT_COL, text); }

} // namespace

void res_save(int code, int count, const char *name)
{
    char text[REPORT_SIZE];
    if (code >= 0) {
        int n = count - code;
        std::snprintf(text, sizeof text, "Wrote %d %sexpression%c to %s", n, istop() ? "" : "sub",
                      plural(n), name);
        show(text);
        if (istop())
            recover_saved();
        return;
    }
    for (const auto &row : save_msgtb)
        if (row.code == code) {
            std::snprintf(text, sizeof text, row.text, name);
            show(text);
        }
}

int res_read(LoadCode code, int count, const char *name, edstack *source, edstack *scratch,
             int quiet)
{
    char text[REPORT_SIZE];
    if (loaded(code)) {
        count = std::max(count, count_expressions(source));
        if (!insert(source, scratch, !quiet)) {
            show("Type conflict, cmd rejected !");
            return 0;
        }
        if (istop())
            recover_saved();
        if (code == LOAD_OTHER_VERSION) {
            show("Warning: Different versions !");
            return 0;
        }
        std::snprintf(text, sizeof text, "%d expression%c read from %s", count, plural(count), name);
        show(text);
        return 1;
    }
    for (const auto &row : load_msgtb)
        if (row.code == code) {
            std::snprintf(text, sizeof text, row.text, name);
            show(text);
        }
    return 0;
}
