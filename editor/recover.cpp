// The recovery file: the whole expression as last saved or loaded is kept as a copy of its
// words without their marks; at the end of the editing the whole expression is compared with
// it and, when it differs, written into a file of a name no file has yet.
#include "editor/recover.h"

#include "editor/editstate.h"
#include "editor/files.h"
#include "syntax/display.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int RECOVERY_NAMES = 99;      // velmor-recover.ed, velmor-recover-2.ed, ...

std::vector<edword> saved;              // the whole expression when last saved or loaded
bool any_saved = false;                 // saved holds a copy at all
bool lost = false;                      // a changed expression could not be written

std::vector<edword> unmarked(std::vector<edword> words)
{
    for (edword &w : words)
        w = clearmarks(w);
    return words;
}

bool only_a_hole(const std::vector<edword> &words)
{
    return words.size() == 1 && ishole(words[0]);
}

// A new file of a recovery name in dir that no file has yet; its name, or "" when none could
// be written.
std::string write_into(const std::string &dir, const std::vector<edword> &words)
{
    for (int n = 1; n <= RECOVERY_NAMES; ++n) {
        std::string name = dir + "/velmor-recover" + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".ed";
        if (write_new_file(name.c_str(), words))
            return name;
        if (errno != EEXIST)
            break;              // not for want of a free name: the next would fail alike
    }
    return "";
}

} // namespace

void recover_saved()
{
    std::vector<edword> words;
    if (!saved_words(words))
        return;
    saved = unmarked(words);
    any_saved = true;
}

std::string recover_write()
{
    closeall();
    std::vector<edword> words;
    if (!saved_words(words) || only_a_hole(unmarked(words)))
        return "";
    if (any_saved && unmarked(words) == saved)
        return "";
    std::string file = start_directory[0] != '\0' ? write_into(start_directory, words) : "";
    const char *home = std::getenv("HOME");
    if (file.empty() && home != nullptr && *home != '\0')
        file = write_into(home, words);
    lost = file.empty();
    if (!lost) {
        saved = unmarked(words);
        any_saved = true;
    }
    return file;
}

std::string recover_note(const std::string &file)
{
    if (!file.empty())
        return "velmor: the changed expression is saved in " + file + "\n";
    return lost ? "velmor: the changed expression could not be saved\n" : "";
}

void recover_report(const std::string &file)
{
    std::fputs(recover_note(file).c_str(), stdout);
    std::fflush(stdout);
}
