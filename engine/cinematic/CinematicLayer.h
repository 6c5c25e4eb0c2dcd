#pragma once
// The cinematic layer as the in-game frame drives it: it takes each view's camera before
// the views are drawn and runs a late step after the animation's. The cinematics are not
// built yet: its least layer (LeastCinematicLayer.h) keeps the last camera of each view.
//
//   zyn::GetCinematicLayer().SetViewCamera(view, state);   // PrepareViews
//   zyn::GetCinematicLayer().LateStep();

#include "engine/camera/CameraState.h"

#include "engine/core/statics/Service.h"

namespace zyn {

class CinematicLayer {
 public:
  /// Views a scene has.
  static constexpr int kViewCount = 9;

  virtual ~CinematicLayer() = default;
  /// Takes a view's camera, as it is rendered (views outside the nine are ignored).
  virtual void SetViewCamera(int view, const CameraState& state) = 0;
  /// The late step.
  virtual void LateStep() = 0;
};

/// The slot of the cinematic layer in force (the least one until another is installed).
ServiceSlot<CinematicLayer>& CinematicLayerSlot();
/// The cinematic layer in force; never null.
CinematicLayer& GetCinematicLayer();

}  // namespace zyn
