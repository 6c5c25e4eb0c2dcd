#pragma once
// The gameplay layer until the gameplay components are built: it does nothing.

#include "game/components/GameplayLayer.h"

namespace zyn {

class LeastGameplayLayer final : public GameplayLayer {
 public:
  void UpdateWaterVolumes(float) override {}
  void ResetLevelState() override {}
  void ResetInteractComponents() override {}
  void Reset() override {}
  void StartNetworkLoad() override {}
  void PostLoadStep() override {}
  void ClearCounter() override {}
};

}  // namespace zyn
