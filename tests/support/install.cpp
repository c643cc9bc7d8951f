// Every test program installs the layers that lower layers call up to before its first test, as
// velmor's main does, so each test may reach the reduction unit and the translation as the
// program does.
#include "control/install.h"

namespace {

const bool installed = [] {
    install_layers();
    return true;
}();

}  // namespace
