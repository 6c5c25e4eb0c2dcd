#pragma once
// The vision-mode state: updated once per in-game frame after the views, reset when a
// level loads. Game rendering is not built yet: its least state (LeastVisionMode.h) does
// nothing.
//
//   zyn::GetVisionMode().Update();

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class VisionMode {
 public:
  virtual ~VisionMode() = default;
  /// The per-frame update.
  virtual void Update() = 0;
  /// Back to the normal vision.
  virtual void Reset() = 0;

  // What the darkness node asks.
  /// True while a vision mode runs (its state word is not 0).
  virtual bool IsRunning() const = 0;
  /// Sets or clears the darkness flag the next vision mode starts with.
  virtual void SetDarkness(bool on) = 0;
  /// While the instinct mode highlights the area around `position`: true with its highlight
  /// weight (0..1) in `weight`.
  virtual bool GetHighlightWeight(const Vector3& position, float* weight) const = 0;
};

/// The slot of the vision-mode state (the least one until another is installed).
ServiceSlot<VisionMode>& VisionModeSlot();
/// The vision-mode state in force; never null.
VisionMode& GetVisionMode();

}  // namespace zyn
