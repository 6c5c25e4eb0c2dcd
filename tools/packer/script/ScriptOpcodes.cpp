/*
 * Holds the instruction set of the script assembler as one constant table and answers lookups by
 * name or by code. An entry's extra kind tells the assembler whether a second word follows the
 * instruction and how its token is read. Entries are stored so that index equals code, which
 * compile-time checks enforce; a lookup by code is therefore a plain index, while one by name is a
 * search. Both return a pointer into the table, or null when nothing matches.
 */
#include "tools/packer/script/ScriptOpcodes.h"

#include <iterator>

namespace packer {
namespace {

using O = OperandKind;
using E = ExtraKind;

// An entry gives the code, the source name, the kind of operand in the instruction word and the
// kind of extra word after it. The code fills the top byte of the instruction, so lit (2) becomes
// 0x02000000 with its literal in the next word, while iadd (62) is the single word 0x3E000000.
// Some, such as copy.natives, take both an operand and an extra. Adding or removing an extra kind
// changes the instruction's length and so the jump distances across it.
constexpr ScriptOpcode kOpcodes[] = {
    {0, "nop", O::kNone, E::kNone},           {1, "drop", O::kNone, E::kNone},
    {2, "lit", O::kNone, E::kLiteral},        {3, "int", O::kNumber, E::kNone},
    {4, "byte", O::kNumber, E::kNone},        {5, "lit.p", O::kNone, E::kLiteral},
    {6, "local.b", O::kNumber, E::kNone},     {7, "local.h", O::kNumber, E::kNone},
    {8, "local.w", O::kNumber, E::kNone},     {9, "local.addr", O::kNumber, E::kNone},
    {10, "local.p", O::kNumber, E::kNone},    {11, "self", O::kNone, E::kNone},
    {12, "member.b", O::kNumber, E::kNone},   {13, "member.h", O::kNumber, E::kNone},
    {14, "member.w", O::kNumber, E::kNone},   {15, "member.addr", O::kNumber, E::kNone},
    {16, "member.p", O::kNumber, E::kNone},   {17, "obj.b", O::kNumber, E::kNone},
    {18, "obj.h", O::kNumber, E::kNone},      {19, "obj.w", O::kNumber, E::kNone},
    {20, "obj.addr", O::kNumber, E::kNone},   {21, "obj.p", O::kNumber, E::kNone},
    {22, "ind.b", O::kNumber, E::kNone},      {23, "ind.h", O::kNumber, E::kNone},
    {24, "ind.w", O::kNumber, E::kNone},      {25, "ind.addr", O::kNumber, E::kNone},
    {26, "ind.p", O::kNumber, E::kNone},      {27, "elem.b", O::kNone, E::kNone},
    {28, "elem.h", O::kNone, E::kNone},       {29, "elem.w", O::kNone, E::kNone},
    {30, "elem.addr", O::kNumber, E::kNone},  {31, "elem.p", O::kNone, E::kNone},
    {32, "array.data", O::kNone, E::kNone},   {33, "check.fixed", O::kNumber, E::kNone},
    {34, "check.count", O::kNone, E::kNone},  {35, "map.b", O::kNone, E::kNone},
    {36, "map.h", O::kNone, E::kNone},        {37, "map.w", O::kNone, E::kNone},
    {38, "map.addr", O::kNone, E::kNone},     {39, "map.p", O::kNone, E::kNone},
    {40, "map.add", O::kNone, E::kNone},      {41, "mapat.b", O::kNone, E::kNone},
    {42, "mapat.h", O::kNone, E::kNone},      {43, "mapat.w", O::kNone, E::kNone},
    {44, "mapat.addr", O::kNone, E::kNone},   {45, "mapat.p", O::kNone, E::kNone},
    {46, "store.b", O::kNone, E::kNone},      {47, "store.w", O::kNone, E::kNone},
    {48, "store.obj", O::kNone, E::kNone},    {49, "store.str", O::kNone, E::kNone},
    {50, "store.map", O::kNone, E::kNone},    {51, "store.array", O::kNone, E::kNone},
    {52, "store.native", O::kNone, E::kType}, {53, "store.struct", O::kNone, E::kStruct},
    {54, "copy.bytes", O::kNumber, E::kNone}, {55, "copy.objs", O::kNumber, E::kNone},
    {56, "copy.strs", O::kNumber, E::kNone},  {57, "copy.words", O::kNumber, E::kNone},
    {58, "copy.words2", O::kNumber, E::kNone}, {59, "copy.natives", O::kNumber, E::kType},
    {60, "copy.structs", O::kNumber, E::kStruct}, {61, "ineg", O::kNone, E::kNone},
    {62, "iadd", O::kNone, E::kNone},         {63, "isub", O::kNone, E::kNone},
    {64, "imul", O::kNone, E::kNone},         {65, "idiv", O::kNone, E::kNone},
    {66, "imod", O::kNone, E::kNone},         {67, "ilt", O::kNone, E::kNone},
    {68, "ile", O::kNone, E::kNone},          {69, "ieq", O::kNone, E::kNone},
    {70, "beq", O::kNone, E::kNone},          {71, "fneg", O::kNone, E::kNone},
    {72, "fadd", O::kNone, E::kNone},         {73, "fsub", O::kNone, E::kNone},
    {74, "fmul", O::kNone, E::kNone},         {75, "fdiv", O::kNone, E::kNone},
    {76, "flt", O::kNone, E::kNone},          {77, "fle", O::kNone, E::kNone},
    {78, "feq", O::kNone, E::kNone},          {79, "streq", O::kNone, E::kNone},
    {80, "not", O::kNone, E::kNone},          {81, "and", O::kNone, E::kNone},
    {82, "or", O::kNone, E::kNone},           {83, "xor", O::kNone, E::kNone},
    {84, "band", O::kNone, E::kNone},         {85, "bor", O::kNone, E::kNone},
    {86, "bxor", O::kNone, E::kNone},         {87, "shl", O::kNone, E::kNone},
    {88, "shr", O::kNone, E::kNone},          {89, "bnot", O::kNone, E::kNone},
    {90, "f2i", O::kNone, E::kNone},          {91, "f2b", O::kNone, E::kNone},
    {92, "i2f", O::kNone, E::kNone},          {93, "i2b", O::kNone, E::kNone},
    {94, "b2i", O::kNone, E::kNone},          {95, "b2f", O::kNone, E::kNone},
    {96, "s2i", O::kNone, E::kNone},          {97, "s2f", O::kNone, E::kNone},
    {98, "p2b", O::kNone, E::kNone},          {99, "jump", O::kLabel, E::kNone},
    {100, "jumpf", O::kLabel, E::kNone},      {101, "native", O::kNone, E::kMethod},
    {102, "call", O::kNone, E::kSymbol},      {103, "callbase", O::kNone, E::kSymbol},
    {104, "callobj", O::kNumber, E::kSymbol}, {105, "waitnative", O::kNone, E::kMethod},
    {106, "start", O::kNone, E::kSymbol},     {107, "startbase", O::kNone, E::kSymbol},
    {108, "startobj", O::kNumber, E::kSymbol}, {109, "runnative", O::kNone, E::kMethod},
    {110, "spawn", O::kNone, E::kSymbol},     {111, "spawnbase", O::kNone, E::kSymbol},
    {112, "spawnobj", O::kNumber, E::kSymbol}, {113, "startsuper", O::kNumber, E::kSymbol},
    {114, "fork", O::kLabel, E::kNone},       {115, "forkgo", O::kLabel, E::kNone},
    {116, "join", O::kNone, E::kNone},        {117, "ret", O::kNone, E::kNone},
    {118, "yield", O::kNone, E::kNone},       {119, "state", O::kNone, E::kNone},
    {120, "cast", O::kNone, E::kType},        {121, "new", O::kNone, E::kType},
    {122, "sleep", O::kNone, E::kNone},       {123, "type.b", O::kNumber, E::kNone},
    {124, "type.h", O::kNumber, E::kNone},    {125, "type.w", O::kNumber, E::kNone},
    {126, "type.addr", O::kNumber, E::kNone}, {127, "store.ref", O::kNone, E::kNone},
};
// The array size is deduced from the entries, so a lost or added one is caught here; the set and
// this number change together.
static_assert(std::size(kOpcodes) == 128);

// Compares codes with indices and stops at the first mismatch, such as a repeated or skipped code.
constexpr bool NumberedInOrder() {
  for (uint32_t i = 0; i < std::size(kOpcodes); ++i)
    if (kOpcodes[i].code != i) return false;
  return true;
}
// Without this check ScriptOpcodeOf could return a neighbouring entry, and WriteCode would lay out
// instructions with the wrong extra kind.
static_assert(NumberedInOrder());

}  // namespace

// Linear search for an exact, case-sensitive match on the whole name, so lit does not find lit.p.
// The pointer stays valid for the life of the program, as it refers to the static table.
const ScriptOpcode* FindScriptOpcode(std::string_view name) {
  for (const ScriptOpcode& opcode : kOpcodes)
    if (opcode.name == name) return &opcode;
  return nullptr;
}

// The bound turns codes past the table into null: 127 gives store.ref, 128 gives null. WriteCode
// dereferences the result directly, so it relies on its codes being in range.
const ScriptOpcode* ScriptOpcodeOf(uint32_t code) { return code < std::size(kOpcodes) ? &kOpcodes[code] : nullptr; }

}  // namespace packer
