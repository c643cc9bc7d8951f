// Indexes over the syntax tables for the searches of search.cpp: the rows of a format table by
// the first byte of their format and by their key, and the rows of a name table by name. Each
// list keeps row order, so a search through an index finds the row a search of every row finds.
// An index is made the first time a table is searched and lives as long as the program.
#pragma once
#include <string_view>
#include <vector>
#include "syntax/syntax.h"

// Rows of table whose format starts with byte c (a byte that can start a literal), in order.
const std::vector<int> &rows_starting(const kwrow *table, int n, unsigned char c);
// Rows of table whose key is key, in order.
const std::vector<int> &rows_keyed(const kwrow *table, int n, edword key);
// The first row of a name table whose name is name, or -1.
int first_named(const char *const *words, int n, std::string_view name);
int first_named(const functrow *table, int n, std::string_view name);
