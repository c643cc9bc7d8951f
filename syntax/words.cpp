// Editor tables: the expression types etptb, the reserved words kwrds, the file-version
// translation newetb and the duplicate-definition offsets fkt. Row order and every value are
// fixed: files, the syntax table and the parser index etptb by the expression type of a word.
// To add an expression type: append a row (the type is the row number, at most 63) and raise
// NETYPES in words.h; the class bits are listed in words.h.
#include "syntax/words.h"

// etptb: {accepts (bits 0-31, 32-63)}, {class (bits 0-31, 32-63)}, placeholder.   // type
const etprow etptb[NETYPES] = {
    {{0x00000001, 0x00000000}, {0x00080001, 0x00000000}, "<expr>"},                  // 0
    {{0x00020001, 0x00000000}, {0x00080001, 0x00000000}, "<expr_list>"},             // 1
    {{0x00000002, 0x00000000}, {0x20200007, 0x00000003}, "<var>"},                   // 2
    {{0x00020002, 0x00000000}, {0x20200007, 0x00000003}, "<var_list>"},              // 3
    {{0x00000400, 0x00000000}, {0x00000401, 0x00000000}, "<cond_expr>"},             // 4
    {{0x00000004, 0x00000000}, {0x00200005, 0x00000000}, "<lambdabar_expr>"},        // 5
    {{0x00000008, 0x00000000}, {0x00000009, 0x00000000}, "<setelement>"},            // 6
    {{0x00020008, 0x00000000}, {0x00000009, 0x00000000}, "<setelem_list>"},          // 7
    {{0x00000010, 0x00000000}, {0x20000099, 0x00000001}, "<number>"},                // 8
    {{0x00020010, 0x00000000}, {0x20000099, 0x00000001}, "<number_list>"},           // 9
    {{0x00000020, 0x00000000}, {0x20000129, 0x00000001}, "<bool>"},                  // 10
    {{0x00020020, 0x00000000}, {0x20000129, 0x00000001}, "<bool_list>"},             // 11
    {{0x00000040, 0x00000000}, {0x10000249, 0x00000000}, "<string>"},                // 12
    {{0x00020040, 0x00000000}, {0x10000249, 0x00000000}, "<string_list>"},           // 13
    {{0x00000800, 0x00000000}, {0x00000801, 0x00000000}, "<set>"},                   // 14
    {{0x00024000, 0x00000000}, {0x00006001, 0x00000000}, "<number_mat_rows>"},       // 15
    {{0x00028000, 0x00000000}, {0x0000A001, 0x00000000}, "<bool_mat_rows>"},         // 16
    {{0x00030000, 0x00000000}, {0x00012001, 0x00000000}, "<string_mat_rows>"},       // 17
    {{0x00020080, 0x00000000}, {0x00000081, 0x00000000}, "<number_mat_elements>"},   // 18
    {{0x00020100, 0x00000000}, {0x00000101, 0x00000000}, "<bool_mat_elements>"},     // 19
    {{0x00020200, 0x00000000}, {0x00000201, 0x00000000}, "<string_mat_elements>"},   // 20
    {{0x00021000, 0x00000000}, {0x20001001, 0x00000001}, "<mat_mat_elements>"},      // 21
    {{0x00022000, 0x00000000}, {0x00002001, 0x00000000}, "<mat_mat_row_list>"},      // 22
    {{0x00040000, 0x00000000}, {0x00040000, 0x00000000}, "<fdec>"},                  // 23
    {{0x00060000, 0x00000000}, {0x00040000, 0x00000000}, "<fdec_list>"},             // 24
    {{0x00080000, 0x00000000}, {0x00080001, 0x00000000}, "<def>"},                   // 25
    {{0x00000002, 0x00000000}, {0x00040002, 0x00000000}, "<var | fdec>"},            // 26
    {{0x00240001, 0x00000000}, {0x00240001, 0x00000000}, "<expr | fdec>"},           // 27
    {{0x00000001, 0x00000000}, {0x00000001, 0x00000000}, "<expr>"},                  // 28
    {{0x00200000, 0x00000000}, {0x00100007, 0x00000000}, "<fcall>"},                 // 29
    {{0x00080001, 0x00000000}, {0x00080001, 0x00000000}, "<expr | def>"},            // 30
    {{0x00400000, 0x00000000}, {0x00480001, 0x00000000}, "<when>"},                  // 31
    {{0x00420000, 0x00000000}, {0x00480001, 0x00000000}, "<when_list>"},             // 32
    {{0x00800000, 0x00000000}, {0x00800000, 0x00000000}, "<otherwise | end >"},      // 33
    {{0x20000000, 0x00000000}, {0x20000000, 0x00000000}, "<pattern>"},               // 34
    {{0x00020000, 0x00000001}, {0x20000000, 0x00000001}, "<pattern_list>"},          // 35
    {{0x02000000, 0x00000000}, {0x02000000, 0x00000000}, "<guarded_expr>"},          // 36
    {{0x04000000, 0x00000000}, {0x06000000, 0x00000000}, "<do_expr>"},               // 37
    {{0x00000001, 0x00000000}, {0x00000001, 0x00000000}, "<expr>"},                  // 38
    {{0x20000000, 0x00000001}, {0x20000000, 0x00000001}, "<pattern>"},               // 39
    {{0x08000000, 0x00000000}, {0x28000000, 0x00000001}, "<string_pattern>"},        // 40
    {{0x08020000, 0x00000000}, {0x28000000, 0x00000001}, "<str_pattern_list>"},      // 41
    {{0x10000000, 0x00000000}, {0x18000001, 0x08000000}, "<string>"},                // 42
    {{0x10020000, 0x00000000}, {0x18000001, 0x08000000}, "<string_elem>"},           // 43
    {{0x01000000, 0x00000000}, {0x21000000, 0x00000000}, "<n_pattern>"},             // 44
    {{0x40000000, 0x00000000}, {0x40080001, 0x00000000}, "<patt2>"},                 // 45
    {{0x40020000, 0x00000000}, {0x40080001, 0x00000000}, "<patt2_list>"},            // 46
    {{0x00000000, 0x00000001}, {0x20000000, 0x00000001}, "<pattern1>"},              // 47
    {{0x00000000, 0x00000002}, {0x00000000, 0x00000002}, "<skips>"},                 // 48
    {{0x00000000, 0x00000004}, {0x00000000, 0x00000004}, "<list>"},                  // 49
    {{0x00000000, 0x00000008}, {0x00000000, 0x00000008}, "<let>"},                   // 50
    {{0x00020000, 0x00000008}, {0x00000000, 0x00000008}, "<let_list>"},              // 51
    {{0x00000002, 0x00000000}, {0x00000002, 0x00000008}, "<var | let>"},             // 52
    {{0x00000000, 0x00000010}, {0x00000000, 0x00000010}, "<letp>"},                  // 53
    {{0x00020000, 0x00000010}, {0x00000000, 0x00000010}, "<letp_list>"},             // 54
    {{0x20000000, 0x00000000}, {0x20000000, 0x00000010}, "<pattern | letp>"},        // 55
    {{0x00000000, 0x00000020}, {0x00080001, 0x00000020}, "<when>"},                  // 56
    {{0x00020000, 0x00000020}, {0x00080001, 0x00000020}, "<when_list>"},             // 57
    {{0x00000000, 0x00000040}, {0x00080001, 0x00000040}, "<entry>"},                 // 58
    {{0x00020000, 0x00000040}, {0x00080001, 0x00000040}, "<entry_list>"},            // 59
    {{0x00000002, 0x00000080}, {0x00080003, 0x00000080}, "<var | sel>"},             // 60
};

