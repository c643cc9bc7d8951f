// Writes the velmor side of the peer benchmarks: each program's text typed through the parser
// at an empty expression and saved by the editor's own saveexpr as an Input/Output file in the
// directory given as the only argument.
#include "control/install.h"
#include "control/startup.h"
#include "editor/files.h"
#include "syntax/parser.h"
#include "terminal/session.h"
#include "terminal/terminal.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const struct {
    const char *name;
    const char *text;
} programs[] = {
    {"fib25", "def Fib [ N ] = if ( N lt 2 ) then N else ( Fib [ ( N - 1 ) ] + Fib [ ( N - 2 ) ] ) "
              "in Fib [ 25 ]"},
    {"fib27", "def Fib [ N ] = if ( N lt 2 ) then N else ( Fib [ ( N - 1 ) ] + Fib [ ( N - 2 ) ] ) "
              "in Fib [ 27 ]"},
    {"ack36", "def Ack [ M, N ] = if ( M eq 0 ) then ( N + 1 ) "
              "else Ack [ ( M - 1 ), if ( N eq 0 ) then 1 else Ack [ M, ( N - 1 ) ] ] "
              "in Ack [ 3, 6 ]"},
    {"loop6", "def Loop [ I, N ] = if ( I ge N ) then I else Loop [ ( I + 1 ), N ] "
              "in Loop [ 0, 1000000 ]"},
    {"loop7", "def Loop [ I, N ] = if ( I ge N ) then I else Loop [ ( I + 1 ), N ] "
              "in Loop [ 0, 10000000 ]"},
};

bool save_text(const std::string &path, const std::string &text)
{
    for (edstack *st : {&E, &A, &M, &M1, &B, &U, &S0})
        clearstack(st);
    push(&E, EMPTY_EXPRESSION);
    std::vector<char> line(text.begin(), text.end());
    line.resize(LBUF_SIZE, '\0');
    lpos = lmxpos = static_cast<int>(text.size());
    if (input(line.data(), LBUF_SIZE, 1) != 1) {
        std::fprintf(stderr, "does not parse: %s\n", text.c_str());
        return false;
    }
    if (saveexpr(&E, path.c_str(), 1, FK_IO) != 0) {
        std::fprintf(stderr, "cannot save %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s directory\n", argv[0]);
        return 2;
    }
    install_layers();
    batch = 1;
    if (createstacks() != 1)
        return 1;
    for (const auto &p : programs)
        if (!save_text(std::string(argv[1]) + "/" + p.name + ".ed", p.text))
            return 1;
    return 0;
}
