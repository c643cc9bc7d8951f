// Writing listings: prettyprint completes the file name, asks before replacing a file, opens,
// writes the listing of the expression at the cursor and reports. Every write and the close are
// checked: a listing that did not reach the disk answers -1. The layout is syntax/printexpr.cpp.
#include "editor/prettyprint.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "editor/files.h"
#include "editor/params.h"
#include "syntax/printexpr.h"
#include "terminal/session.h"
#include "terminal/terminal.h"

namespace {

bool exists(const char *path)
{
    struct stat sb;
    return stat(path, &sb) == 0;
}

// "Replace %s ? (y/n) :" and one key; true for y.
bool replace_agreed(const char *path)
{
    std::string question = std::string("Replace ") + path + " ? (y/n) :";
    message(MSG_ROW, TEXT_COL, question.c_str());
    int key = getkey();
    if (key == 'y')
        return true;
    clrmsg(MSG_ROW, TEXT_COL);
    return false;
}

void show2(const char *text, const char *path)
{
    std::string line = std::string(text) + " " + path;
    message(MSG_ROW, TEXT_COL, line.c_str());
}

// The name to complete: an Input/Output extension is cut off, so a.ed prints as a.pp.
std::string without_io_extension(const char *name)
{
    std::string s = name ? name : "";
    size_t n = std::strlen(editext[FK_IO]);
    if (n > 0 && s.size() >= n && s.compare(s.size() - n, n, editext[FK_IO]) == 0)
        s.resize(s.size() - n);
    return s;
}

// Writes the listing into a file already open; false when a write or the close failed.
bool write_listing(FILE *file, int page, int flags)
{
    int answer = pp_stream(file, page, flags);
    bool closed = std::fclose(file) == 0;
    return answer == 0 && closed;
}

// The end of every print that got past the question: with PP_WAIT the user reads the message.
int finish(int result, int flags)
{
    if ((flags & PP_WAIT) && !batch) {
        setcursor();
        if (NO_EXTERNAL_CMD) {
            getunget();
            clrmsg(MSG_ROW, TEXT_COL);
        }
    }
    return result;
}

}  // namespace

int prettyprint(const char *name, const char *mode, int page, int flags, int kind)
{
    bool append = mode[0] == 'a';
    std::string base = without_io_extension(name);
    const char *path = chkfilname(base.c_str(), kind);
    if (path == nullptr) {      // the completed name does not fit
        dspstr2(MSG_ROW, TEXT_COL, "Can't open ", name ? name : "");
        return finish(-1, flags);
    }
    std::string file = path;
    if (!append && !batch && NO_EXTERNAL_CMD && !(flags & PP_NOASK) && exists(file.c_str()) &&
        !replace_agreed(file.c_str()))
        return -1;
    FILE *out = std::fopen(file.c_str(), append ? "a" : "w");
    if (out == nullptr) {
        dspstr2(MSG_ROW, TEXT_COL, "Can't open ", file.c_str());
        return finish(-1, flags);
    }
    clrmsg(MSG_ROW, TEXT_COL);
    if (!batch)
        show2(append ? "Appending to" : "Writing", file.c_str());
    if (!write_listing(out, page, flags)) {
        dspstr2(MSG_ROW, TEXT_COL, "Can't write file ", file.c_str());
        return finish(-1, flags);
    }
    if (!batch) {
        std::string done = std::string(append ? "Appended" : "Wrote") + " Prettyprint to " + file;
        message(MSG_ROW, TEXT_COL, done.c_str());
    }
    return finish(0, flags);
}
