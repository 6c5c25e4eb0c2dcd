#pragma once
// The game's notifier: the engine's world events as the game answers them. Game start
// installs the one static object for the rest of the process; its end puts the engine's
// default notifier back. Building it registers the game's handlers of instance fragment
// commands.
//
//   zyn::InstallGameNotifier();                        // StartGame
//   zyn::GetGameNotifier().FlushPendingUi();           // the states' storage and task step
//   zyn::RunGameLevelStart();                          // the level load, once per level

#include "engine/instance/events/GameNotifier.h"

namespace zyn {

class VNGameNotifier final : public IGameNotifier {
 public:
  /// Registers the fragment-command handlers.
  VNGameNotifier();
  /// Puts the default notifier back when this one is in force.
  ~VNGameNotifier() override;

  void OnGameFlowEvent(int32_t unitId) override;
  /// The unit statistics are not kept yet: nothing to close.
  bool QueryProfileState() override { return false; }
  /// The terrain of a unit: created with it, placed when it moves, destroyed with it.
  void OnUnitLoaded(StreamUnit& unit) override;
  void OnUnitPrepared(StreamUnit&) override {}
  void OnUnitUnloaded(StreamUnit& unit) override;
  /// Marks the player layer's tracked entries of an object constructed.
  void OnObjectLoaded(const ObjectSectionData& data) override;
  void OnWorldRecentred(StreamUnit&) override {}
  void OnUnitMoved(StreamUnit& unit, const Vector3& offset) override;
  /// The game's level start (RunGameLevelStart).
  void OnWorldShifted(const Vector3& offset) override;
  void OnPortalCrossed(Instance&, const UnitData&, const void*, int32_t) override {}
  /// A local player's new unit reaches the world map.
  void OnInstanceUnitChanged(Instance& instance, int32_t newUnitId, int32_t oldUnitId) override;
  /// The object data's flag 0x10.
  bool ShowIntroInstance(Instance& instance) override;
  /// The player object's first instance becomes the local player.
  void OnInstanceBirth(Instance& instance) override;
  /// Forgets the tracked object and the player of the instance.
  void OnInstanceRemoved(Instance& instance) override;
  bool IsPlayerHeldInstanceValid(Instance& instance, bool release) override;
  /// The storage's pump and one step of the task queue.
  void FlushPendingUi() override;
  void OnAdrenalineInterruptStart() override;
  void OnAdrenalineInterruptEnd() override;
};

/// Installs the one game notifier as the engine's.
void InstallGameNotifier();
/// The game's level start: the markup manager's level-start step and the game render
/// object's level start.
void RunGameLevelStart();
/// Set once an adrenaline interrupt has ended.
bool HasAdrenalineInterruptEnded();

}  // namespace zyn
