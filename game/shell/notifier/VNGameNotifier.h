#pragma once
// The game's notifier: the engine's world events as the game answers them. Game start
// installs the one static object; its destructor puts the engine's default notifier back.
// Building it registers the game's handlers of instance fragment commands.
//
//   zyn::InstallGameNotifier();                        // StartGame
//   zyn::GetGameNotifier().PumpStorageAndTasks();      // the states' storage and task step

#include "engine/world/GameNotifier.h"

namespace zyn {

class VNGameNotifier final : public IGameNotifier {
 public:
  /// Registers the fragment-command handlers.
  VNGameNotifier();
  /// The default notifier again (when this one is installed).
  ~VNGameNotifier() override;

  void OnGameFlowEvent(int32_t unitId) override;
  void OnTerrainUnitLoaded(StreamUnit& unit) override;
  void OnTerrainUnitUnloaded(StreamUnit& unit) override;
  void OnUnitSectionFlagged(const ObjectData& data) override;
  void OnTerrainUnitMoved(StreamUnit& unit) override;
  void OnLevelStart() override;
  void OnPlayerEvent(Instance& instance, int32_t unitId) override;
  bool QueryInstanceObjectFlag(const Instance& instance) override;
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
