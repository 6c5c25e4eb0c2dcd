#pragma once
// The script layer's trigger world with the game's players: the trigger pass sees the player
// list's players (their instances, in list order) and knows the instances of player objects,
// so trigger volumes and planes hear them come and go.
//
//   zyn::InstallGameScriptTriggerWorld();   // the game's script layer at start-up
//
// Main thread only.

#include "engine/script/natives/world/TriggerScriptWorld.h"

namespace zyn {

class GameScriptTriggerWorld final : public ScriptTriggerWorld {
 public:
  uint32_t PlayerCount() override;
  /// The instance of the player at that list index, or null.
  Instance* PlayerInstance(uint32_t index) override;
  /// The instance's object is a player object.
  bool IsPlayerClass(Instance& instance) override;
};

/// Installs the script layer's trigger world and references, the world with the players.
void InstallGameScriptTriggerWorld();

}  // namespace zyn
