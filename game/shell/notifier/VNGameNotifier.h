#pragma once
// The game's notifier: the engine's world events as the game answers them. Game start
// installs the one static object for the rest of the process. Building it registers the game's handlers of instance fragment commands.
//
//   zyn::InstallGameNotifier();                        // StartGame
//   zyn::GetGameNotifier().PumpStorageAndTasks();      // the states' storage and task step

#include "engine/world/GameNotifier.h"

namespace zyn {

class VNGameNotifier final : public IGameNotifier {
 public:
  /// Registers the fragment-command handlers.
  VNGameNotifier();

  void OnGameFlowEvent(int32_t unitId) override;
  /// The unit statistics are not kept yet: nothing to close.
  bool QueryProfileState() override { return false; }
  void OnTerrainUnitLoaded(StreamUnit& unit) override;
  void OnTerrainUnitUnloaded(StreamUnit& unit) override;
  void OnUnitSectionFlagged(const ObjectData& data) override;
  uint32_t OnObjectDataTakenDown(const ObjectData&) override { return 0; }
  void OnTerrainUnitMoved(StreamUnit& unit) override;
  void OnLevelStart() override;
  void OnPlayerEvent(Instance& instance, int32_t unitId) override;
  bool QueryInstanceObjectFlag(const Instance& instance) override;
  void OnInstanceBirth(Instance&) override {}
  void OnInstanceRemoved(Instance& instance) override;
  bool IsPlayerHeldInstanceValid(Instance& instance, bool release) override;
  void PumpStorageAndTasks() override;
  void OnAdrenalineInterrupt() override;
  void OnAdrenalineInterruptEnd() override;
};

/// Installs the one game notifier as the engine's.
void InstallGameNotifier();
/// Set once an adrenaline interrupt has ended.
bool HasAdrenalineInterruptEnded();

}  // namespace zyn
