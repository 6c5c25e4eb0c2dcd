/*
 * Decides whether a transition may be taken, from its trigger event and its groups of conditions.
 * TestTransition walks the groups in order, GroupHolds requires each condition of a group to pass,
 * and TestAnimCondition chooses the instance to ask before TestOnInstance reads the operands for
 * the condition's type and compares. The inputs are a snapshot shared by the whole test, while the
 * transition's instance block carries the random threshold from one test to the next. That
 * threshold is dropped when the transition passes, so the next attempt draws a new one.
 */
#include "engine/anim/graph/states/AnimTransitionConditions.h"

#include <cmath>
#include <cstring>

#include "engine/anim/graph/components/AnimBuiltInValues.h"
#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/AnimNodeRecords.h"
#include "engine/anim/graph/states/AnimStateTransition.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"

namespace zyn {

namespace {

/// A length at most this small counts as no length: the position ratio is then 1.
constexpr float kNoLength = 0.001f;

/// Source modes of the source-override record.
constexpr uint32_t kOwnInstance = 0;
constexpr uint32_t kSourceInstance = 1;
// The own instance is asked first and the source only if that test fails. This is also the highest
// known mode, and TestAnimCondition rejects anything above it.
constexpr uint32_t kOwnThenSource = 2;
/// The first hook-answered type the record's anim-goal mode governs.
constexpr uint8_t kFirstGoalHookType = 20;
/// Index of "instance_isusingsourceinstanceoverride" among the built-in names.
constexpr uint32_t kUsingSourceOverrideName = 7;
/// Network-role selectors.
constexpr uint8_t kNoNetworkSelector = 0;
constexpr uint8_t kMasterCopySelector = 1;

// Operands are raw bytes whose layout depends on the condition type, so they are copied out rather
// than read through a cast pointer, which would assume an alignment that a byte array does not
// promise. `offset` plus the size of T must stay within the 24 operand bytes.
template <class T>
T Operand(const AnimTransitionCondition& condition, uint32_t offset) {
  T value;
  std::memcpy(&value, condition.operands + offset, sizeof(T));
  return value;
}

// Position 15 in a length of 60 gives 0.25. A length of 0 gives 1, so content without length
// counts as finished and nothing is divided by zero.
float PositionRatio(const AnimConditionInputs& in) {
  return std::fabs(in.length) <= kNoLength ? 1.0f : in.position / in.length;
}

TypedValue NamedValue(const AnimConditionInputs& in, uint16_t name, int32_t kind) {
  return in.component != nullptr ? in.component->GetNamedValue(name, kind) : TypedValue::Float(0.0f);
}

/// The random threshold of a condition: drawn from [minimum, maximum] (operands at `at`
/// and `at` + 4) on first use.
float RandomThreshold(const AnimTransitionCondition& condition, uint32_t at, AnimTransitionInstance* block) {
  const float minimum = Operand<float>(condition, at);
  const float maximum = Operand<float>(condition, at + 4);
  // Without a block there is nowhere to keep the number, so each test draws a new one.
  if (block == nullptr) return RandomFloatInRange(minimum, maximum);
  // The draw must happen once and then stay fixed while the transition waits. Drawing on each test
  // would make a transition tested often fire near the low end of its range. The flag is separate
  // from the value because 0 can itself be a drawn threshold.
  if (block->thresholdDrawn == 0) {
    block->randomThreshold = RandomFloatInRange(minimum, maximum);
    block->thresholdDrawn = 1;
  }
  return block->randomThreshold;
}

// The group id is the first operand of each sync condition. Null, for no component or no such
// group, makes the condition's raw result false.
const SyncGroupEntry* ConditionSyncGroup(const AnimConditionInputs& in, const AnimTransitionCondition& condition) {
  return in.component != nullptr ? in.component->FindSyncGroup(Operand<int32_t>(condition, 0)) : nullptr;
}

/// A sync group's position over its duration, guarded like the playback ratio.
float SyncRatio(const SyncGroupEntry& entry) {
  return std::fabs(entry.duration) <= kNoLength ? 1.0f : entry.position / entry.duration;
}

// The name sits at offset 0 for all three types. The float test keeps its comparison value at 4
// and its operator at 8, and the symbol test keeps the expected symbol at 2.
bool TestNamedValue(const AnimTransitionCondition& condition, const AnimConditionInputs& in) {
  const auto name = Operand<uint16_t>(condition, 0);
  switch (condition.type) {
    case AnimTransitionCondition::kNamedFloat: {
      const bool result = CompareAnimCondition(NamedValue(in, name, TypedValue::kFloat).ToFloat(),
                                               Operand<float>(condition, 4), condition.operands[8]);
      // The reported result is the raw comparison, before GroupHolds applies the negate byte.
      if (in.component != nullptr) in.component->ReportNamedValueCondition(name, &condition, result);
      return result;
    }
    case AnimTransitionCondition::kNamedTruth:
      return NamedValue(in, name, TypedValue::kBool).ToBool();
    default: {
      const float value = NamedValue(in, name, TypedValue::kFloat).ToFloat();
      // Truncated toward zero; a value outside the integers names no symbol.
      if (!(std::fabs(value) < 2147483648.0f)) return false;
      // The range check above comes first because converting a float outside the int32 range is
      // undefined, and its negated form also turns away NaN. The second cast keeps the low 16
      // bits: 7.9 becomes symbol 7, and -1.0 becomes 65535.
      const auto symbol = static_cast<uint16_t>(static_cast<int32_t>(value));
      return symbol == Operand<uint16_t>(condition, 2);
    }
  }
}

bool TestIKChain(const AnimTransitionCondition& condition, AnimComponentAccess* component) {
  enum Query : uint32_t { kOff = 0, kOn = 1, kBlendingOut = 2, kBlendingIn = 3 };
  AnimIKChainState chain{};
  // An unknown chain fails every query, including the one for being off.
  if (component == nullptr || !component->GetIKChain(Operand<uint32_t>(condition, 4), &chain)) return false;
  switch (Operand<uint32_t>(condition, 8)) {
    case kOff:
      return !chain.on;
    case kOn:
      return chain.on;
    case kBlendingOut:
      return chain.on && chain.blendingOut;
    case kBlendingIn:
      return chain.on && chain.blendingIn;
    default:
      return false;
  }
}

/// The conditions a source-override record may redirect to the source instance.
bool MayUseSourceInstance(uint8_t type) {
  // Types 10 to 16 read sync groups or the state's own timing and stay on the owning instance, as
  // do types 0 to 2. That leaves 3 to 9 and everything from 17 up as redirectable.
  const bool syncOrTiming =
      type >= AnimTransitionCondition::kSyncPosition && type <= AnimTransitionCondition::kRandomSyncRatio;
  return type >= AnimTransitionCondition::kNamedFloat && !syncOrTiming;
}

/// The source mode of a condition: from the component's source-override record by type.
uint32_t SourceModeOf(const AnimTransitionCondition& condition, const AnimConditionInputs& in) {
  const AnimSourceOverrideData* record = in.component != nullptr ? in.component->SourceOverride() : nullptr;
  if (record == nullptr) return kOwnInstance;
  switch (condition.type) {
    case AnimTransitionCondition::kNamedFloat:
    case AnimTransitionCondition::kNamedTruth:
    case AnimTransitionCondition::kNamedSymbol:
      // Whether the override is in use is always the owning instance's own question.
      return Operand<uint16_t>(condition, 0) == AnimBuiltInName(kUsingSourceOverrideName) ? kOwnInstance
                                                                                          : record->namedValueMode;
    case AnimTransitionCondition::kDamageType:
    case AnimTransitionCondition::kDamageValue:
      return record->damageMode;
    case AnimTransitionCondition::kAnimGoal:
    case kFirstGoalHookType:
      return record->goalMode;
    // Network role, IK chain and the hook-answered types other than 20 share one mode.
    default:
      return record->otherMode;
  }
}

/// The result of a condition on the instance of `in`.
bool TestOnInstance(const AnimTransitionCondition& condition, const AnimConditionInputs& in,
                    AnimTransitionInstance* block) {
  AnimComponentAccess* component = in.component;
  switch (condition.type) {
    // Time operands are written in frames, while the inputs are in graph units, hence the scaling.
    // A fixed condition has its operator right after one float, at 4. A random one has a minimum
    // and a maximum first, so its operator moves to 8, and a leading sync group id pushes it to
    // 12.
    case AnimTransitionCondition::kStateTime:
      return CompareAnimCondition(in.stateTime, Operand<float>(condition, 0) * kAnimGraphUnitsPerFrame,
                                  condition.operands[4]);
    case AnimTransitionCondition::kPosition:
      return CompareAnimCondition(in.position, Operand<float>(condition, 0) * kAnimGraphUnitsPerFrame,
                                  condition.operands[4]);
    case AnimTransitionCondition::kPositionRatio:
      return CompareAnimCondition(PositionRatio(in) * kPercent, Operand<float>(condition, 0), condition.operands[4]);
    case AnimTransitionCondition::kNamedFloat:
    case AnimTransitionCondition::kNamedTruth:
    case AnimTransitionCondition::kNamedSymbol:
      return TestNamedValue(condition, in);
    case AnimTransitionCondition::kDamageType:
    case AnimTransitionCondition::kDamageValue: {
      uint32_t damageType = 0;
      uint32_t kindValue = 0;
      // If the component has no last damage to give, the condition is false rather than comparing
      // against the zeros above.
      if (component == nullptr || !component->GetLastDamage(&damageType, &kindValue)) return false;
      const uint32_t measured = condition.type == AnimTransitionCondition::kDamageType ? damageType : kindValue;
      return measured == Operand<uint32_t>(condition, 0);
    }
    case AnimTransitionCondition::kSyncPosition: {
      const SyncGroupEntry* entry = ConditionSyncGroup(in, condition);
      return entry != nullptr && CompareAnimCondition(entry->position,
                                                      Operand<float>(condition, 4) * kAnimGraphUnitsPerFrame,
                                                      condition.operands[8]);
    }
    case AnimTransitionCondition::kSyncRatio: {
      const SyncGroupEntry* entry = ConditionSyncGroup(in, condition);
      return entry != nullptr &&
             CompareAnimCondition(SyncRatio(*entry) * kPercent, Operand<float>(condition, 4), condition.operands[8]);
    }
    case AnimTransitionCondition::kRandomStateTime:
      return CompareAnimCondition(in.stateTime, RandomThreshold(condition, 0, block) * kAnimGraphUnitsPerFrame,
                                  condition.operands[8]);
    case AnimTransitionCondition::kRandomPosition:
      return CompareAnimCondition(in.position, RandomThreshold(condition, 0, block) * kAnimGraphUnitsPerFrame,
                                  condition.operands[8]);
    case AnimTransitionCondition::kRandomPositionRatio:
      // Guarded like the fixed ratio: no length compares the ratio 1.
      return CompareAnimCondition(PositionRatio(in) * kPercent, RandomThreshold(condition, 0, block),
                                  condition.operands[8]);
    case AnimTransitionCondition::kRandomSyncPosition: {
      const SyncGroupEntry* entry = ConditionSyncGroup(in, condition);
      return entry != nullptr &&
             CompareAnimCondition(entry->position, RandomThreshold(condition, 4, block) * kAnimGraphUnitsPerFrame,
                                  condition.operands[12]);
    }
    case AnimTransitionCondition::kRandomSyncRatio: {
      const SyncGroupEntry* entry = ConditionSyncGroup(in, condition);
      return entry != nullptr && CompareAnimCondition(SyncRatio(*entry) * kPercent,
                                                      RandomThreshold(condition, 4, block), condition.operands[12]);
    }
    case AnimTransitionCondition::kNetworkRole:
      if (component == nullptr) return false;
      // Selector 0 holds while the network is inactive, selector 1 holds on the master copy, and
      // any other selector is false.
      if (condition.operands[0] == kNoNetworkSelector) return !component->IsNetworkActive();
      return condition.operands[0] == kMasterCopySelector && component->HoldsMasterCopy();
    case AnimTransitionCondition::kIKChain:
      return TestIKChain(condition, component);
    case AnimTransitionCondition::kAnimGoal: {
      if (component == nullptr) return false;
      const auto kind = Operand<uint32_t>(condition, 0);
      // A kind outside the table reads as goal 0, so it still matches a condition that expects 0.
      const uint32_t goal = kind < kAnimGoalKinds ? component->GetAnimGoal(kind) : 0;
      return goal == Operand<uint32_t>(condition, 8);
    }
    default:
      return component != nullptr && component->AskConditionHook(condition.type, &condition);
  }
}

// Stops at the first condition that fails, so later ones neither draw a threshold nor report a
// result. A group with no conditions would hold here, which is why TestTransition skips empty
// groups before calling.
bool GroupHolds(const AnimConditionGroup& group, const AnimConditionInputs& in, AnimTransitionInstance* block) {
  for (uint32_t i = 0; i < group.count; ++i) {
    const AnimTransitionCondition& condition = group.conditions[i];
    bool pending = false;
    const bool result = TestAnimCondition(condition, in, block, &pending);
    // The condition fails when the raw result equals the negate flag: a false result with negate 1
    // passes, a true one does not. Pending is checked first, since otherwise a negated condition
    // would pass merely because the source instance is absent.
    if (pending || result == (condition.negate != 0)) return false;
  }
  return true;
}

void ClearThreshold(AnimTransitionInstance* block) {
  if (block == nullptr) return;
  block->randomThreshold = 0.0f;
  block->thresholdDrawn = 0;
}

}  // namespace

// Equality is exact, with no tolerance. A NaN on either side makes each operator false.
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
    default:
      return false;
  }
}

