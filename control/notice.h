// The notice of a batch reduction on standard error (notice.cpp).
#pragma once

// Writes "program: notice" on standard error when the last request left an application
// unreduced because its result would pass a limit; true when it did (the run ends with 3).
bool refusal_on_stderr(const char *program);
