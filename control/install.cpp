// The one place that fills the records through which lower layers call the layers above them:
// velmor's main calls it first, and so does every test program.
#include "control/install.h"
#include "digits/digits.h"
#include "editor/files.h"
#include "match/match.h"
#include "prims/prims.h"

void install_layers()
{
    digits_install();
    prims_install();
    match_install();
    files_install();
}
