// The editor's entry, called by the main loop. Defined in control/editor_entry.cpp.
#pragma once
#include "editor/editstate.h"

int editor(editstate *st);              // 0 editing, 2 batch, -1 failure already reported
