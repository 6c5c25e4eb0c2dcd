#pragma once
// The assembler's names of the script interpreter's 128 opcodes, with what each takes: an
// operand in the instruction word's low 24 bits and an extra word after it.
//
//   const packer::ScriptOpcode* op = packer::FindScriptOpcode("iadd");   // op->code == 62

#include <cstdint>
#include <string_view>

namespace packer {

/// What an instruction's low 24 bits hold.
enum class OperandKind : uint8_t {
  kNone,
  kNumber,  ///< an integer (offsets, counts, sizes; signed where the opcode is)
  kLabel,   ///< words from the next instruction to a label (branches, fork blocks)
};

/// What the word after an instruction holds.
enum class ExtraKind : uint8_t {
  kNone,
  kLiteral,  ///< a number, a float or a text (its address)
  kType,     ///< a script type, named by section id
  kStruct,   ///< a struct type of the record, by name
  kMethod,   ///< a method record of the record by name, or a container's built-in method
  kSymbol,   ///< a method-name symbol
};

struct ScriptOpcode {
  uint8_t code;
  std::string_view name;
  OperandKind operand;
  ExtraKind extra;
};

/// The opcode of a mnemonic, or null.
const ScriptOpcode* FindScriptOpcode(std::string_view name);
/// The opcode of a number 0-127, or null.
const ScriptOpcode* ScriptOpcodeOf(uint32_t code);

}  // namespace packer
