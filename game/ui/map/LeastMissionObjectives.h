#pragma once
// The objective manager and the base-camp registry until the menus and HUD are built: they
// do nothing.

#include "game/ui/map/MissionObjectiveManager.h"

namespace zyn {

class LeastMissionObjectiveManager final : public MissionObjectiveManager {
 public:
  void Update() override {}
  void Reset() override {}
  void ResetLevelData() override {}
  void PostLoadStep() override {}
  void Release() override {}
};

class LeastBaseCampRegistry final : public BaseCampRegistry {
 public:
  void Reset() override {}
  void Release() override {}
};

}  // namespace zyn
