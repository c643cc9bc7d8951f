// Translation between the editor and the reduction unit: `tored` turns the expression on top of
// an editor stack into reduction words (surface constructs rewritten, each rewritten
// constructor marked in its edit field, included files read in), `fromred` turns a reduction
// result back into editor words by reading those marks. Both leave the expression in prefix
// order, first word on top. toreduce.cpp owns the way there, the messages and the word-vector
// helpers both use; fromreduce.cpp the way back.
#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "syntax/stacks.h"

// Words both ways write and read.
constexpr edword MARKED_TRUE = 0x02050103;    // `true` with edit field 0x01 (head)
constexpr edword MARKED_FALSE = 0x01050103;   // `false` with edit field 0x01 (tail)
constexpr edword HEAD_FN = 0x00630011, TAIL_FN = 0x00640011;
constexpr edword DISON_FN = 0x005D0031, MAPS_FN = 0x005F0031, MAPS__FN = 0x00600031,
                 ONEOF_FN = 0x00610031, SUCCESS_FN = 0x00620031;

// Construct marks (edit fields) of the constructors the way there rewrites and the way back
// reads.
constexpr edword MK_IF = 0x01, MK_INFIX = 0x02, MK_CALL = 0x07, MK_PRED = 0x08, MK_CONS = 0x09,
                 MK_LET = 0x0A, MK_LETP = 0x0B, MK_SUCCESS = 0x0E, MK_INTERNAL = 0x0F;

// Answers of tored (negative codes index tormsg by their negation).
constexpr int TR_OK = 0;            // translated
constexpr int TR_NOFILE = 2;        // warning: a file could not be included (errfn names it)
constexpr int TR_FAULT = -1;        // malformed construct (no message of its own)
constexpr int TR_HOLE = -4;         // "Can't reduce #"
constexpr int TR_DOUBLE = -7;       // "Double-defined function"
constexpr int TR_WHENS = -19;       // "WHEN's are incompatible"

constexpr int NTORMSG = 21;
extern const char *const tormsg[NTORMSG];   // translator messages, by negated code
constexpr int ERRFN_SIZE = 256;
extern char errfn[ERRFN_SIZE];      // the file whose inclusion failed (with TR_NOFILE)
extern int doub_def;                // 1: definitions are not checked for duplicate names

// The files that inclusions name (`$x`, `^x`, `!x`) are the editor's expression files, a layer
// above the translation; the editor fills this record at start-up (files_install).
struct IncludeFiles {
    // Loads the one expression of file name (kind FK_IO or FK_RED) onto target, mirrored as
    // transport leaves it; true when read, also from another version.
    bool (*load)(edstack *target, const char *name, int kind);
    // The full name of file name of the kind, which becomes its current file name; or null.
    const char *(*complete)(const char *name, int kind);
};
extern IncludeFiles include_files;

// Translates the expression on top of src (removing it) onto dst, first word on top; answers
// TR_OK, TR_NOFILE or the first error met (the expression is translated to its end anyway).
int tored(edstack *src, edstack *dst);
// Translates the reduction result on top of src (removing it) onto dst in editor order and
// answers the first contradiction between a construct and its mark ("from_red: Error in
// ..."), whose construct is translated in its plain form, or an empty text. flag is recorded
// only.
std::string fromred(edstack *src, edstack *dst, int flag);

// One whole expression popped from the top of st, in reading order (first word first): a
// constructor with its sub-expressions, a multi-word atom, or a flat word run with its marks.
std::vector<edword> take_expr(edstack *st);
// The index just after the expression that starts at v[i] (never beyond v.size()).
size_t expr_end(const std::vector<edword> &v, size_t i);
// How deep the constructors of the expression at v[0] nest (0 for an atom).
size_t nesting(const std::vector<edword> &v);
// The characters of the atom that starts at v[i]; i moves past it.
std::string atom_chars(const std::vector<edword> &v, size_t &i);
// Appends an atom of the characters of s, each word tagged tag and every word but the last with
// bit 0 set.
void put_atom(const std::string &s, edword tag, std::vector<edword> &out);
