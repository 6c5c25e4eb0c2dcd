/*
 * Plugs four network services into their slots; the two defined here look up the instance's
 * NetPlayer on each call, and without one a death goes unreported and the fade-in answer is false.
 */
#include "game/net/character/PlayerCallServices.h"

#include "engine/instance/components/health/NetworkDeath.h"
#include "game/net/character/GameMeleeNetwork.h"
#include "game/net/character/NetPlayerLookups.h"
#include "game/net/character/PlayerSessionQueries.h"
#include "game/net/character/NetPlayer.h"
#include "game/player/services/network/PlayerRespawnNetwork.h"

namespace zyn {

namespace {

class GameNetworkDeath final : public NetworkDeath {
 public:
  void ReportDeath(Instance& player) override {
    if (NetPlayer* object = NetPlayerOf(&player)) object->ReportDead(true);
  }
};

class GamePlayerRespawnNetwork final : public PlayerRespawnNetwork {
 public:
  bool IsFadeInEnabled(Instance& player) override {
    const NetPlayer* object = NetPlayerOf(&player);
    return object != nullptr && object->m_dsSpawnOnFriend.m_hasSpawnedOnFriend;
  }
  // The result is dropped, so the caller does not learn whether a respawn was pending.
  void ApplyNetSpawnTransform(Instance& player) override { ApplyPendingRespawn(player); }
};

}  // namespace

void InstallPlayerCallServices() {
  // Static because the slots use these objects after the function returns; a second call installs
  // the same four again.
  static GameMeleeNetwork melee;
  static GameCombatNetwork combat;
  static GameNetworkDeath death;
  static GamePlayerRespawnNetwork respawn;
  MeleeNetworkSlot().Install(melee);
  CombatNetworkSlot().Install(combat);
  NetworkDeathSlot().Install(death);
  PlayerRespawnNetworkSlot().Install(respawn);
}

}  // namespace zyn
