#pragma once
// The gameplay layer of the built components: the water volumes' frame step and the interact
// tables' reset on a level change; the steps of components not built yet do nothing.

#include "game/components/GameplayLayer.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/water/WaterFrame.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

class DefaultGameplayLayer final : public GameplayLayer {
 public:
  void UpdateWaterVolumes(float frameSeconds) override {
    zyn::UpdateWaterVolumes(frameSeconds, GetMultibodyClient().World());
  }
  void ResetLevelState() override {}
  void ResetInteractComponents() override { InteractComponentManager::Reset(); }
  void Reset() override {}
  void StartNetworkLoad() override {}
  void PostLoadStep() override {}
  void ClearCounter() override {}
};

}  // namespace zyn
