/*
 * Decides whether a transition fires for an event. TestTransition checks the enabled flag and the
 * event, then accepts the first condition group that holds; a group holds when each of its
 * conditions passes, after negation. TestAnimCondition reads its operands from raw bytes laid out
 * by condition type and compares them with playback times or the component's named values. A
 * random threshold stays in the transition's instance block between tests and is cleared when the
 * transition fires through a group or has no groups.
 */
#include "engine/anim/graph/AnimTransitionConditions.h"

#include <cmath>
#include <cstring>

#include "engine/anim/graph/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/AnimNodeRecords.h"
#include "engine/anim/graph/AnimStateTransition.h"
#include "engine/core/random/Random.h"

namespace zyn {

namespace {

/// A length at most this small counts as no length: the position ratio is then 1.
constexpr float kNoLength = 0.001f;
constexpr float kPercent = 100.0f;

// Copies bytes instead of casting the pointer, so an offset needs no alignment for T. The caller
// must pass the type and offset that fit the condition's type.
template <class T>
T Operand(const AnimTransitionCondition& condition, uint32_t offset) {
  T value;
  std::memcpy(&value, condition.operands + offset, sizeof(T));
  return value;
}

// Position 30 of length 120 gives 0.25. A length near zero gives 1, which avoids the division and
// counts as the end.
float PositionRatio(const AnimConditionInputs& in) {
  return std::fabs(in.length) <= kNoLength ? 1.0f : in.position / in.length;
}

TypedValue NamedValue(const AnimConditionInputs& in, uint16_t name, int32_t kind) {
  return in.component != nullptr ? in.component->GetNamedValue(name, kind) : TypedValue::Float(0.0f);
}

/// The random threshold of a condition: drawn from [minimum, maximum] on first use.
float RandomThreshold(const AnimTransitionCondition& condition, AnimTransitionInstance* block) {
  const float minimum = Operand<float>(condition, 0);
  const float maximum = Operand<float>(condition, 4);
  // Without a block the draw cannot be kept, so each test draws again.
  if (block == nullptr) return RandomFloatInRange(minimum, maximum);
  // A flag marks the draw because 0 is itself a possible threshold. Keeping the value matters:
  // with a range of 10 to 30, a fresh draw per test would soon give a low one and pull the result
  // toward 10.
  if (block->thresholdDrawn == 0) {
    block->randomThreshold = RandomFloatInRange(minimum, maximum);
    block->thresholdDrawn = 1;
  }
  return block->randomThreshold;
}

bool GroupHolds(const AnimConditionGroup& group, const AnimConditionInputs& in, AnimTransitionInstance* block) {
  for (uint32_t i = 0; i < group.count; ++i) {
    const AnimTransitionCondition& condition = group.conditions[i];
    // Fails when the result equals the negate flag: a true test with negate set fails the group, a
    // false one passes. Conditions after the first failure are not tested, so they draw no
    // threshold.
    if (TestAnimCondition(condition, in, block) == (condition.negate != 0)) return false;
  }
  return true;
}

void ClearThreshold(AnimTransitionInstance* block) {
  if (block == nullptr) return;
  block->randomThreshold = 0.0f;
  block->thresholdDrawn = 0;
}

}  // namespace

bool CompareAnimCondition(float a, float b, uint8_t op) {
  switch (op) {
    case 0:
      return a < b;
    case 1:
      return a <= b;
    case 2:
      return a == b;
    case 3:
      return a >= b;
    case 4:
      return a > b;
    // An unknown operator compares as false, which a negated condition then turns into a pass.
    default:
      return false;
  }
}

bool TestAnimCondition(const AnimTransitionCondition& condition, const AnimConditionInputs& in,
                       AnimTransitionInstance* block) {
  // Fixed thresholds keep the value at byte 0 and the operator at 4. Named floats keep the name at
  // 0, the value at 4 and the operator at 8; random ones keep the minimum at 0, the maximum at 4
  // and the operator at 8. Time thresholds are scaled by kAnimGraphUnitsPerFrame, while ratios are
  // compared as percentages, so 0.25 is tested as 25.
  switch (condition.type) {
    case AnimTransitionCondition::kStateTime:
      return CompareAnimCondition(in.stateTime, Operand<float>(condition, 0) * kAnimGraphUnitsPerFrame,
                                  condition.operands[4]);
    case AnimTransitionCondition::kPosition:
      return CompareAnimCondition(in.position, Operand<float>(condition, 0) * kAnimGraphUnitsPerFrame,
                                  condition.operands[4]);
    case AnimTransitionCondition::kPositionRatio:
      return CompareAnimCondition(PositionRatio(in) * kPercent, Operand<float>(condition, 0), condition.operands[4]);
    case AnimTransitionCondition::kNamedFloat:
      return CompareAnimCondition(NamedValue(in, Operand<uint16_t>(condition, 0), TypedValue::kFloat).ToFloat(),
                                  Operand<float>(condition, 4), condition.operands[8]);
    case AnimTransitionCondition::kNamedTruth:
      return NamedValue(in, Operand<uint16_t>(condition, 0), TypedValue::kBool).ToBool();
    case AnimTransitionCondition::kNamedSymbol: {
      const float value = NamedValue(in, Operand<uint16_t>(condition, 0), TypedValue::kFloat).ToFloat();
      // Truncated toward zero; a value outside the integers names no symbol.
      if (!(std::fabs(value) < 2147483648.0f)) return false;
      // Keeps the low 16 bits after truncation: 7.9 gives 7 and -1 gives 65535. NaN has already
      // failed the range test above.
      const auto symbol = static_cast<uint16_t>(static_cast<int32_t>(value));
      return symbol == Operand<uint16_t>(condition, 2);
    }
    case AnimTransitionCondition::kRandomStateTime:
      return CompareAnimCondition(in.stateTime, RandomThreshold(condition, block) * kAnimGraphUnitsPerFrame,
                                  condition.operands[8]);
    case AnimTransitionCondition::kRandomPosition:
      return CompareAnimCondition(in.position, RandomThreshold(condition, block) * kAnimGraphUnitsPerFrame,
                                  condition.operands[8]);
    case AnimTransitionCondition::kRandomPositionRatio:
      // Guarded like the fixed ratio: no length compares the ratio 1.
      return CompareAnimCondition(PositionRatio(in) * kPercent, RandomThreshold(condition, block),
                                  condition.operands[8]);
    default:
      return false;
  }
}

bool TestTransition(const AnimTransitionData& transition, uint32_t event, const AnimConditionInputs& in,
                    AnimTransitionInstance* block) {
  if (transition.blend.enabled == 0 || transition.triggerEvent != event) return false;
  // No groups means the event alone is enough.
  if (transition.conditionGroupCount == 0) {
    ClearThreshold(block);
    return true;
  }
  const auto* groups = static_cast<const AnimConditionGroup*>(transition.conditionGroups.Get());
  bool tried = false;
  for (uint32_t i = 0; i < transition.conditionGroupCount; ++i) {
    const AnimConditionGroup& group = groups[i];
    // Empty and disabled groups are passed over and do not count as tried; an empty one would
    // otherwise hold at once.
    if (group.count == 0 || group.enabled == 0) continue;
    tried = true;
    if (GroupHolds(group, in, block)) {
      ClearThreshold(block);
      return true;
    }
  }
  // With two disabled groups nothing was tried and the transition fires; with one enabled group
  // that failed it does not.
  return !tried;
}

}  // namespace zyn
