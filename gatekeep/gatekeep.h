// gatekeep's public interface: the option filter and the start of the revision-control tool.
// The tool's path is always a build-time constant handed in by main; nothing here reads it
// from the command line or the environment.
#pragma once

// Exit status when an argument is refused; the tool is never started then.
inline constexpr int gk_refused_status = 3;

// Index of the first refused argument in argv[1..argc-1], or 0 when every argument is accepted.
int gk_first_refused(int argc, const char* const argv[]);

// Filters the arguments and replaces the process with the tool at tool_path, handing on argv
// unchanged and an empty environment. Returns only on failure: gk_refused_status after a refusal
// (the message is on standard error), otherwise the failed start's result (-1) after a message
// naming the tool and the reason.
int gk_run(int argc, char* argv[], const char* tool_path);
