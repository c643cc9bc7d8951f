// Searching the expression for the expression in pick buffer S1, and search and replace.
#pragma once
#include "syntax/stacks.h"

constexpr int FIND_HERE = 0;            // find: from the position at the cursor
constexpr int FIND_NEXT = 1;            // after the position at the cursor
constexpr int FIND_AFTER = 2;           // after the whole expression at the cursor
// Positions from the top of x to the first match of p's expression, or -1; x is consumed.
int find(edstack *p, edstack *x, int next);
// The commands finD (code 231) and nexT (232): the cursor moves onto the next occurrence of
// S1's expression; 1 found, 0 not.
int findexpr(int code);
// rePLACE with given parts (0 to 3) of search, replace and mode in the texts; the number of
// substitutions made.
int replexpr(int given, const char *search, const char *replace, const char *mode);
