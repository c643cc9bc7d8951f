// The option filter: which arguments gatekeep lets through to the revision-control tool.
// Operands (anything not beginning with '-') always pass; an option passes when its second
// character is a permitted letter, and the rest of it (a message, a revision) is never examined.
#include "gatekeep.h"

#include <string_view>

namespace {

// The harmless option letters; the test is case-sensitive (-l passes, -L does not).
// To permit another option, add its letter here.
constexpr std::string_view permitted_letters = "Icilmnqtu";

// True when the option letter (the argument's second character) may be handed on. A lone "-"
// has the terminating NUL as its second character, which is never permitted.
constexpr bool permitted(char letter)
{
    return letter != '\0' && permitted_letters.find(letter) != std::string_view::npos;
}

static_assert(permitted('l') && permitted('I') && !permitted('L') && !permitted('\0'));

} // namespace

int gk_first_refused(int argc, const char* const argv[])
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (argument[0] == '-' && !permitted(argument[1]))
            return i;
    }
    return 0;
}
