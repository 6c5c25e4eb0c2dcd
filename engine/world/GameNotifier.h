#pragma once
// The notifier through which the engine reports world events to the game: units and
// their terrain loading, unloading and moving, object data constructed, the level start,
// instances born and removed, the player's unit changes and adrenaline interrupts. The
// least notifier (LeastGameNotifier.h) answers 0 or does nothing; the game installs its own
// at game start.
//
//   static GameNotifierOfTheGame notifier;  zyn::GameNotifierSlot().Install(notifier);
//   zyn::GetGameNotifier().OnLevelStart();
//
// The notifier in force also hears the instance layer's object constructions.

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct ObjectData;
struct StreamUnit;

class IGameNotifier {
 public:
  virtual ~IGameNotifier() = default;
  /// A unit has loaded.
  virtual void OnGameFlowEvent(int32_t unitId) = 0;
  /// Closes the running unit statistics when the profile asks for it; their result.
  virtual bool QueryProfileState() = 0;
  virtual void OnTerrainUnitLoaded(StreamUnit& unit) = 0;
  virtual void OnTerrainUnitUnloaded(StreamUnit& unit) = 0;
  /// An object's data has been constructed.
  virtual void OnUnitSectionFlagged(const ObjectData& data) = 0;
  /// An object's data is being taken down; the answer is not used.
  virtual uint32_t OnObjectDataTakenDown(const ObjectData& data) = 0;
  virtual void OnTerrainUnitMoved(StreamUnit& unit) = 0;
  virtual void OnLevelStart() = 0;
  /// An instance changed unit.
  virtual void OnPlayerEvent(Instance& instance, int32_t unitId) = 0;
  virtual bool QueryInstanceObjectFlag(const Instance& instance) = 0;
  virtual void OnInstanceBirth(Instance& instance) = 0;
  virtual void OnInstanceRemoved(Instance& instance) = 0;
  /// Whether the instance a player holds is still valid; tells the player either way.
  virtual bool IsPlayerHeldInstanceValid(Instance& instance, bool release) = 0;
  /// The storage's pump and one step of the task queue.
  virtual void PumpStorageAndTasks() = 0;
  virtual void OnAdrenalineInterrupt() = 0;
  virtual void OnAdrenalineInterruptEnd() = 0;
};

/// The slot of the notifier the engine calls (the least one until the game installs its own).
ServiceSlot<IGameNotifier>& GameNotifierSlot();
/// The notifier in force; never null.
IGameNotifier& GetGameNotifier();

}  // namespace zyn
