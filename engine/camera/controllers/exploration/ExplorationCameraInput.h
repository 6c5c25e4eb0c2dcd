#pragma once
// The exploration camera's look input: reads the look actions of its controls (and the mouse
// in keyboard-and-mouse mode) with sensitivity, sign, invert options and a smoothing spring
// per axis, and the tuning inputs (distance, offsets, field of view) per frame.
//
//   input.Bind(data, instance);                 // at activation; null data keeps the defaults
//   each frame: input.RefreshSwitches(controls);
//               float yaw = input.YawInput(controls, dt);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/SpringDamper.h"

namespace zyn {

class PlayerControls;
struct ExplorationCameraData;

class ExplorationCameraInput {
 public:
  /// The action number that stands for the mouse wheel in keyboard-and-mouse mode.
  static constexpr int32_t kMouseWheelAction = 148;
  /// Distance out, distance in, distance analog, offset x, offset z, pitch, yaw, field of
  /// view down, field of view up.
  enum ActionSlot : int32_t {
    kDistanceOut, kDistanceIn, kDistanceAnalog, kOffsetX, kOffsetZ, kPitch, kYaw, kFovDown, kFovUp, kActionCount
  };

  ExplorationCameraInput();
  /// Takes the rates, switches, signs, action numbers and spring damping of the data (null:
  /// the defaults stay) and the followed instance for its invert variable.
  void Bind(const ExplorationCameraData* data, InstanceHandle followed);
  /// The yaw and pitch switches of this frame (keyboard-and-mouse rules).
  void RefreshSwitches(const PlayerControls* controls);

  /// The smoothed yaw input of the frame (half turns); steps the yaw spring when dt > 0.
  float YawInput(const PlayerControls* controls, float dt);
  /// The same for the pitch (quarter turns through the caller's scale).
  float PitchInput(const PlayerControls* controls, float dt);
  /// Action value times sign and switch, unsmoothed.
  float RawYaw(const PlayerControls* controls) const;
  float RawPitch(const PlayerControls* controls) const;
  /// Tuning inputs of the frame (0 without controls or while blocked).
  float FieldOfViewInput(const PlayerControls* controls, float dt) const;
  float DistanceInput(const PlayerControls* controls, float dt) const;
  float OffsetXInput(const PlayerControls* controls, float dt) const;
  float OffsetZInput(const PlayerControls* controls, float dt) const;

  /// Value of an action (0 without controls or while camera input is blocked).
  static float Action(const PlayerControls* controls, int32_t action);

  float yawSwitch = 1.0f;
  float pitchSwitch = 1.0f;
  float fieldOfViewSwitch = 1.0f;
  float distanceSwitch = 1.0f;
  float offsetXSwitch = 1.0f;
  float offsetZSwitch = 1.0f;
  float yawSign = 1.0f;
  float pitchSign = 1.0f;
  int32_t actions[kActionCount];
  float pitchSensitivity = 1.0f;
  float yawSensitivity = 1.0f;
  float distanceRate = 0.13f;
  float distanceAnalogRate = 0.13f;
  float offsetXRate = 10.0f;
  float offsetZRate = 10.0f;
  float fieldOfViewRate = 1.0f;
  float multiplier = 1.0f;  ///< SetInputWeight's curve value
  const uint8_t* multiplierCurve = nullptr;
  const uint8_t* resistanceCurve = nullptr;
  SpringDamper yawSpring;
  SpringDamper pitchSpring;
  InstanceHandle followed = {0, 0};

 private:
  /// Configuration bits of the data's tuning block (all on without data).
  uint32_t configBits_ = 0xFFFFFFFFu;
  float Smoothed(SpringDamper* spring, float raw, float dt) const;
};

}  // namespace zyn
