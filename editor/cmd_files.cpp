// The file commands: save and load in editor form and in reduction form, read a text file,
// the library directories and extensions of the seven file kinds, and the init file's name.
// A command given no file name proposes the kind's current file on the input line.
#include "editor/editstate.h"
#include "terminal/session.h"
#include "editor/commands.h"
#include "editor/files.h"
#include "editor/params.h"
#include "syntax/stacks.h"
#include "terminal/terminal.h"
#include "transl/transl.h"

#include <cstdio>
#include <cstring>

namespace {

// The file name of a command, completed for kind: editfil[kind], or null after "Invalid
// Parameter" or an empty answer to prompt. *par moves past the name.
const char *file_param(const char **par, const char *prompt, int kind)
{
    char name[EDITFIL_SIZE];
    int n = param_word(par, name, NAME_MAX_LEN);
    if (n == 0)
        n = ask_word(prompt, editfil[kind], name, NAME_MAX_LEN);
    if (n == 0)
        return nullptr;
    const char *path = n > 0 ? chkfilname(name, kind) : nullptr;
    if (!path)
        message(MSG_ROW, TEXT_COL, INVALID_PARAMETER);
    return path;
}

// The count after a file name: 1 when none is given; false after "Invalid Parameters".
bool count_param(const char *par, int *count)
{
    *count = 1;
    if (*par == '\0')
        return true;
    if (param_number(&par, count) && *par == '\0' && *count >= 1)
        return true;
    message(MSG_ROW, TEXT_COL, INVALID_PARAMETERS);
    return false;
}

// The file and count of a load, with U and U2 emptied for it; null after a refusal.
const char *load_params(const char *par, const char *prompt, int kind, int *count)
{
    const char *path = file_param(&par, prompt, kind);
    if (!path || !count_param(par, count))
        return nullptr;
    clearstack(&U);
    clearstack(&U2);
    return path;
}

int save_kind(edstack *st, const char *par, const char *prompt, int kind)
{
    const char *path = file_param(&par, prompt, kind);
    int count;
    if (!path || !count_param(par, &count))
        return -1;
    message(MSG_ROW, TEXT_COL, "Please wait");
    res_save(saveexpr(st, path, count, kind), count, editfil[kind]);
    return 0;
}

}  // namespace

int cmd_save(const char *par) { return save_kind(&E, par, "Please enter Outputfilename", FK_IO); }

int cmd_get(const char *par)
{
    int count;
    const char *path = load_params(par, "Please enter Inputfilename", FK_IO, &count);
    if (!path)
        return -1;
    LoadCode code = loadexpr(&U, path, count, FK_IO);
    res_read(code, count, editfil[FK_IO], &U, &U2, 0);
    clearstack(&U);
    clearstack(&U2);
    return 0;
}

int cmd_store(const char *par)
{
    clearstack(&R);
    clearstack(&R1);
    copysted(&E, &R);
    edword parent = topof(&M);
    if (istransparent(parent) && arity(parent) == arity(topof(&M1)))
        push(&R, clearmarks(parent));
    int code = tored(&R, &R1);
    clearstack(&R);
    if (code < 0) {
        message(MSG_ROW, TEXT_COL, code > -NTORMSG ? tormsg[-code] : "error in translation");
        clearstack(&R1);
        return -1;
    }
    int answer = save_kind(&R1, par, "Please enter Reductionfilename", FK_RED);
    clearstack(&R1);
    return answer;
}

int cmd_load(const char *par)
{
    int count;
    const char *path = load_params(par, "Please enter Reductionfilename", FK_RED, &count);
    if (!path)
        return -1;
    LoadCode code = loadexpr(&U, path, count, FK_RED);
    if (loaded(code)) {
        rtransp(&U, &U2);
        clearstack(&U);
        std::string contradiction = fromred(&U2, &U, 0);
        if (!contradiction.empty()) {
            message(MSG_ROW, TEXT_COL, contradiction.c_str());
            getunget();
        }
        clearstack(&U2);
        transport(&U, &U2);
        clearstack(&U);
        Changes = 1;
    }
    res_read(code, count, editfil[FK_RED], &U2, &U, 0);
    clearstack(&U);
    clearstack(&U2);
    return 0;
}

int cmd_read(const char *par)
{
    const char *path = file_param(&par, "Please enter Asciifilename", FK_ASCII);
    if (!path)
        return -1;
    scanfile(path);
    return 1;
}

int cmd_lib_or_ext(CmdCode code, const char *par)
{
    bool lib = code == EC_LIB;
    int kind = 0;
    if (!param_number(&par, &kind) || kind < 0 || kind >= FILE_KINDS)
        kind = 0;
    char *field = lib ? editlib[kind] : editext[kind];
    int max = (lib ? EDITLIB_SIZE : EDITEXT_SIZE) - 1;
    char value[EDITLIB_SIZE];
    int n = param_word(&par, value, max);
    if (n == 0) {
        char prompt[64];
        std::snprintf(prompt, sizeof prompt, lib ? "Please enter %s-Lib" : "Please enter %s-Extension",
                      filekindtb[kind].name);
        n = ask_word(prompt, field, value, max);
    }
    if (n < 0 || *par != '\0') {
        message(MSG_ROW, TEXT_COL, INVALID_PARAMETER);
        return -1;
    }
    if (n > 0)
        std::memcpy(field, value, static_cast<size_t>(n) + 1);
    char report[EDITLIB_SIZE + 64];
    std::snprintf(report, sizeof report, lib ? "%s-Lib is \"%s\"" : "%s-Extension is \"%s\"",
                  filekindtb[kind].name, field);
    message(MSG_ROW, TEXT_COL, report);
    return 0;
}

int cmd_initfile(const char *par)
{
    char name[sizeof initfile];
    int n = param_word(&par, name, sizeof initfile - 1);
    if (n == 0)
        n = ask_word("Please enter Initfilename", initfile, name, sizeof initfile - 1);
    if (n < 0 || *par != '\0') {
        message(MSG_ROW, TEXT_COL, INVALID_PARAMETER);
        return -1;
    }
    if (n > 0)
        std::memcpy(initfile, name, static_cast<size_t>(n) + 1);
    show_message("Initfilename is \"%s\"", initfile);
    return 0;
}

int cmd_saveparms(long date)
{
    show_message(saveparms(date) ? "Parameters written to %s\n" : "Can't write parameters to %s\n",
                 initfile);
    return 0;
}
