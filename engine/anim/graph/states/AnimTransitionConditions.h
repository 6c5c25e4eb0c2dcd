#pragma once
// Whether a transition fires: enabled, its trigger event is the one being handled, and one
// of its condition groups holds (every condition of the group). Conditions read the state
// time, the playback position of the state graph's output, the component's named values,
// sync groups, anim goals, last damage, network role and IK chains, or ask its condition
// hook. Some may test the source-override instance instead (its record's modes).
//
//   AnimConditionInputs in{stateTime, position, length, ctx->component};
//   if (TestTransition(*transition.record, event, in, block)) { ... take it ... }

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class AnimComponentAccess;
struct AnimTransitionData;
struct AnimTransitionInstance;

/// One condition: the type's operands, its type and its negate byte.
struct AnimTransitionCondition {
  enum Type : uint8_t {
    kStateTime = 0,
    kPosition = 1,
    kPositionRatio = 2,
    kNamedFloat = 3,
    kNamedTruth = 4,
    kNamedSymbol = 5,
    kDamageType = 8,
    kDamageValue = 9,
    kSyncPosition = 10,
    kSyncRatio = 11,
    kRandomStateTime = 12,
    kRandomPosition = 13,
    kRandomPositionRatio = 14,
    kRandomSyncPosition = 15,
    kRandomSyncRatio = 16,
    kNetworkRole = 17,
    kIKChain = 18,
    kAnimGoal = 19,
    // 6, 7, 20 and above: the game's own, answered by the component's condition hook.
  };
  uint8_t operands[24];
  uint8_t type;
  uint8_t negate;
  uint8_t padding[2];
};
static_assert(sizeof(AnimTransitionCondition) == 28 && offsetof(AnimTransitionCondition, type) == 24);

/// A group of conditions that must all hold.
struct AnimConditionGroup {
  Ptr32<const AnimTransitionCondition> conditions;
  uint8_t count;
  uint8_t enabled;
  uint8_t padding[2];
};
static_assert(sizeof(AnimConditionGroup) == 8 && offsetof(AnimConditionGroup, conditions) == 0);

/// What the conditions measure, taken by the state graph before testing its transitions.
struct AnimConditionInputs {
  float stateTime;  // graph time units
  float position;   // of the state graph's output, graph time units
  float length;
  AnimComponentAccess* component;  // may be null: named values then read float 0
};

/// a op b for the condition operators (0 <, 1 <=, 2 ==, 3 >=, 4 >); other operators are false.
bool CompareAnimCondition(float a, float b, uint8_t op);
/// The raw result of one condition, before its negate byte. Random conditions draw their
/// threshold into `block` once and keep it until the transition passes or is reset.
/// `pending` is set when the condition needs the source-override instance and there is none
/// (the result is then false and the condition does not hold whatever its negate byte).
bool TestAnimCondition(const AnimTransitionCondition& condition, const AnimConditionInputs& in,
                       AnimTransitionInstance* block, bool* pending = nullptr);
/// The transition test for the event being handled (0: none). Clears the random threshold
/// of `block` when a group passes or there are no groups.
bool TestTransition(const AnimTransitionData& transition, uint32_t event, const AnimConditionInputs& in,
                    AnimTransitionInstance* block);

}  // namespace zyn
