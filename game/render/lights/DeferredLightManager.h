#pragma once
// The game's listener of the world's lights: it normalises each light's settings as the
// light enters the scene (the unit data's deferred point and spot types become point and
// spot lights drawn only by the deferred renderer; an unset mode becomes Standard with its
// default weights) and answers whether a light is left to the ordinary light path. One
// exists from start-up to shutdown; it joins the world light manager's listeners when made
// and leaves them when destroyed.
//
//   static zyn::DeferredLightManager lights(zyn::GetWorldLightManager());

#include "engine/world/lights/WorldLightManager.h"

namespace zyn {

class DeferredLightManager final : public ILightNotifier {
 public:
  explicit DeferredLightManager(WorldLightManager& world);
  /// Leaves the world's listeners.
  ~DeferredLightManager() override;
  DeferredLightManager(const DeferredLightManager&) = delete;
  DeferredLightManager& operator=(const DeferredLightManager&) = delete;

  /// The light entering the scene (the light-added notification): types 10 and 11 become
  /// point and spot with mode DeferredOnly; an unset mode becomes Standard with weights
  /// (1, 1, 0, 0). Never takes the light: the world still makes its scene light.
  bool TakeLight(LightRecord& settings) override;
  /// The light changed (refreshed): the type normalisation alone; never takes the refresh.
  bool TakeLightRefresh(LightRecord& settings) override;
  /// The light was reset by an offset: the type normalisation alone; the world moves it.
  bool MoveLight(LightRecord& settings, const Vector3& offset) override;
  /// True when the deferred renderer calls the light forward, else the scene light's own
  /// answer for the main pass.
  bool IsLeftToForwardLighting(const LightRecord& settings) const override;

  /// The type normalisation of the changed and reset notifications.
  static void NormaliseType(LightRecord& settings);

 private:
  WorldLightManager& world_;
};

}  // namespace zyn
