#pragma once
// The game's script managers, made once at game start in this order: the unit manager
// (current from then on, with its two broadcasts to the loaded stream units' scripts), the
// dispatcher manager and the game's own dispatcher manager, which stays current, so every
// dispatcher joins it.
//
//   zyn::CreateGameScriptManagers();                     // CreateSingletons, at game start
//   zyn::GetVNScriptUnitManager()->BroadcastUnitEvent1(notificationKey);

#include <cstdint>

#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/events/ScriptDispatcherManager.h"

namespace zyn {

/// The dispatcher manager the game makes current.
class VNDispatcherManager final : public ScriptDispatcherManager {};
/// A second manager of the same shape, made before it and reachable only by its pointer.
class DispatcherManager final : public ScriptDispatcherManager {};

/// The game's unit manager, current from start-up: the engine's registered unit references,
/// and two broadcasts that raise a unit event on the script object of every loaded stream
/// unit, in slot order.
class VNScriptUnitManager final : public ScriptUnitManager {
 public:
  /// The hit event (a, b, value, d).
  void BroadcastUnitEvent4(int32_t a, int32_t b, float value, int32_t d);
  /// The notification event (its key).
  void BroadcastUnitEvent1(int32_t key);
};

/// Makes the three managers once, in start-up order; a later call (another game start)
/// only makes the game's managers current again.
void CreateGameScriptManagers();
VNScriptUnitManager* GetVNScriptUnitManager();
VNDispatcherManager* GetVNDispatcherManager();
DispatcherManager* GetDispatcherManager();

}  // namespace zyn
