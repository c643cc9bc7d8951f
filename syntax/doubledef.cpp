// The check for a name defined twice: the translation calls it on the list of function names
// of a definition block. The names are parked on aux while they are compared and put back, so
// the stacks are unchanged afterwards; names of any length and number are compared.
#include <algorithm>
#include <string>
#include <vector>
#include "syntax/edit.h"
#include "syntax/display.h"
#include "syntax/walk.h"

int trace = 0;

namespace {

constexpr int LISTING_TRACE = 7;    // trace level from which both stacks are listed

void listing(const edstack *st, const edstack *aux, const char *sttitle, const char *auxtitle)
{
    if (trace < LISTING_TRACE)
        return;
    dsplstack(st, sttitle, 1, 0);
    dsplstack(aux, auxtitle, 1, 0);
}

// The characters of the name on top of st (read on a copy of its record).
std::string nameof(const edstack *st)
{
    edstack copy{};
    asgnst(&copy, st);
    std::string name;
    edword first = popnf(&copy);
    if (!ischarword(first))
        return name;
    auto add = [&name](edword w) { name.push_back(static_cast<char>(wordchar(w))); };
    add(first);
    walk_atom(first, popping<popnf>(&copy), add);
    return name;
}

} // namespace

int chkdopp(edstack *st, edstack *aux)
{
    edword c = topof(st);
    if (!isconstr(c) || arity(c) < 2)
        return 1;
    listing(st, aux, "e vor chkdopp", "b vor chkdopp");
    move(st, &M);
    std::vector<std::string> names;
    bool repeated = false;
    for (edword i = 0; i < arity(c) && !repeated; ++i) {
        std::string name = nameof(st);
        transport(st, aux);
        repeated = std::find(names.begin(), names.end(), name) != names.end();
        names.push_back(std::move(name));
    }
    for (size_t i = 0; i < names.size(); ++i)
        transport(aux, st);
    move(&M, st);
    listing(st, aux, "e nach chkdopp", "b nach chkdopp");
    return repeated ? 0 : 1;
}
