// Inside pattern matching: the instruction words of a compiled pattern, the layout of the
// compiled pattern vector, the machine's entry and the three answers of a clause attempt. Only
// the files of match/ include this header; the rest of the unit reaches them through match.h.
#pragma once
#include <cstdint>
#include "reduce/words.h"

// Instruction words. Bit 4 set (the A_ forms): the instruction works on the whole argument,
// clear: on the current element of the list being matched. Operands follow the word inline.
//
//   word        name             operands            purpose
constexpr uint32_t JMP2 = 0x01000002;            // -                 skip the next two words
constexpr uint32_t INCR = 0x03000001;            // -                 skip one element
constexpr uint32_t TESTN = 0x05010001;           // n, distance       enter a list of n elements
constexpr uint32_t A_TESTN = 0x05010011;
constexpr uint32_t TESTV = 0x05020001;           // minimum, distance enter a list of at least minimum
constexpr uint32_t A_TESTV = 0x05020011;         //                   elements; opens a frame
constexpr uint32_t LOAD = 0x07000001;            // -                 bind the element / argument
constexpr uint32_t A_LOAD = 0x07000011;
constexpr uint32_t RETURN = 0x09000001;          // -                 leave a nested list
constexpr uint32_t EOT = 0x10000001;             // -                 end of the program
constexpr uint32_t STR_TEST = 0x11010001;        // string            equal string
constexpr uint32_t A_STR_TEST = 0x11010011;
constexpr uint32_t DIG_TEST = 0x11020001;        // digit number      equal digit number
constexpr uint32_t A_DIG_TEST = 0x11020011;
constexpr uint32_t SCAL_TEST = 0x11030001;       // scalar            equal scalar
constexpr uint32_t A_SCAL_TEST = 0x11030011;
constexpr uint32_t MATRIX_TEST = 0x11040001;     // matrix            equal matrix
constexpr uint32_t A_MATRIX_TEST = 0x11040011;
constexpr uint32_t BOOL_TEST = 0x11050001;       // boolean word      equal boolean
constexpr uint32_t A_BOOL_TEST = 0x11050011;
constexpr uint32_t TY_TEST = 0x11060001;         // type code         a value of the type
constexpr uint32_t A_TY_TEST = 0x11060011;
constexpr uint32_t NIL_TEST = 0x11070001;        // -                 the empty list
constexpr uint32_t A_NIL_TEST = 0x11070011;
constexpr uint32_t VECTOR_TEST = 0x11100001;     // vector            equal vector
constexpr uint32_t A_VECTOR_TEST = 0x11100011;
constexpr uint32_t TVECTOR_TEST = 0x11110001;    // tvector           equal transposed vector
constexpr uint32_t A_TVECTOR_TEST = 0x11110011;
constexpr uint32_t NILSTRING_TEST = 0x11140001;  // -                 the empty string
constexpr uint32_t A_NILSTRING_TEST = 0x11140011;
constexpr uint32_t IN_TEST = 0x11150001;         // character set     the element just skipped is in it
constexpr uint32_t IN_TEST1 = 0x11160001;        // character set     the element is in it; consume it
constexpr uint32_t A_LI_CHECK = 0x11150011;      // -                 a list pattern meets no string
constexpr uint32_t LI_CHECK = 0x11160011;
constexpr uint32_t A_STR_CHECK = 0x11170011;     // -                 a string pattern meets no list
constexpr uint32_t STR_CHECK = 0x11180011;
constexpr uint32_t LOAD_ARITY = 0x12000001;      // -                 bind the length
constexpr uint32_t A_LOAD_ARITY = 0x12000011;
constexpr uint32_t SKIPSKIP = 0x13000001;        // remaining         ... with backtracking
constexpr uint32_t IN_SKIPSKIP = 0x13000002;     // remaining         restricted ... or .+, backtracking
constexpr uint32_t LA_SKIPSKIP = 0x14000001;     // remaining         last ... of a list
constexpr uint32_t LA_IN_SKIPSKIP = 0x14000002;  // remaining         last restricted skip of a list
constexpr uint32_t L_LOAD_B = 0x15000001;        // -                 close a slice
constexpr uint32_t L_LOAD_A = 0x16000001;        // -                 open a slice
constexpr uint32_t AS_LOAD = 0x17000001;         // -                 bind the element just matched
constexpr uint32_t PM_DOLL = 0x18000001;         // remaining         $ with backtracking
constexpr uint32_t IN_PM_DOLL = 0x18000002;      // remaining         $ restricted to a set
constexpr uint32_t PM_CUTT = 0x19000001;         // -                 commit a $
constexpr uint32_t END_DOLL = 0x20000001;        // -                 the list must be exhausted
constexpr uint32_t GEN_BLOCK = 0x21000001;       // -                 one more frame on the list
constexpr uint32_t ATOM_TEST = 0x23000001;       // constant word     equal atom
constexpr uint32_t A_ATOM_TEST = 0x24000001;
constexpr uint32_t DEL_BLOCKS = 0x25000001;      // k                 drop k frames

// Compiled pattern vector (a heap block):
//   [0] size in words   [1] patterns of the clause   [2] k, the index of the variable count
//   [3] EXPR of the pattern (owned)   [4] m, program words with EOT   [5 .. 4+m] the program
//   [k = 5+m] nv   [k+1 .. k+nv] the variable names (owned): [k+1] is number variable 0
constexpr uint32_t PV_PATTERNS = 1;
constexpr uint32_t PV_VARS = 2;
constexpr uint32_t PV_EXPR = 3;
constexpr uint32_t PV_LENGTH = 4;
constexpr uint32_t PV_PROGRAM = 5;

// Moves the pattern on E to A for storing; the compiler collects the variables' names as it
// emits their loading instructions.
void pm_patvar();

// The matching machine: runs the compiled pattern vector against arg. PM_MATCH leaves the
// bindings on I above a bottom marker and the return marker on M; the other answers leave
// nothing behind.
constexpr int PM_NOMATCH = 0;
constexpr int PM_MATCH = 1;
constexpr int PM_UNDECIDED = 3;
int pm_am(uint32_t vector, uint32_t arg);

// Answers of a clause attempt.
constexpr uint32_t FAILURE = 0x03050003;    // the pattern does not match
constexpr uint32_t SUCCESS = 0x04050003;    // matched, no guard: the body is on E
constexpr uint32_t UNDECIDED = 0x09050003;  // the machine could not decide
constexpr uint32_t PM_GUARD = 14525;        // matched: the guard is on E for evaluation

// The trace name of a program word ("%-8.8x " for any other word).
const char *pm_translate(uint32_t word);

// Clause indexes of a lone when's NOMAT.
constexpr uint32_t WHEN_FIRST = 65535;  // made when the when was applied
constexpr uint32_t WHEN_GUARD = 65534;  // the same after its guard was evaluated

// The skip constants and the constructors of the pattern forms.
constexpr uint32_t PM_SKIP_MASK = 0xFFFF001F;
constexpr uint32_t PM_SKIP_ONE = WILDCARD;      // .
constexpr uint32_t PM_SKIP_ANY = 0x07050003;    // ...
constexpr uint32_t PM_SKIP_TO = 0x08050003;     // $
constexpr uint32_t PM_SKIP_PLUS = 0x0D050003;   // .+
constexpr uint32_t AS_CODE = 0xA8;           // as p v
constexpr uint32_t LISTLEN_CODE = 0xB8;      // list v p
constexpr uint32_t IN_CODE = 0x1E;           // "in skip set"
