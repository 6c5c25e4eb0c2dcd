#pragma once
// The two blend inputs of the player's aim layer while her aim-pose blender runs with a
// target: where the aim direction puts them for the layer's blend layout, and their bounded
// step toward there each call, so an aim pose never snaps however far the aim moved.
//
//   state.limits = zyn::PickAimLayerLimits(weaponLimits, characterLimits);
//   zyn::UpdateAimLayerInputs(state, layer.blendInputs);   // each call of the layer's blend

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

/// What the aim layer's step reads of her and the layer.
struct AimLayerState {
  uint32_t layerIndex = 0;       ///< only her first two layers take aim inputs
  bool inputsBlocked = false;    ///< her state-control value 40
  int32_t itemType = -1;         ///< her equipped item's type; -1 without one
  uint8_t layout = 0;            ///< the layer's blend layout byte; 0: none
  bool blenderTargeted = false;  ///< her aim-pose blender runs with a target
  Vector3 direction = {};        ///< the blender's aim direction in her frame
  AimLayerLimits limits;
};

/// The item type that takes no aim inputs.
inline constexpr int32_t kAimLayerSkippedItem = 5;

/// The layer's step while her aim-pose blender runs with a target: the targets for its
/// layout and the bounded move of `inputs`; false (inputs untouched) for a later layer, with
/// the inputs blocked, without an item or with item type 5, without a layout, or when the
/// blender has no target (the item's own layouts take over then).
bool UpdateAimLayerInputs(const AimLayerState& state, float inputs[2]);

}  // namespace zyn
