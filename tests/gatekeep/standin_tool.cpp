// A stand-in for the revision-control tool in gatekeep's tests: it writes the argument vector and
// the environment it was started with to standard output, one entry a line, and exits with 42 so
// that the tests can tell its exit status from the wrapper's own.
#include <cstdio>

extern char** environ;

int main(int argc, char* argv[])
{
    std::printf("argc=%d\n", argc);
    for (int i = 0; i < argc; ++i)
        std::printf("argv[%d]=%s\n", i, argv[i]);
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        std::printf("env=%s\n", *entry);
    return 42;
}
