#pragma once
// The objective and tutorial manager and the base-camp registry as level changes drive
// them: resets, level-data resets, releases and the step after a restore. The menus are
// not built yet: these least objects do nothing.
//
//   zyn::GetMissionObjectiveManager().ResetLevelData();    // a level loads
//   zyn::GetBaseCampRegistry().Reset();                    // every camp's state 0

namespace zyn {

class MissionObjectiveManager {
 public:
  virtual ~MissionObjectiveManager() = default;
  virtual void Reset() {}
  virtual void ResetLevelData() {}
  virtual void PostLoadStep() {}
  /// Releases the objectives of the game mode that was played.
  virtual void Release() {}
};

class BaseCampRegistry {
 public:
  virtual ~BaseCampRegistry() = default;
  /// Every camp's state back to 0.
  virtual void Reset() {}
  /// Frees every entry.
  virtual void Release() {}
};

/// The objects in force (the least ones unless others are installed).
MissionObjectiveManager& GetMissionObjectiveManager();
void SetMissionObjectiveManager(MissionObjectiveManager* manager);
BaseCampRegistry& GetBaseCampRegistry();
void SetBaseCampRegistry(BaseCampRegistry* registry);

}  // namespace zyn
