// Fuzz target of the typed-text parser: the input is typed into the empty expression at the
// cursor as a line of at most one input line's length; a text that parses is saved and loaded
// back, and must come back word for word, and is then translated for the reduction unit.
#include <cstdlib>
#include <cstring>
#include <vector>
#include "control/startup.h"
#include "editor/files.h"
#include "syntax/parser.h"
#include "syntax/stacks.h"
#include "terminal/session.h"
#include "terminal/terminal.h"
#include "transl/transl.h"
#include "fuzz_target.h"

namespace {

// The words of the whole expression, marks cleared.
std::vector<edword> expression_words()
{
    edstack copy{};
    asgnst(&copy, &E);
    std::vector<edword> words;
    for (edword w; (w = popnf(&copy)) != 0;)
        words.push_back(clearmarks(w));
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &folder = fuzz::batch_process();
    std::vector<char> line(LBUF_SIZE, '\0');
    size_t n = std::min(size, static_cast<size_t>(LBUF_SIZE - 1));
    std::memcpy(line.data(), data, n);
    n = std::strlen(line.data());
    fuzz::empty_stacks();
    init_back(0);
    push(&E, EMPTY_EXPRESSION);
    lpos = lmxpos = static_cast<int>(n);
    if (input(line.data(), LBUF_SIZE, 1) == 1) {
        std::vector<edword> typed = expression_words();
        std::string file = folder + "typed.ed";
        if (saveexpr(&E, file.c_str(), 1, FK_IO) == 0) {
            fuzz::empty_stacks();
            push(&E, EMPTY_EXPRESSION);
            if (rdfile(file.c_str()) != LOAD_OK || expression_words() != typed)
                std::abort();
        }
        doub_def = 0;
        tored(&E, &R);
    }
    fuzz::empty_stacks();
    return 0;
}
