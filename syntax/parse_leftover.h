// What the readers a choice point keeps answered to text left over. Such a reader is never
// changed, so where the same character, after the same word on B, reaches it again at a place
// whose text looks the same to every literal of a format, it and the readers above it pass the
// character up as before and the attempt ends as it ended then.
#pragma once
#include <cstddef>

// The character a (text left over) reaches the kept reader frame at text position pos: true
// with the attempt's answer in *result when it is known from an earlier attempt.
bool leftover_known(size_t frame, int a, long pos, int *result);
// A reader is called: what reached the kept readers since is not passed up unchanged.
void leftover_read();
// The attempt answers a with the text at pos: the kept readers the character passed learn it.
void leftover_answered(int a, long pos);
// Frames from index frames on are gone (0: all of them).
void leftover_forget(size_t frames);
