// The reduction unit's single entry and everything that crosses between the editor and the unit:
// the transfer buffer of reduction words, the parameter record `Parms` (memory sizes, step
// budget, number format and stop options going in; steps left, times, errors and events coming
// back) and the codes of the commands and answers in its field redcmd. The record is plain data;
// the reduction unit reads and writes it only while `reduce` runs.
#pragma once
#include <cstdint>

constexpr int ERRMES_SIZE = 80;     // size of the errmes text field

// The default memory ceiling in megabytes: half the machine's memory, within what the unit's
// 32-bit offsets address.
int32_t default_memceiling();
// The largest memory ceiling in megabytes.
constexpr int32_t MAX_MEMCEILING = 4095;

struct ParmRecord {
    int32_t pagesize = 128;         // capacity of the transfer buffer in words
    int32_t redcmd = 1;             // command of the next reduce call; the unit answers 8 or 32
    int32_t redcount = 999999;      // reduction steps allowed; the unit writes back the steps left
    int32_t div_precision = 5;      // division precision in decimal digits
    int32_t truncation = 5;         // truncation setting of digit arithmetic
    int32_t heapdes = 200;          // number of descriptors of the heap
    int32_t heapsize = 250000;      // size of the heap in bytes
    int32_t qstacksize = 10000;     // starting size of the stacks E, A and Hilf
    int32_t mstacksize = 10000;     // size of the stacks M and M1
    int32_t istacksize = 10000;     // size of the stack I
    int32_t formated = 0;           // scalar format: 1 fixformat, 0 varformat
    int32_t base = 10000;           // number base of digit numbers, 10 to 65535
    int32_t beta_count = 0;         // count beta reductions only
    int32_t errorflag = 0;          // 1 when the last request ended in a fatal error
    double tpre = 0.0;              // seconds of pre-processing (or pre-load)
    double tpro = 0.0;              // seconds of processing (or waiting)
    double tpos = 0.0;              // seconds of post-processing
    double tges = 0.0;              // seconds in all
    char errmes[ERRMES_SIZE] = {};  // message of a fatal error; going in, the I/O file's base name
    int32_t prepfile = 0;           // descriptor of the file a preprocess request writes to
    int32_t mult_precision = -1;    // multiplication precision in decimal digits
    int32_t debug_info = 0;         // 1 stop at STOP, 2 stop at irreducible, 0x100 STOP, 0x200 ERROR
    int32_t add_par1 = 0;           // ALWAYS_CHANGED: treat every expression as changed
    int32_t add_par2 = 0;           // spare value, kept in the init file only
    int32_t no_interact = 0;        // 1 when interactions are not allowed in the reduced expression
    const char *start_dir = nullptr;    // the program's starting directory
    const char *ia_instream = nullptr;  // file name given with -x
    const char *ia_outstream = nullptr; // file name given with -y
    int32_t memceiling = default_memceiling();  // megabytes the unit's memory may grow to
    int32_t compactions = 0;        // heap compactions of the last request
    char notice[ERRMES_SIZE] = {};  // why the last request left an application unreduced, or ""
};

// add_par1 bit (the editor's: the unit does not read it)
constexpr int32_t ALWAYS_CHANGED = 2;

// debug_info bits
constexpr int32_t DEBUG_STOP_AT_STOP = 1;
constexpr int32_t DEBUG_STOP_AT_IRREDUCIBLE = 2;
constexpr int32_t DEBUG_STOP_OCCURRED = 0x100;
constexpr int32_t DEBUG_ERROR_OCCURRED = 0x200;

extern ParmRecord Parms;            // the process's one parameter record

// Copies pagesize..errorflag, mult_precision, the text of errmes, debug_info, add_par1, add_par2.
void assgnparms(ParmRecord *dst, const ParmRecord *src);

// Commands of a request (redcmd going in) and the answers of a paged result (coming back).
enum RedCommand : int32_t {
    CMD_INIT = 1,               // lay out the heap and the stacks, set the number format
    CMD_LOAD = 2,               // one page of the expression from the transfer buffer
    CMD_REDUCE = 4,             // the last page, then reduce and answer the first result page
    CMD_SEND = 8,               // the next result page; as an answer: more pages follow
    CMD_FORMAT = 16,            // set the number format
    CMD_DONE = 32,              // answer: the last result page is in the buffer
    CMD_PREPROCESS = 64,        // the last page, then preprocess into parms->prepfile
    CMD_STOP = 8192,            // the end of the editing: nothing to do
    CMD_ENVIRONMENT = 16384,    // list the unit's environment on standard output
};

// Words of the transfer buffer that stand for a whole expression. Both have the value of the
// unit's traversal bottom, which no expression holds.
constexpr uint32_t UNCHANGED_EXPR = 0x04000003;  // going in: reduce on from the last result
constexpr uint32_t NO_RESULT = 0x04000003;       // coming back: the request failed, errmes says
                                                 // why; the editor keeps its own expression

// Performs the command in parms->redcmd; results are in Bottom, *Counter and *parms.
void reduce(uint32_t *Bottom, int32_t *Counter, ParmRecord *parms);
