#pragma once
// The objective manager and the base-camp registry until the menus and HUD are built: they
// do nothing, and no objective is current.

#include "game/ui/map/MissionObjectiveManager.h"

namespace zyn {

class LeastMissionObjectiveManager final : public MissionObjectiveManager {
 public:
  void Update() override {}
  void Reset() override {}
  void ResetLevelData() override {}
  void PostLoadStep() override {}
  void Release() override {}
  bool HasCurrentObjective() override { return false; }
  int32_t CurrentObjectiveState() override { return 0; }
  uint32_t SubObjectiveCount() override { return 0; }
  int32_t SubObjectiveState(uint32_t) override { return 0; }
  Vector3 SubObjectiveWorldPosition(uint32_t) override { return {}; }
};

class LeastBaseCampRegistry final : public BaseCampRegistry {
 public:
  void Reset() override {}
  void Release() override {}
};

}  // namespace zyn
