// velmor-run's messages on standard error, each after the place it concerns as FILE:LINE:COLUMN.
// The editing layers write their batch messages on standard output; while velmor-run runs,
// these are caught in a scratch file instead, so that standard output carries the result only:
// velmor-run reports the failures itself, and the last words of a fatal end are passed on.
#pragma once
#include <cstdio>
#include <string>

// The place of byte offset in text, named name: "name:LINE:COLUMN", both counted from 1.
std::string text_place(const std::string &name, const std::string &text, long offset);
// Writes "place: text" on standard error.
void report_at(const std::string &place, const char *text);
// From now on standard output goes to the scratch file; answers a stream on the real standard
// output, or nullptr after a message. Messages caught are passed on under place (see below).
FILE *catch_messages();
// The place the messages caught from now on concern, and a message of velmor-run's own there.
void messages_concern(const std::string &place);
void report_concerned(const char *text);
// Drops the messages caught so far: velmor-run says itself what went wrong.
void drop_messages();
// Drops what is caught when velmor-run returns: only a fatal end passes on its last message.
struct MessagesCaughtUntilReturn {
    ~MessagesCaughtUntilReturn() { drop_messages(); }
};
