// The start-up wiring of the layers: every record through which a lower layer calls an upper
// one is filled here, before anything else runs. Defined in control/install.cpp.
#pragma once

void install_layers();  // digits, prims and match for the reduction unit; files for the translation
