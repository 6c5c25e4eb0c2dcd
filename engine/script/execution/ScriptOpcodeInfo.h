#pragma once
// What the code verifier and linking need to know of each instruction word: the opcode in
// the top byte, the operand in the low 24 bits, which instructions carry an extra word,
// their fixed stack effects and which ones suspend the frame.
//
//   const uint32_t opcode = word >> 24;  if (zyn::TakesExtraWord(opcode)) ++i;

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kOperandMask = 0xFFFFFF;
/// Opcodes above this one are counted and skipped.
inline constexpr uint32_t kLastOpcode = 127;

/// The operand sign-extended from 24 bits.
constexpr int32_t SignedOperand(uint32_t word) { return static_cast<int32_t>(word << 8) >> 8; }

constexpr bool TakesExtraWord(uint32_t opcode) {
  switch (opcode) {
    case 2: case 5: case 52: case 53: case 59: case 60: case 101: case 120: case 121:
      return true;
    default:
      return opcode >= 102 && opcode <= 113;
  }
}

/// Calls and starts whose extra word names their method by symbol (105 and 109 give a
/// native method record instead).
constexpr bool NamesMethod(uint32_t opcode) { return opcode >= 102 && opcode <= 113 && opcode != 105 && opcode != 109; }

/// Calls and starts that pop the object they run on (their operand: the words to drop).
constexpr bool TakesObject(uint32_t opcode) { return opcode == 104 || opcode == 108 || opcode == 112; }

/// Instructions after which the frame may resume in a later step.
constexpr bool Suspends(uint32_t opcode, uint32_t operand) {
  switch (opcode) {
    case 105: case 106: case 107: case 108: case 114: case 116: case 118: case 122:
      return true;
    case 113:
      return operand == 0;
    default:
      return false;
  }
}

/// Bytes read by a local or member load (9 and 15 take an address).
constexpr uint32_t AccessWidth(uint32_t opcode) {
  switch (opcode) {
    case 6: case 12: case 17: case 22: case 27: case 35: case 41: case 46: case 123:
      return 1;
    case 7: case 13: case 18: case 23: case 28: case 36: case 42: case 124:
      return 2;
    default:
      return 4;
  }
}

struct StackEffect {
  uint32_t pops;
  uint32_t pushes;
};

/// Words popped before and pushed after an instruction whose effect does not depend on the
/// method it names (calls are worked out from their callee).
constexpr StackEffect FixedStackEffect(uint32_t opcode) {
  if (opcode >= 2 && opcode <= 16) return {0, 1};
  if ((opcode >= 17 && opcode <= 26) || (opcode >= 123 && opcode <= 126)) return {1, 1};
  if (opcode >= 27 && opcode <= 31) return {2, 1};
  if (opcode >= 35 && opcode <= 45) return {2, 1};
  if ((opcode >= 46 && opcode <= 60) || opcode == 127) return {2, 0};
  if ((opcode >= 62 && opcode <= 70) || (opcode >= 72 && opcode <= 79) || (opcode >= 81 && opcode <= 88)) return {2, 1};
  if (opcode == 61 || opcode == 71 || opcode == 80 || (opcode >= 89 && opcode <= 98) || opcode == 120) return {1, 1};
  switch (opcode) {
    case 1: case 100: case 119: case 122:
      return {1, 0};
    case 32:
      return {1, 2};
    case 33:  // reads the index and may clear the array address below it
      return {2, 2};
    case 34:  // pops the index, then reads the count and may clear the address below it
      return {3, 2};
    case 121:
      return {0, 1};
    default:
      return {0, 0};
  }
}

}  // namespace zyn
