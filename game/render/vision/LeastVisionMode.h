#pragma once
// The vision-mode state until game rendering is built: no mode ever runs; the darkness flag
// is kept.

#include "game/render/vision/VisionMode.h"

namespace zyn {

class LeastVisionMode final : public VisionMode {
 public:
  void Update() override {}
  void Reset() override {}
  bool IsRunning() const override { return false; }
  void SetDarkness(bool on) override { darkness = on; }
  bool GetHighlightWeight(const Vector3&, float*) const override { return false; }
  bool darkness = false;
};

}  // namespace zyn
