#pragma once
// What the instinct message reads of the vision mode: whether the instinct vision runs, the
// objects of its vision list, the instinct message their sensible components carry (two text
// keys) and their highlight. Until the vision modes are installed the least one runs no
// instinct vision and lists no object.
//
//   zyn::HudInstinctVision& vision = zyn::GetHudInstinctVision();
//   if (vision.IsInstinctVisionOn()) for (uint32_t i = 0; i < vision.ObjectCount(); ++i) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/ui/hud/HudIndicatorMath.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class HudInstinctVision {
 public:
  virtual ~HudInstinctVision() = default;
  /// True while vision mode 1 (the instinct vision) runs.
  virtual bool IsInstinctVisionOn() = 0;
  virtual uint32_t ObjectCount() = 0;
  virtual Instance* ObjectAt(uint32_t index) = 0;
  /// The two text keys of the object's instinct message; false when it carries none.
  virtual bool InstinctMessage(const Instance& object, uint16_t (&keys)[2]) = 0;
  virtual void SetHighlight(Instance& object, bool on) = 0;
};

class LeastHudInstinctVision final : public HudInstinctVision {
 public:
  bool IsInstinctVisionOn() override { return false; }
  uint32_t ObjectCount() override { return 0; }
  Instance* ObjectAt(uint32_t) override { return nullptr; }
  bool InstinctMessage(const Instance&, uint16_t (&)[2]) override { return false; }
  void SetHighlight(Instance&, bool) override {}
};

ServiceSlot<HudInstinctVision>& HudInstinctVisionSlot();
inline HudInstinctVision& GetHudInstinctVision() { return HudInstinctVisionSlot().Get(); }

/// The object's score seen from the camera: the sum of its horizontal and vertical alignments
/// with the forward axis (cosines of its angle off the axis seen from above and from the side);
/// false when either falls short of its cone's cosine.
bool InstinctAlignment(const CameraAxes& camera, const Vector3& point, float horizontalCos, float verticalCos,
                       float* score);

}  // namespace zyn
