/*
 * Converts an aim direction into two blend inputs and eases them toward it. UpdateAimLayerInputs
 * decides whether the layer takes part, AimLayerTargets computes where the inputs belong, and
 * StepAimLayerInputs moves them. The caller must keep the inputs array between calls, since each
 * step starts from the values the last one left.
 */
#include "game/player/aim/AimLayerInputs.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "game/player/aim/AimUnits.h"

namespace zyn {

namespace aim_layer_inputs {

constexpr float kCentre = 0.5f;

float PickLimit(float weapon, float character) { return weapon != 0.0f ? weapon : character; }

/// value / limit, 0 for a zero limit.
float Share(float value, float limit) { return limit != 0.0f ? value / limit : 0.0f; }

}  // namespace aim_layer_inputs

// The choice is made per limit: weapon {30, 0, 20} over character {45, 45, 60} gives {30, 45, 20}.
AimLayerLimits PickAimLayerLimits(const AimLayerLimits* weapon, const AimLayerLimits& character) {
  if (weapon == nullptr) return character;
  return {aim_layer_inputs::PickLimit(weapon->left, character.left),
          aim_layer_inputs::PickLimit(weapon->right, character.right),
          aim_layer_inputs::PickLimit(weapon->pitch, character.pitch)};
}

void AimLayerTargets(const Vector3& direction, const AimLayerLimits& limits, uint8_t layout, const float current[2],
                     float targets[2]) {
  using aim_layer_inputs::Share;
  // Zero yaw faces negative Y: (0, -1) gives a quarter turn less a quarter turn. The subtraction
  // can reach -270 degrees, hence the wrap.
  const float heading = WrapAnglePi(std::atan2(-direction.y, -direction.x) - kHalfPi);
  // floor rounds downward on both sides: 10.7 becomes 10, but -10.2 becomes -11.
  float yaw = std::floor(heading * aim_units::kRadiansToDegrees);
  float yawLimit = limits.right;
  if (yaw > 0.0f) {
    yaw = yaw < limits.right ? yaw : limits.right;
  } else {
    yawLimit = limits.left;
    yaw = yaw > -limits.left ? yaw : -limits.left;
  }
  const float horizontal = direction.LengthXY();
  // Negated, so aiming up gives a negative pitch: 45 degrees up with a limit of 60 ends as -0.75.
  float pitch = -std::atan2(direction.z, horizontal) * aim_units::kRadiansToDegrees;
  if (pitch > limits.pitch) pitch = limits.pitch;
  if (pitch < -limits.pitch) pitch = -limits.pitch;

  switch (layout) {
    case kAimLayoutYaw:
      targets[0] = Share(-yaw, yawLimit);
      // The target equals the present input, so the step finds no difference and leaves this axis
      // alone.
      targets[1] = current[1];
      break;
    case kAimLayoutYawPitch:
    case kAimLayoutGrid:
    case kAimLayoutMirroredGrid:
      targets[0] = Share(-yaw, yawLimit);
      targets[1] = Share(pitch, limits.pitch);
      break;
    default:
      targets[0] = aim_layer_inputs::kCentre;
      targets[1] = aim_layer_inputs::kCentre;
      break;
  }
}

void StepAimLayerInputs(float inputs[2], const float targets[2]) {
  for (uint32_t i = 0; i < 2; ++i) {
    const float delta = targets[i] - inputs[i];
    if (delta > kAimLayerInputStep) {
      inputs[i] += kAimLayerInputStep;
    } else if (delta < -kAimLayerInputStep) {
      inputs[i] -= kAimLayerInputStep;
    } else {
      // Within one step the input lands exactly on its target instead of swinging around it: 0
      // toward 0.5 goes 0.2, 0.4, 0.5.
      inputs[i] = targets[i];
    }
  }
}

bool UpdateAimLayerInputs(const AimLayerState& state, float inputs[2]) {
  constexpr uint32_t kAimLayers = 2;
  if (state.layerIndex >= kAimLayers || state.inputsBlocked) return false;
  if (state.itemType == -1 || state.itemType == kAimLayerSkippedItem) return false;
  if (state.layout == 0 || !state.blenderTargeted) return false;
  float targets[2];
  AimLayerTargets(state.direction, state.limits, state.layout, inputs, targets);
  StepAimLayerInputs(inputs, targets);
  return true;
}

}  // namespace zyn
