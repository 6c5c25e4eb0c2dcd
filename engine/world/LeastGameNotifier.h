/*
 * Gives the slot a complete implementation with no state, so engine code can report events without
 * testing whether a game is attached. An event added to IGameNotifier as pure virtual needs an
 * override here too, or the static instance in GameNotifierSlot no longer compiles.
 */
#pragma once
// The notifier until the game installs its own: it answers 0 or false and does nothing.

#include "engine/world/GameNotifier.h"

namespace zyn {

class LeastGameNotifier final : public IGameNotifier {
 public:
  void OnGameFlowEvent(int32_t) override {}
  bool QueryProfileState() override { return false; }
  void OnTerrainUnitLoaded(StreamUnit&) override {}
  void OnTerrainUnitUnloaded(StreamUnit&) override {}
  void OnUnitSectionFlagged(const ObjectData&) override {}
  uint32_t OnObjectDataTakenDown(const ObjectData&) override { return 0; }
  void OnTerrainUnitMoved(StreamUnit&) override {}
  void OnLevelStart() override {}
  void OnPlayerEvent(Instance&, int32_t) override {}
  bool QueryInstanceObjectFlag(const Instance&) override { return false; }
  void OnInstanceBirth(Instance&) override {}
  void OnInstanceRemoved(Instance&) override {}
  // With this notifier in force no held instance counts as valid, and no player is told.
  bool IsPlayerHeldInstanceValid(Instance&, bool) override { return false; }
  void PumpStorageAndTasks() override {}
  void OnAdrenalineInterrupt() override {}
  void OnAdrenalineInterruptEnd() override {}
};

}  // namespace zyn
