#pragma once
// The camera's input mapping over the shell's input-action tracker: action values and
// vectors come from the tracker's slots, bound to a pad by its input player; buttons and
// sticks are the bound pad device's own.
//
//   std::unique_ptr<zyn::PlayerControls> controls = std::make_unique<zyn::TrackerPlayerControls>(owner);
//   controls->SetPad(0, true);
//   each frame: controls->Update();

#include <cstdint>

#include "engine/camera/components/PlayerControls.h"
#include "game/shell/input/InputActionTracker.h"

namespace zyn {

class TrackerPlayerControls final : public PlayerControls {
 public:
  explicit TrackerPlayerControls(Instance* owner);

  float ActionValue(int32_t action) const override;
  Vector3 ActionVector(int32_t action) const override;
  /// Stick 0 is the look stick (its action's magnitude); stick 1 the left stick (its axes'
  /// length, at most 1).
  float StickMagnitude(int32_t stick) const override;
  uint8_t ActivityFlags() const override { return activity_; }
  /// True while the world is paused, loading or held by a menu and the owner is a player.
  bool IsCameraInputBlocked() const override;
  void SetPad(int32_t pad, bool enabled) override;
  int32_t Pad() const override { return pad_; }
  /// Reads the frame's actions and notes whether any went down.
  void Update() override;
  /// A button of the bound pad's device (the first device while unbound), by the device's
  /// button index: its press edge this frame, and its held state.
  bool IsButtonPressed(int32_t button) const override;
  bool IsButtonHeld(int32_t button) const override;
  /// The pad's stick axes and the pointer's movement, from the pad's input (0 without one).
  float Axis(int32_t axis) const override;
  /// The tracked actions the controls read (the player's control-input records), and the
  /// same for the sources that drive them.
  const InputActionTracker& Tracker() const { return tracker_; }
  InputActionTracker& Tracker() { return tracker_; }

 private:
  static constexpr int kFirstDevice = 0;
  bool IsAction(int32_t action) const { return action >= 0 && action < kInputActionSlotCount; }
  // The device whose buttons the controls read.
  int ButtonDevice() const;

  InputActionTracker tracker_;
  InstanceHandle owner_ = {0, 0};
  int32_t pad_ = -1;
  uint8_t activity_ = 0;
};

}  // namespace zyn