// kwrds: a name equal to one of these is refused in a name position ("Keyword not expected").
// The historical order (ascending, except Matrix/Mat and svect/sub) is kept; searches are linear.
const char *const kwrds[NKWRDS] = {
    "Bool", "Cond", "Function", "Lambda", "List", "Matrix", "Mat", "Number", "Primfunc", "Scalar",
    "Set", "String", "Tree", "Tvector", "Vector", "ap", "as", "bmat", "bool", "btvect", "bvect",
    "case", "case_c", "cond", "def", "do", "else", "emptyset", "end", "error", "false", "from",
    "function", "guard", "if", "import", "in", "lambda", "let", "list", "mat", "match", "matrix",
    "mmat", "nil", "null", "num", "number", "otherwise", "primfunc", "rec", "scalar", "set", "smat",
    "stmat", "stop", "string", "stvect", "svect", "sub", "switch", "terminate", "then", "to",
    "tree", "true", "tvect", "tvector", "userfunc", "vect", "vector", "when",
};
// The count comes from NKWRDS, the same constant that sizes kwrds, so a search bounded by it stays
// inside the array: 72 names, valid indexes 0 to 71. Adding a name without raising NKWRDS fails to
// compile, because the array gets too many initialisers. Raising NKWRDS without adding a name does
// compile, but leaves a null pointer in the last row, which a string comparison would then
// dereference. Change both together. The extern declaration in words.h is also needed here: a
// const at namespace scope is otherwise private to its source file, and other files could not link
// to it.
const int nkwrds = NKWRDS;

// newetb: expression type stored by an older file version -> type of version 2.3 (-1: none).
const int newetb[NNEWETB] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9,  // 0-9
    10, 11, -1, -1, -1, -1, 12, 13, 14, -1,  // 10-19
    -1, -1, -1, -1, -1, -1, -1, -1, -1, 15,  // 20-29
    16, -1, -1, 17, 18, 19, -1, -1, 20, 21,  // 30-39
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31,  // 40-49
    32, 33, 34, 35, 36, 37, 38, 39,  // 50-57
};

// Unlike the other tables here, this one is writable and has no initialiser. Static storage makes
// all 400 entries zero at program start, and nothing resets them afterwards, so values written in
// one use are still there in the next until they are overwritten. There is one copy for the whole
// program, shared by every file that includes words.h. Valid indexes are 0 to NFKT - 1, that is 0
// to 399, and a plain array does not check them, so code that fills it has to stop at NFKT itself.
// The entries are offsets rather than pointers, so they mean something only together with the name
// store they index.
int32_t fkt[NFKT];
