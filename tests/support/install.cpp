// Every test program installs the layers above the reduction unit before its first test, as the
// program's main does, so each test may reach the unit as the editor does.
#include "digits/digits.h"
#include "match/match.h"
#include "prims/prims.h"

namespace {

const bool installed = [] {
    digits_install();
    prims_install();
    match_install();
    return true;
}();

}  // namespace
