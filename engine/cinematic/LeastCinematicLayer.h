#pragma once
// The cinematic layer until the cinematics are built: it keeps the last settings of each
// view.

#include "engine/cinematic/CinematicLayer.h"

namespace zyn {

class LeastCinematicLayer final : public CinematicLayer {
 public:
  /// Keeps the settings of the nine views; other views are ignored.
  void SetViewCamera(int view, const CameraViewSettings& settings) override {
    if (view >= 0 && view < kViewCount) viewCameras_[view] = settings;
  }
  void LateStep() override {}

 private:
  CameraViewSettings viewCameras_[kViewCount];
};

}  // namespace zyn
