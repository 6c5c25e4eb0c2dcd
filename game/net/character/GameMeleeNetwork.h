#pragma once
// The melee code's network (MeleeNetwork) and the combat object's (CombatNetwork) over the
// players' replicated players: the replicated move and target, the melee victim, the local
// finisher denial, the enemy flag and the reported melee hit.
// InstallPlayerCallServices (PlayerCallServices.h) puts them in force.

#include <cstdint>

#include "game/player/combat/CombatNetwork.h"
#include "game/player/services/network/MeleeNetwork.h"

namespace zyn {

class GameMeleeNetwork final : public MeleeNetwork {
 public:
  /// The entry of her attack table at the replicated move index; null past the table.
  const MeleeAttack* ReplicatedAttack(Instance& player) override;
  Instance* ReplicatedTarget(Instance& player) override;
  /// Written on any copy (the update is refused off the master).
  void PublishMeleeMove(Instance& player, int32_t index, Instance* target) override;
  void SetMeleeVictim(Instance& player, Instance* victim) override;
  void DenyLocalFinisherOn(Instance& player) override;
};

class GameCombatNetwork final : public CombatNetwork {
 public:
  /// The replicated enemy flag when it differs from the one last taken.
  bool TakeEnemyFlag(Instance& player, bool* flag) override;
  /// On the settled master: the flag, sent when it changed.
  void PublishEnemyFlag(Instance& player, bool flag) override;
  /// No dataset of the replicated player carries a lunge point: false.
  bool ReplicatedLungePoint(Instance& player, Vector3* point) override;
  /// The master's arbitrated hit on the victim, to every station.
  void ReportMeleeHit(Instance& player, Instance& victim) override;
};

}  // namespace zyn
