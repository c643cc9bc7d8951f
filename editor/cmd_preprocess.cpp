// The command prepROCESS [file]: the expression at the cursor is preprocessed into a file of
// the Preprocessed kind and replaced by its reference `!Name`, through which later expressions
// use the file. The reference is left only where it leads back to the very file written (its
// base name reads as a name after `!`, the kind's directory and extension complete it to that
// file, and the reduction unit takes the at-sign name so made); otherwise the file is written
// and the expression stays, with a message.
#include "editor/commands.h"
#include "editor/files.h"
#include "editor/redcall.h"
#include "reduce/loadstore.h"
#include "syntax/edit.h"
#include "syntax/stacks.h"
#include "syntax/syntax.h"
#include "terminal/session.h"
#include "terminal/terminal.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

// The file's base name: after the last slash, without its last extension.
std::string base_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// A name the lexer reads as a user's name after `!`: a capital letter or `_`, then name
// characters, neither a reserved word nor a predefined function or interaction.
bool typed_as_name(const std::string &name)
{
    if (name.empty() || !((name[0] >= 'A' && name[0] <= 'Z') || name[0] == '_'))
        return false;
    for (char c : name)
        if (!isnamech(static_cast<unsigned char>(c)))
            return false;
    const char *p = name.c_str();
    auto predefined = [&](const functrow *table, int n) {
        int row = ispredfct(p, table, n);
        return row >= 0 && std::strlen(table[row].name) == name.size();
    };
    return iskwrd(p, kwrds, nkwrds) < 0 && !predefined(functions, nfunct) &&
           !predefined(interactions, nintact);
}

// Both names lead to one file.
bool same_file(const std::string &a, const std::string &b)
{
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The name of the reference that leads to the file written as path, or empty when none does.
std::string reference_to(const std::string &path)
{
    std::string name = base_of(path);
    if (!typed_as_name(name))
        return "";
    // The translation sends `!Name` as the name `@` followed by the completed file name.
    std::optional<std::string> named = completed_name(name.c_str(), FK_PREP);
    bool fits = named && 1 + named->size() <= static_cast<size_t>(NAME_LIMIT);
    return fits && same_file(*named, path) ? name : "";
}

// Replaces the expression at the cursor by `!name`, with the expression type of what it
// replaces; the pick buffer S0 keeps the expression, so that F5 brings it back.
void put_reference(const std::string &name)
{
    edword type = topof(&E) & ETYPE_MASK;
    discard_at_cursor();
    for (size_t k = name.size(); k-- > 0;)
        push(&E, settype(mkletter(static_cast<unsigned char>(name[k]), k + 1 < name.size()), ET_VAR));
    push(&E, mkconstr(ED_IMPORT, 1) | type);
}

}  // namespace

int cmd_preprocess(const char *par)
{
    char name[EDITFIL_SIZE];
    int n = param_word(&par, name, NAME_MAX_LEN);
    if (n == 0) {
        char base[EDITFIL_SIZE];
        getbase(base, FK_PREP);
        n = ask_word("Please enter Preproc-filename", base, name, NAME_MAX_LEN);
    }
    const char *completed = n > 0 && *par == '\0' ? chkfilname(name, FK_PREP) : nullptr;
    if (!completed) {
        message(MSG_ROW, TEXT_COL, INVALID_PARAMETERS);
        return -1;
    }
    std::string path = completed;
    if (!may_overwrite(path.c_str()))
        return 1;
    RedAnswer answer = preprocess_into(path.c_str());
    std::string reference = answer == RED_OK ? reference_to(path) : "";
    if (!reference.empty()) {
        put_reference(reference);
        Changes = 1;
    }
    clear_and_redraw();
    if (answer != RED_OK) {
        if (msg[0] != '\0')
            message(MSG_ROW, TEXT_COL, msg);
        return answer;
    }
    if (reference.empty()) {
        show_message("Wrote %s, but no !name leads to it: the expression stays", path.c_str());
        return 0;
    }
    return 1;
}
