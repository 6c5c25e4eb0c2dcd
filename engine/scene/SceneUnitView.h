#pragma once
// The scene and the render device behind a unit's view: re-centring moves the scene so that
// the unit's cell group sits at the origin, the view record is the device's current scene
// view, and the view's visibility is the scene's to compute.
//
//   zyn::SceneUnitView services(scene);
//   zyn::UnitViewServicesSlot().Install(services);
//   zyn::BeginUnitView(unitId, &params, false);   // params: a zyn::RenderParams
//
// The view data the services take is a RenderParams.

#include "engine/world/units/UnitView.h"

namespace zyn {

class IScene;

class SceneUnitView final : public UnitViewServices {
 public:
  explicit SceneUnitView(IScene& scene) : scene_(scene) {}
  /// A SceneCellGroup of the scene; null or a group at the origin moves nothing.
  void RecentreScene(void* cellGroup) override;
  bool HasCurrentView() override;
  void CopyViewRecord(void* viewData) override;
  void ComputeVisibility(void* viewData) override;

 private:
  IScene& scene_;
};

}  // namespace zyn
