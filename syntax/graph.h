// Pictures of expressions: the tree of an expression as a graph in Graphviz's dot language.
// One node per constructor, name or constant, labelled with the text the listing shows for it
// (a constructor with a `·` in the place of each sub-expression; a string whole); edges go to
// the sub-expressions in argument order. Equal compound parts are one node, drawn once; a name
// or constant is drawn where it stands.
#pragma once
#include <cstdio>

#include "syntax/stacks.h"

// Writes the graph `name` (an identifier) of the expression on top of st, which is left as it
// is. Answers 0, or -1 when a write to out failed.
int graph_stream(FILE *out, const edstack *st, const char *name);
