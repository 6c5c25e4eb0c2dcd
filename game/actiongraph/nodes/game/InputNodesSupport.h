#pragma once
// What the input node families share: the game's input as the graph services hand it, a pad
// number turned into one of the two devices, the players the nodes accept, and the angle of
// a stick.
//
//   const int32_t device = zyn::nodes::PadDevice(padNumber);          // 1-based, clamped
//   const float x = zyn::nodes::GameInput().AxisValue(device, 0);
//   float degrees = zyn::nodes::StickAngle(x, y, magnitude) * zyn::nodes::kRadiansToDegrees;

#include <algorithm>
#include <cmath>

#include "engine/core/math/Scalar.h"
#include "game/actiongraph/GraphInput.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/player/Player.h"

namespace zyn::nodes {

inline constexpr float kStickPi = 3.1415927f;
inline constexpr float kStickHalfPi = 1.5707964f;
inline constexpr float kStickTwoPi = 6.2831855f;
/// Stick axes of a device.
inline constexpr int32_t kLeftStickX = 0;
inline constexpr int32_t kLeftStickY = 1;
inline constexpr int32_t kRightStickX = 2;
inline constexpr int32_t kRightStickY = 3;

/// The input the graph services hand out.
inline GraphInput& GameInput() { return ActionGraphServicesSlot().Get().Input(); }
/// A 1-based pad number onto the devices 0 and 1 (the number itself is not changed).
inline int32_t PadDevice(int32_t padNumber) { return std::clamp(padNumber - 1, 0, 1); }
/// The player record of an instance that carries the player flag; null otherwise.
inline Player* FlaggedPlayer(Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0 ? Player::Of(instance) : nullptr;
}
/// True for an instance of an object whose data marks it a player type (flag bit 3).
inline bool IsPlayerTypeObject(const Instance* instance) {
  return instance != nullptr && instance->objectData != nullptr &&
         (instance->objectData->flagWord & ObjectData::kPlayerObject) != 0;
}
/// The length of a stick's deflection.
inline float StickMagnitude(float x, float y) { return std::sqrt(x * x + y * y); }
/// The stick's angle in radians for a deflection m above 0: -asin(x / m) when y < 0, else
/// asin(x / m) + pi.
inline float StickAngle(float x, float y, float m) {
  return y < 0.0f ? -SafeAsin(x / m) : SafeAsin(x / m) + kStickPi;
}

}  // namespace zyn::nodes
