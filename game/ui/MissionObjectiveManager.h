#pragma once
// The objective and tutorial manager and the base-camp registry as the in-game frame and
// level changes drive them: the objectives' per-frame update, their resets and release,
// and the camps' reset and release. The menus and HUD are not built yet: the least
// objects do nothing.
//
//   per in-game frame: zyn::GetMissionObjectiveManager().Update();
//   zyn::GetBaseCampRegistry().Reset();                  // a level teardown

namespace zyn {

class MissionObjectiveManager {
 public:
  virtual ~MissionObjectiveManager() = default;
  /// The per-frame update.
  virtual void Update() {}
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
