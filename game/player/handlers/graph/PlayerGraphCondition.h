#pragma once
// The player's answer to the conditions her animation graph cannot decide itself: a trait of
// hers (type 6), the equipped weapon's ammunition (7), how long a graph timer has run (20) and
// any condition of controller 0 (21) or of the control that follows it (22). The publishing of
// her graph variables installs it on her animated component with controller 0 as its data.
//
//   animated->SetConditionHook(&zyn::PlayerGraphConditionHook, controller0);

#include <cstdint>

namespace zyn {

class StateControl;

/// The condition types answered here.
inline constexpr uint32_t kGraphConditionTrait = 6;
inline constexpr uint32_t kGraphConditionAmmo = 7;
inline constexpr uint32_t kGraphConditionTimer = 20;
inline constexpr uint32_t kGraphConditionController = 21;
inline constexpr uint32_t kGraphConditionFollower = 22;

namespace PlayerVars {

/// Whether the condition of `type` with its `data` holds for controller 0's owner. Type 22
/// without a control following controller 0 does not hold; the graph answers its own types
/// before asking, so any other type reaching here does not hold either.
bool EvaluateGraphCondition(uint32_t type, const void* data, StateControl* controller0);

}  // namespace PlayerVars

/// The animated component's condition hook: `data` is controller 0.
uint8_t PlayerGraphConditionHook(void* data, uint32_t type, const void* condition);

}  // namespace zyn
