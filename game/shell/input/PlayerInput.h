#pragma once
// One local player's input state: collects the device's events into button and axis
// values once per frame, filters stick jumps and runs the player's input actions.
//
//   PlayerInput input(&remapDevice);
//   input.SetActionMap(*GetInputActionMap(0), 0);
//   each frame:  input.Update();
//   bool held = input.GetButtonFlags(5) & kInputHeld;
//
// Two snapshot slots keep the whole state while a menu owns the input.

#include <cstdint>

#include "game/shell/input/InputActionMap.h"
#include "game/shell/input/InputDevice.h"

namespace zyn {

class InputActionEvaluator;

class PlayerInput {
 public:
  struct Button {
    float current, previous;
    float savedCurrent[2], savedPrevious[2];
  };
  struct Axis {
    float current;   ///< filtered
    float previous;
    float raw;       ///< last value read from the device
    float jumpLimit;
    float savedCurrent[2], savedPrevious[2], savedRaw[2], savedLimit[2];
  };

  /// Counts from the device (16 buttons, 4 axes without one); every jump limit 0.4, then Reset.
  explicit PlayerInput(InputDevice* device);
  ~PlayerInput();
  PlayerInput(const PlayerInput&) = delete;
  PlayerInput& operator=(const PlayerInput&) = delete;

  /// Replaces the evaluator with one for `map`; fatal when the map is broken.
  void SetActionMap(const InputActionMap& map, int player);
  /// Reads the device's events into the values, filters stick jumps, runs the actions.
  void Update();
  /// All values 0, jump filter off (limit 1,000,000), evaluator reset, full read next.
  void Reset();
  /// Saves every value and the evaluator into snapshot slot 0 or 1.
  void SaveSnapshot(int slot);
  /// Restores slot 0 or 1; hold times skip the time spent since the save.
  void RestoreSnapshot(int slot);

  /// Largest stick move per 30 Hz frame that is taken at once.
  void SetAxisJumpLimit(int axis, float limit);
  /// Current value of a button (0 out of range).
  float GetButtonValue(int button) const;
  /// Previous frame's value of a button (0 out of range).
  float GetButtonPrevious(int button) const;
  /// Held 4, pressed-and-held 20, released-and-up 40, up 8.
  int GetButtonFlags(int button) const;
  /// True when any button's flags share a bit with `mask`.
  bool AnyButtonWithFlags(int mask) const;
  /// Filtered current value of an axis (0 out of range).
  float GetAxisValue(int axis) const;
  /// Previous frame's filtered value of an axis (0 out of range).
  float GetAxisPrevious(int axis) const;
  /// Last value the device gave for an axis (0 out of range).
  float GetAxisRawValue(int axis) const;

  /// Stores the view basis; valid when a and b are neither near zero nor longer than ~1.05.
  void SetViewBasis(const float a[4], const float b[4], const float c[4]);
  void SetViewBasis(const float a[4], const float b[4]);
  /// Copies the basis out; answers its valid flag.
  bool GetViewBasis(float a[4], float b[4], float c[4]) const;
  /// Whether the basis takes the stick through the camera's screen (its screen axes) rather
  /// than along the ground (the view matrix); cleared with every basis set.
  void SetViewBasisOnScreen(bool onScreen) { viewBasisOnScreen_ = onScreen ? 1 : 0; }
  bool IsViewBasisOnScreen() const { return viewBasisOnScreen_ != 0; }
  /// The camera's screen axes in the view matrix's row order: its screen down (where the stick
  /// pulled back goes) and its right, as the camera looks, not flattened to the ground (zero
  /// after Reset, until a camera gives them).
  void SetScreenAxes(const float down[4], const float right[4]);
  const float (*GetScreenAxes() const)[4] { return screenAxes_; }
  /// The camera's orientation for action directions (identity after Reset).
  float (*GetViewMatrix())[4] { return viewMatrix_; }
  const float (*GetViewMatrix() const)[4] { return viewMatrix_; }

  uint32_t GetButtonCount() const { return buttonCount_; }
  uint32_t GetAxisCount() const { return axisCount_; }
  InputDevice* GetDevice() const { return device_; }
  InputActionEvaluator* GetEvaluator() const { return evaluator_; }
  /// Milliseconds of this update and of the previous one.
  int32_t GetTime() const { return time_; }
  int32_t GetPreviousTime() const { return previousTime_; }
  /// Time of the last update that received at least one event.
  int64_t GetLastEventTime() const { return lastEventTime_; }
  /// True when the next update asks the device for its full state.
  bool IsForcePending() const { return force_ != 0; }

 private:
  uint32_t buttonCount_;
  uint32_t axisCount_;
  InputDevice* device_;
  uint8_t force_ = 1;
  Button* buttons_;
  Axis* axes_;
  float viewMatrix_[4][4];
  float viewBasis_[3][4];
  uint8_t viewBasisValid_ = 0;
  uint8_t viewBasisOnScreen_ = 0;
  float screenAxes_[2][4];
  InputActionEvaluator* evaluator_ = nullptr;
  int32_t time_ = 0;
  int32_t previousTime_ = 0;
  int64_t lastEventTime_ = 0;
  int32_t snapshotTime_[2] = {0, 0};
};

}  // namespace zyn
