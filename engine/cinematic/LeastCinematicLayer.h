#pragma once
// The cinematic layer until the cinematics are built: it keeps the last camera of each
// view.

#include "engine/cinematic/CinematicLayer.h"

namespace zyn {

class LeastCinematicLayer final : public CinematicLayer {
 public:
  /// Keeps the cameras of the nine views; other views are ignored.
  void SetViewCamera(int view, const CameraState& state) override {
    if (view >= 0 && view < kViewCount) viewCameras_[view] = state;
  }
  void LateStep() override {}

 private:
  CameraState viewCameras_[kViewCount];
};

}  // namespace zyn
