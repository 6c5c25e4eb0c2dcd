#pragma once
// The focus timer of the aim camera: while the player aims and her weapon's focus threshold
// lies below the aim camera's current value, the focus time grows; reaching the weapon's
// delay puts the aim camera into its focused state (4), and losing the focus takes it back.
//
//   zyn::AimFocusState focus;
//   focus.Update(frameTime, weapon, &camera);          // each frame while she aims
//   const float share = focus.GetFocusFraction(&weapon);

#include <cstdint>

namespace zyn {

/// The weapon data's focus values.
struct AimFocusWeapon {
  float threshold = 0.0f;  ///< the camera value above which focus builds
  float delay = 0.0f;      ///< focus time (frame units) that focuses the camera
  float duration = 1.0f;   ///< focus time past the delay to full focus
};

/// What the focus reads and writes of the aim camera controller (kind 10).
struct AimFocusCamera {
  /// Controller states the focus uses.
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kBlocked = 1;
  static constexpr int32_t kFocused = 4;
  float currentValue = 0.0f;
  int32_t state = kIdle;
};

class AimFocusState {
 public:
  /// The frame's step (frame time in thirtieths of a second; nothing for 0).
  void Update(float frameTime, const AimFocusWeapon& weapon, AimFocusCamera* camera);
  /// clamp((focus time - delay) / duration, 0, 1); 0 without a weapon or for a zero duration.
  float GetFocusFraction(const AimFocusWeapon* weapon) const;

  float focusTime = 0.0f;  ///< frame units
};

}  // namespace zyn
