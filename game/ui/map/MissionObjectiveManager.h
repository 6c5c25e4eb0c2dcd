#pragma once
// The objective and tutorial manager and the base-camp registry as the in-game frame and
// level changes drive them: the objectives' per-frame update, their resets and release,
// and the camps' reset and release. The menus and HUD are not built yet: their least
// objects (LeastMissionObjectives.h) do nothing.
//
//   per in-game frame: zyn::GetMissionObjectiveManager().Update();
//   zyn::GetBaseCampRegistry().Reset();                  // a level teardown

#include "engine/core/statics/Service.h"

namespace zyn {

class MissionObjectiveManager {
 public:
  virtual ~MissionObjectiveManager() = default;
  /// The per-frame update.
  virtual void Update() = 0;
  virtual void Reset() = 0;
  virtual void ResetLevelData() = 0;
  virtual void PostLoadStep() = 0;
  /// Releases the objectives of the game mode that was played.
  virtual void Release() = 0;
};

class BaseCampRegistry {
 public:
  virtual ~BaseCampRegistry() = default;
  /// Every camp's state back to 0.
  virtual void Reset() = 0;
  /// Frees every entry.
  virtual void Release() = 0;
};

/// The slot of the objective manager (the least one until another is installed).
ServiceSlot<MissionObjectiveManager>& MissionObjectiveManagerSlot();
/// The objective manager in force; never null.
MissionObjectiveManager& GetMissionObjectiveManager();
/// The slot of the base-camp registry (the least one until another is installed).
ServiceSlot<BaseCampRegistry>& BaseCampRegistrySlot();
/// The base-camp registry in force; never null.
BaseCampRegistry& GetBaseCampRegistry();

}  // namespace zyn
