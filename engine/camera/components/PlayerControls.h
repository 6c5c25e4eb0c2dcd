#pragma once
// The per-pad input mapping cameras read: action values and vectors, the two stick
// magnitudes, the activity bit and the pad binding. The shell's input-action tracker is the
// real one and installs a factory over it; until it does, the least factory makes controls
// that read 0 everywhere.
//
//   std::unique_ptr<zyn::PlayerControls> pad = zyn::MakePlayerControls(nullptr);
//   pad->SetPad(0, true);
//   each frame: pad->Update();  float look = pad->ActionValue(zyn::kActionLookYaw);

#include <cstdint>
#include <memory>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// Actions the cameras read.
inline constexpr int32_t kActionLookPitch = 33;
inline constexpr int32_t kActionLookYaw = 34;
inline constexpr int32_t kActionLookStickMagnitude = 144;
inline constexpr int32_t kActionLookStickDirection = 145;

class PlayerControls {
 public:
  /// Bit of ActivityFlags: a button was active this frame.
  static constexpr uint8_t kButtonActivity = 1u << 2;
  /// Stick magnitudes above this count as input (fast fade-outs).
  static constexpr float kStickActivity = 0.2f;

  virtual ~PlayerControls() = default;
  /// The value of an action (0 for an unknown action).
  virtual float ActionValue(int32_t action) const = 0;
  /// The vector of an action (zero for an unknown action).
  virtual Vector3 ActionVector(int32_t action) const = 0;
  /// Magnitude (0..1) of the first and the second stick.
  virtual float StickMagnitude(int32_t stick) const = 0;
  /// The activity flags (kButtonActivity).
  virtual uint8_t ActivityFlags() const = 0;
  /// True while camera input is blocked.
  virtual bool IsCameraInputBlocked() const = 0;
  /// Binds to a pad (0-3) with input enabled or not; nothing when already on that pad.
  virtual void SetPad(int32_t pad, bool enabled) = 0;
  /// The bound pad, -1 when none.
  virtual int32_t Pad() const = 0;
  /// The once-a-frame update.
  virtual void Update() = 0;
  /// Whether a button is pressed this frame (edge) or held; buttons are the pad's indices.
  virtual bool IsButtonPressed(int32_t button) const = 0;
  virtual bool IsButtonHeld(int32_t button) const = 0;
  /// Stick axes: 0 left x, 1 left y, 2 right x, 3 right y (-1..1); mouse deltas 4 x, 5 y.
  virtual float Axis(int32_t axis) const = 0;

  /// True when a stick is beyond kStickActivity or a button was active.
  bool IsActive() const;
};

/// Axes of PlayerControls::Axis.
inline constexpr int32_t kAxisLeftX = 0;
inline constexpr int32_t kAxisLeftY = 1;
inline constexpr int32_t kAxisRightX = 2;
inline constexpr int32_t kAxisRightY = 3;
inline constexpr int32_t kAxisMouseX = 4;
inline constexpr int32_t kAxisMouseY = 5;

/// Makes input mappings for the camera (the shell installs one over its tracker).
class PlayerControlsFactory {
 public:
  virtual ~PlayerControlsFactory() = default;
  /// A new mapping for the instance (or none); never null.
  virtual std::unique_ptr<PlayerControls> Make(Instance* instance) = 0;
};
ServiceSlot<PlayerControlsFactory>& PlayerControlsFactorySlot();
/// PlayerControlsFactorySlot().Get().Make(instance).
std::unique_ptr<PlayerControls> MakePlayerControls(Instance* instance);

}  // namespace zyn
