#pragma once
// The notifier through which the engine reports world events to the game: units and
// their terrain loading, unloading and moving, object data constructed, the level start,
// instances born and removed, the player's unit changes and adrenaline interrupts. The
// default notifier answers 0 or does nothing; the game installs its own at game start.
//
//   static GameNotifierOfTheGame notifier;  zyn::SetGameNotifier(&notifier);
//   zyn::GetGameNotifier().OnLevelStart();
//   zyn::SetGameNotifier(nullptr);          // the default again
//
// Installing a notifier also makes it hear the instance layer's object constructions.

#include <cstdint>

namespace zyn {

class Instance;
struct ObjectData;
struct StreamUnit;

class IGameNotifier {
 public:
  virtual ~IGameNotifier() = default;
  /// A unit has loaded.
  virtual void OnGameFlowEvent(int32_t /*unitId*/) {}
  /// Closes the running unit statistics when the profile asks for it; their result.
  virtual bool QueryProfileState() { return false; }
  virtual void OnTerrainUnitLoaded(StreamUnit& /*unit*/) {}
  virtual void OnTerrainUnitUnloaded(StreamUnit& /*unit*/) {}
  /// An object's data has been constructed.
  virtual void OnUnitSectionFlagged(const ObjectData& /*data*/) {}
  /// An object's data is being taken down; the answer is not used.
  virtual uint32_t OnObjectDataTakenDown(const ObjectData& /*data*/) { return 0; }
  virtual void OnTerrainUnitMoved(StreamUnit& /*unit*/) {}
  virtual void OnLevelStart() {}
  /// An instance changed unit.
  virtual void OnPlayerEvent(Instance& /*instance*/, int32_t /*unitId*/) {}
  virtual bool QueryInstanceObjectFlag(const Instance& /*instance*/) { return false; }
  virtual void OnInstanceBirth(Instance& /*instance*/) {}
  virtual void OnInstanceRemoved(Instance& /*instance*/) {}
  /// Whether the instance a player holds is still valid; tells the player either way.
  virtual bool IsPlayerHeldInstanceValid(Instance& /*instance*/, bool /*release*/) { return false; }
  /// The storage's pump and one step of the task queue.
  virtual void PumpStorageAndTasks() {}
  virtual void OnAdrenalineInterrupt() {}
  virtual void OnAdrenalineInterruptEnd() {}
};

/// Installs the notifier the engine calls (null: the default one). The caller keeps it alive.
void SetGameNotifier(IGameNotifier* notifier);
/// The notifier in force.
IGameNotifier& GetGameNotifier();

}  // namespace zyn
