// What the message line adds to a reduction's step report (reqnotice.cpp).
#pragma once
#include <string>
#include "reduce/reduce.h"

// Why an application stayed unreduced, else "heap compaction initiated." when the heap was
// compacted (once, however often it was), else "".
std::string request_notice(const ParmRecord &p);
