// The shape of every instruction word of a compiled pattern: the operand words that follow it,
// which operand is a descriptor and of what class, and which words jump. The matching machine
// steps over operands with this table, and the preprocessed-file service walks stored programs
// with it (through red_match.pm_instr), so both read a program the same way.
// To add an instruction: one row here, its case in the machine's step, its name in pm_translate.
#include <array>
#include <cstddef>
#include "match/match.h"
#include "match/pmint.h"
#include "reduce/words.h"

namespace {

struct Row {
    uint32_t word;
    PmInstr shape;
};

// word              operands  descriptor class  fixed jump  distance  after IN_TEST  IN_TEST  end  slice
constexpr Row instr_table[] = {
    {JMP2,             {true, 0, 0,          3,     false, false, false, false}},
    {INCR,             {true, 0, 0,          0,     false, false, false, false}},
    {TESTN,            {true, 2, 0,          0,     true,  false, false, false}},
    {A_TESTN,          {true, 2, 0,          0,     true,  false, false, false}},
    {TESTV,            {true, 2, 0,          0,     true,  false, false, false}},
    {A_TESTV,          {true, 2, 0,          0,     true,  false, false, false}},
    {LOAD,             {true, 0, 0,          0,     false, false, false, false}},
    {A_LOAD,           {true, 0, 0,          0,     false, false, false, false}},
    {RETURN,           {true, 0, 0,          0,     false, false, false, false}},
    {EOT,              {true, 0, 0,          0,     false, false, false, true }},
    {STR_TEST,         {true, 1, C_LIST,     0,     false, false, false, false}},
    {A_STR_TEST,       {true, 1, C_LIST,     0,     false, false, false, false}},
    {DIG_TEST,         {true, 1, C_DIGIT,    0,     false, false, false, false}},
    {A_DIG_TEST,       {true, 1, C_DIGIT,    0,     false, false, false, false}},
    {SCAL_TEST,        {true, 1, C_SCALAR,   0,     false, false, false, false}},
    {A_SCAL_TEST,      {true, 1, C_SCALAR,   0,     false, false, false, false}},
    {MATRIX_TEST,      {true, 1, C_MATRIX,   0,     false, false, false, false}},
    {A_MATRIX_TEST,    {true, 1, C_MATRIX,   0,     false, false, false, false}},
    {BOOL_TEST,        {true, 1, 0,          0,     false, false, false, false}},
    {A_BOOL_TEST,      {true, 1, 0,          0,     false, false, false, false}},
    {TY_TEST,          {true, 1, 0,          0,     false, false, false, false}},
    {A_TY_TEST,        {true, 1, 0,          0,     false, false, false, false}},
    {NIL_TEST,         {true, 0, 0,          0,     false, false, false, false}},
    {A_NIL_TEST,       {true, 0, 0,          0,     false, false, false, false}},
    {VECTOR_TEST,      {true, 1, C_VECTOR,   0,     false, false, false, false}},
    {A_VECTOR_TEST,    {true, 1, C_VECTOR,   0,     false, false, false, false}},
    {TVECTOR_TEST,     {true, 1, C_TVECTOR,  0,     false, false, false, false}},
    {A_TVECTOR_TEST,   {true, 1, C_TVECTOR,  0,     false, false, false, false}},
    {NILSTRING_TEST,   {true, 0, 0,          0,     false, false, false, false}},
    {A_NILSTRING_TEST, {true, 0, 0,          0,     false, false, false, false}},
    {IN_TEST,          {true, 1, C_LIST,     0,     false, false, true,  false}},
    {IN_TEST1,         {true, 1, C_LIST,     0,     false, false, false, false}},
    {A_LI_CHECK,       {true, 0, 0,          0,     false, false, false, false}},
    {LI_CHECK,         {true, 0, 0,          0,     false, false, false, false}},
    {A_STR_CHECK,      {true, 0, 0,          0,     false, false, false, false}},
    {STR_CHECK,        {true, 0, 0,          0,     false, false, false, false}},
    {LOAD_ARITY,       {true, 0, 0,          0,     false, false, false, false}},
    {A_LOAD_ARITY,     {true, 0, 0,          0,     false, false, false, false}},
    {SKIPSKIP,         {true, 1, 0,          0,     false, false, false, false}},
    {IN_SKIPSKIP,      {true, 1, 0,          0,     false, true, false, false}},
    {LA_SKIPSKIP,      {true, 1, 0,          0,     false, false, false, false}},
    {LA_IN_SKIPSKIP,   {true, 1, 0,          0,     false, true, false, false}},
    {L_LOAD_B,         {true, 0, 0,          0,     false, false, false, false, -1}},
    {L_LOAD_A,         {true, 0, 0,          0,     false, false, false, false, 1}},
    {AS_LOAD,          {true, 0, 0,          0,     false, false, false, false}},
    {PM_DOLL,          {true, 1, 0,          0,     false, false, false, false}},
    {IN_PM_DOLL,       {true, 1, 0,          0,     false, true, false, false}},
    {PM_CUTT,          {true, 0, 0,          0,     false, false, false, false}},
    {END_DOLL,         {true, 0, 0,          0,     false, false, false, false}},
    {GEN_BLOCK,        {true, 0, 0,          0,     false, false, false, false}},
    {ATOM_TEST,        {true, 1, 0,          0,     false, false, false, false}},
    {A_ATOM_TEST,      {true, 1, 0,          0,     false, false, false, false}},
    {DEL_BLOCKS,       {true, 1, 0,          0,     false, false, false, false}},
};

// The rows by word in an open-addressed table: the machine looks up every instruction it runs.
// Slot word 0 is free (0 is no instruction).
constexpr std::size_t SLOTS = 256;
constexpr std::size_t slot_of(uint32_t word) { return ((word >> 24) * 37 + (word >> 16) * 5 + word) & (SLOTS - 1); }

constexpr auto by_word = [] {
    std::array<Row, SLOTS> slots{};
    for (const Row &r : instr_table) {
        std::size_t k = slot_of(r.word);
        while (slots[k].word != 0)
            k = (k + 1) & (SLOTS - 1);
        slots[k] = r;
    }
    return slots;
}();

} // namespace

PmInstr pm_instr(uint32_t word)
{
    for (std::size_t k = slot_of(word); by_word[k].word != 0; k = (k + 1) & (SLOTS - 1))
        if (by_word[k].word == word)
            return by_word[k].shape;
    return {};
}

bool pm_mvt_type_known(int type)
{
    switch (type) {
    case TY_NIL:
    case TY_INTEGER:
    case TY_REAL:
    case TY_BOOL:
    case TY_STRING:
    case TY_DIGIT:
    case TY_MATRIX:
        return true;
    default:
        return false;
    }
}
