// Writes the velmor side of the peer benchmarks: each program's text typed through the parser
// at an empty expression and saved by the editor's own saveexpr as an Input/Output file in the
// directory given as the only argument.
#include "control/install.h"
#include "tests/support/typed_save.h"

#include <cstdio>
#include <string>

namespace {

// One row per output file. The name becomes the file's base name, so two rows with the same name
// would share one path. Its digits follow the program's size: ack36 calls Ack [ 3, 6 ], loop6
// counts to 10^6, and lstr3 and llist6 start from 30000 and 60000.
const struct {
    const char *name;
    // Adjacent literals are joined without a separator, so each piece but the last ends in a blank
    // to keep the words apart.
    const char *text;
} programs[] = {
    {"fib25", "def Fib [ N ] = if ( N lt 2 ) then N else ( Fib [ ( N - 1 ) ] + Fib [ ( N - 2 ) ] ) "
              "in Fib [ 25 ]"},
    {"fib27", "def Fib [ N ] = if ( N lt 2 ) then N else ( Fib [ ( N - 1 ) ] + Fib [ ( N - 2 ) ] ) "
              "in Fib [ 27 ]"},
    {"ack36", "def Ack [ M, N ] = if ( M eq 0 ) then ( N + 1 ) "
              "else Ack [ ( M - 1 ), if ( N eq 0 ) then 1 else Ack [ M, ( N - 1 ) ] ] "
              "in Ack [ 3, 6 ]"},
    {"ack37", "def Ack [ M, N ] = if ( M eq 0 ) then ( N + 1 ) "
              "else Ack [ ( M - 1 ), if ( N eq 0 ) then 1 else Ack [ M, ( N - 1 ) ] ] "
              "in Ack [ 3, 7 ]"},
    {"loop6", "def Loop [ I, N ] = if ( I ge N ) then I else Loop [ ( I + 1 ), N ] "
              "in Loop [ 0, 1000000 ]"},
    {"loop7", "def Loop [ I, N ] = if ( I ge N ) then I else Loop [ ( I + 1 ), N ] "
              "in Loop [ 0, 10000000 ]"},
    {"lstr3", "def B [ N, S ] = if ( N eq 0 ) then ldim(S) else B [ ( N - 1 ), lunite(S, 'ab`) ] "
              "in B [ 30000, '` ]"},
    {"llist6", "def P [ N, X ] = if ( N eq 0 ) then ldim(X) else P [ ( N - 1 ), lunite(X, < 1 >) ] "
               "in P [ 60000, nil ]"},
    {"lrev6", "def MK [ N, L ] = if ( N eq 0 ) then L else MK [ ( N - 1 ), lunite(< N >, L) ], "
              "R [ L, A ] = ap case when nil guard true do A, "
              "when < H, as ... T > guard true do R [ T, lunite(< H >, A) ] end to [ L ] "
              "in ldim(R [ MK [ 60000, nil ], nil ])"},
    {"lrevp6", "def MK [ N, L ] = if ( N eq 0 ) then L else MK [ ( N - 1 ), lunite(< N >, L) ] "
               "in ldim(reverse(MK [ 60000, nil ]))"},
};

}  // namespace

int main(int argc, char **argv)
{
    // argc counts the program name too, so 2 means exactly one argument. Status 2 marks a wrong
    // call, 1 a program that could not be saved.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s directory\n", argv[0]);
        return 2;
    }
    install_layers();
    for (const auto &p : programs) {
        // With the argument out, the first row goes to out/fib25.ed.
        const std::string file = std::string(argv[1]) + "/" + p.name + ".ed";
        // The first failure ends the run: files saved before it stay, and later rows are not
        // tried.
        if (save_typed(file.c_str(), p.text) != TypedSave::saved) {
            std::fprintf(stderr, "cannot type and save %s: %s\n", file.c_str(), p.text);
            return 1;
        }
    }
    return 0;
}
