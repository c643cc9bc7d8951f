// An expression typed as text through the parser (batch mode, at an empty expression) and saved
// by the editor's own saveexpr as an Input/Output file: how the batch tests and the peer
// benchmarks make their expression files.
#pragma once
#include <string>
#include <vector>

#include "control/startup.h"
#include "editor/files.h"
#include "syntax/parser.h"
#include "terminal/session.h"
#include "terminal/terminal.h"

enum class TypedSave { saved, no_stacks, not_parsed, not_saved };

inline TypedSave save_typed(const char *file, const std::string &text)
{
    if (E.top == nullptr && createstacks() != 1)
        return TypedSave::no_stacks;
    batch = 1;
    for (edstack *st : {&E, &A, &M, &M1, &B, &U, &S0})
        clearstack(st);
    push(&E, EMPTY_EXPRESSION);
    std::vector<char> line(text.begin(), text.end());
    line.resize(LBUF_SIZE, '\0');
    lpos = lmxpos = static_cast<int>(text.size());
    if (input(line.data(), LBUF_SIZE, 1) != 1)
        return TypedSave::not_parsed;
    return saveexpr(&E, file, 1, FK_IO) == 0 ? TypedSave::saved : TypedSave::not_saved;
}
