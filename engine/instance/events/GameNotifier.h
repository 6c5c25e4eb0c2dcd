#pragma once
// The notifier through which the engine side of the world (units, objects, instances,
// cinematics) tells the game what happens: units loading, moving and unloading, object
// data constructed and released, world shifts, instances born, changing unit and removed,
// adrenaline interrupts. The game installs its notifier at game start; before that, and
// whenever null is installed, the default notifier (DefaultGameNotifier.h) ignores every
// event and answers false, so callers never test for a missing notifier.
//
//   static GameNotifierOfTheGame notifier;  zyn::SetGameNotifier(&notifier);
//   zyn::GetGameNotifier().OnUnitLoaded(unit);
//   zyn::SetGameNotifier(nullptr);                     // the default again
//
// The operations keep the order in which the engine's table lists them; those the game
// need not answer do nothing here. Main thread only.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct ObjectRecord;
struct ObjectSectionData;
struct StreamUnit;
struct UnitData;

class IGameNotifier {
 public:
  virtual ~IGameNotifier() = default;
  /// A game-flow event (the game flow passes the id of a unit that has loaded).
  virtual void OnGameFlowEvent(int32_t /*word*/) {}
  /// Asks the game to close its profile's running record; its answer.
  virtual bool QueryProfileState() { return false; }
  /// A unit has loaded.
  virtual void OnUnitLoaded(StreamUnit& unit) = 0;
  /// A loaded unit has been prepared for play.
  virtual void OnUnitPrepared(StreamUnit& unit) = 0;
  /// A unit has been unloaded.
  virtual void OnUnitUnloaded(StreamUnit& unit) = 0;
  /// A unit is about to unload.
  virtual void OnUnitUnloading(StreamUnit& /*unit*/) {}
  /// A unit's load was cancelled.
  virtual void OnUnitLoadCancelled(StreamUnit& /*unit*/) {}
  /// An object's data has been constructed (the object section handler).
  virtual void OnObjectLoaded(const ObjectSectionData& /*data*/) {}
  /// An object's data is being released (the object section handler).
  virtual void OnObjectUnloaded(const ObjectRecord& /*record*/) {}
  /// The world has been recentred on a unit (origin shift and streaming).
  virtual void OnWorldRecentred(StreamUnit& unit) = 0;
  /// A unit has moved by an offset.
  virtual void OnUnitMoved(StreamUnit& unit, const Vector3& offset) = 0;
  /// The world systems have shifted by an offset.
  virtual void OnWorldShifted(const Vector3& offset) = 0;
  /// An instance crossed a portal of a unit into a cell.
  virtual void OnPortalCrossed(Instance& instance, const UnitData& unit, const void* portal, int32_t cell) = 0;
  /// An instance moved from one unit into another.
  virtual void OnInstanceUnitChanged(Instance& instance, int32_t newUnitId, int32_t oldUnitId) = 0;
  /// Whether an instance born from a placement starts visible.
  virtual bool ShowIntroInstance(Instance& instance) = 0;
  /// An instance has had its common initialisation.
  virtual void OnInstanceBirth(Instance& instance) = 0;
  /// An instance is being removed.
  virtual void OnInstanceRemoved(Instance& instance) = 0;
  /// An instance exists, before its components.
  virtual void OnInstanceCreated(Instance& /*instance*/) {}
  /// An instance has finished its post-birth set-up.
  virtual void OnInstanceInitialised(Instance& /*instance*/) {}
  /// Whether the instance a player holds is still valid (the player is told either way).
  virtual bool IsPlayerHeldInstanceValid(Instance& instance, bool release) = 0;
  /// The game state's saved records have been collected.
  virtual void OnSaveStateCollected() {}
  /// The in-game frame's step for the game's pending interface and storage work.
  virtual void FlushPendingUi() {}
  /// A cinematic started: the adrenaline interrupt begins.
  virtual void OnAdrenalineInterruptStart() {}
  /// A cinematic ended: the adrenaline interrupt ends.
  virtual void OnAdrenalineInterruptEnd() {}
};

/// The notifier in force; never null (the default notifier until the game installs one).
IGameNotifier& GetGameNotifier();
/// Installs a notifier (not owned); null installs the default notifier.
void SetGameNotifier(IGameNotifier* notifier);
/// The slot behind GetGameNotifier (tests put a fake in it with ScopedService).
ServiceSlot<IGameNotifier>& GameNotifierSlot();

}  // namespace zyn
