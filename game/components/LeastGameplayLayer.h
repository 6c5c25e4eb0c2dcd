#pragma once
// The gameplay layer until the gameplay components are built: it empties the interact tables
// on a level change and does nothing else.

#include "game/components/GameplayLayer.h"
#include "game/components/interact/InteractProfileRegistry.h"

namespace zyn {

class LeastGameplayLayer final : public GameplayLayer {
 public:
  void UpdateWaterVolumes(float) override {}
  void ResetLevelState() override {}
  void ResetInteractComponents() override { InteractComponentManager::Reset(); }
  void Reset() override {}
  void StartNetworkLoad() override {}
  void PostLoadStep() override {}
  void ClearCounter() override {}
};

}  // namespace zyn
