#pragma once
// Condition records as a definition holds them, for tests of condition handlers:
//
//   EvaluateCondition(&test::ConditionRecord(422, 3), 0);                        // selector 3
//   test::ConditionRecord(40, 0, false, zyn::StateControlCondition::kLiteral);    // a literal 0

#include <cstdint>

#include "game/player/statecontrol/StateControlRecords.h"

namespace test {

inline zyn::StateControlCondition ConditionRecord(int16_t entry, uint32_t operand, bool negate = false,
                                                  uint32_t kind = 0) {
  zyn::StateControlCondition c{};
  c.operandKind = kind;
  c.entryId = entry;
  c.operand = operand;
  c.flags = negate ? zyn::StateControlCondition::kNegate : 0;
  return c;
}

}  // namespace test
