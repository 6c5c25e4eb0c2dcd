#pragma once
// The two blend inputs of the player's aim layer: where the aim direction puts them for the
// layer's blend layout, and their bounded step toward there each call, so an aim pose never
// snaps however far the aim moved.
//
//   float targets[2];
//   zyn::AimLayerTargets(direction, zyn::PickAimLayerLimits(weaponLimits, characterLimits), layout, inputs, targets);
//   zyn::StepAimLayerInputs(inputs, targets);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// The aim layer's limits in degrees: yaw to the left and to the right, and pitch either way.
struct AimLayerLimits {
  float left = 0.0f;
  float right = 0.0f;
  float pitch = 0.0f;
};

/// Blend layouts of the aim layer.
inline constexpr uint8_t kAimLayoutYaw = 21;          ///< one input: yaw
inline constexpr uint8_t kAimLayoutYawPitch = 22;     ///< yaw and pitch
inline constexpr uint8_t kAimLayoutGrid = 23;         ///< a 3x3 grid of yaw and pitch
inline constexpr uint8_t kAimLayoutMirroredGrid = 26; ///< a mirrored 5x3 grid of yaw and pitch
/// The most an input moves in one call.
inline constexpr float kAimLayerInputStep = 0.2f;

/// Each limit of the weapon's aim data, or the character's default where the weapon's is 0.
AimLayerLimits PickAimLayerLimits(const AimLayerLimits* weapon, const AimLayerLimits& character);
/// The targets of the two inputs for an aim direction in the character's frame: the yaw
/// (whole degrees, the heading less a quarter turn) held to its side's limit, the pitch held
/// to the pitch limit. Layout 21 sets x = -yaw / limit and keeps y at `current`; 22, 23 and 26
/// also set y = pitch / pitch limit; other layouts centre both at 0.5.
void AimLayerTargets(const Vector3& direction, const AimLayerLimits& limits, uint8_t layout, const float current[2],
                     float targets[2]);
/// Moves each input toward its target by at most kAimLayerInputStep.
void StepAimLayerInputs(float inputs[2], const float targets[2]);

}  // namespace zyn
