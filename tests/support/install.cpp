// Every test program installs the layers that lower layers call up to before its first test, as
// the program's main does: digits, prims and match for the reduction unit, the expression files
// for the translation's inclusions.
#include "digits/digits.h"
#include "editor/files.h"
#include "match/match.h"
#include "prims/prims.h"

namespace {

const bool installed = [] {
    digits_install();
    prims_install();
    match_install();
    files_install();
    return true;
}();

}  // namespace