bool TestAnimCondition(const AnimTransitionCondition& condition, const AnimConditionInputs& in,
                       AnimTransitionInstance* block, bool* pending) {
  if (pending != nullptr) *pending = false;
  if (!MayUseSourceInstance(condition.type)) return TestOnInstance(condition, in, block);
  const uint32_t mode = SourceModeOf(condition, in);
  if (mode > kOwnThenSource) return false;
  if (mode != kSourceInstance && TestOnInstance(condition, in, block)) return true;
  if (mode == kOwnInstance) return false;
  // `in.component` cannot be null here, because a mode other than the own instance comes only from
  // a record read through that component.
  AnimComponentAccess* source = in.component->SourceOverrideComponent();
  if (source == nullptr) {
    if (pending != nullptr) *pending = true;
    return false;
  }
  // Only the component is exchanged. The times stay those of the owning state graph, which is
  // harmless because no redirectable type handled here reads them.
  AnimConditionInputs onSource = in;
  onSource.component = source;
  return TestOnInstance(condition, onSource, block);
}

bool TestTransition(const AnimTransitionData& transition, uint32_t event, const AnimConditionInputs& in,
                    AnimTransitionInstance* block) {
  // Event 0 stands for no event, so a transition with a trigger is tested only while that event is
  // handled, and one without a trigger only outside events.
  if (transition.blend.enabled == 0 || transition.triggerEvent != event) return false;
  if (transition.conditionGroupCount == 0) {
    ClearThreshold(block);
    return true;
  }
  const auto* groups = static_cast<const AnimConditionGroup*>(transition.conditionGroups.Get());
  // Tells "every usable group failed" from "there was no usable group". If all groups are empty or
  // disabled, the transition fires as though it had none.
  bool tried = false;
  for (uint32_t i = 0; i < transition.conditionGroupCount; ++i) {
    const AnimConditionGroup& group = groups[i];
    if (group.count == 0 || group.enabled == 0) continue;
    tried = true;
    if (GroupHolds(group, in, block)) {
      ClearThreshold(block);
      return true;
    }
  }
  return !tried;
}

}  // namespace zyn
