#pragma once
// The cinematic layer as the in-game frame drives it: it takes each view's camera
// settings before the views are drawn and runs a late step after the animation's. The
// cinematics are not built yet: this least layer keeps the last settings of each view.
//
//   zyn::GetCinematicLayer().SetViewCamera(view, settings);   // PrepareViews
//   zyn::GetCinematicLayer().LateStep();

#include "engine/camera/CameraComponentArray.h"

namespace zyn {

class CinematicLayer {
 public:
  /// Views a scene has.
  static constexpr int kViewCount = 9;

  virtual ~CinematicLayer() = default;
  /// Takes a view's camera settings (views outside the nine are ignored).
  virtual void SetViewCamera(int view, const CameraViewSettings& settings) {
    if (view >= 0 && view < kViewCount) viewCameras[view] = settings;
  }
  /// The late step.
  virtual void LateStep() {}

  CameraViewSettings viewCameras[kViewCount];
};

/// The layer in force (the least one unless another is installed).
CinematicLayer& GetCinematicLayer();
/// Installs a layer (tests; null restores the least one). The caller keeps it alive.
void SetCinematicLayer(CinematicLayer* layer);

}  // namespace zyn
