#pragma once
// What the player's combat object asks of the replicated objects above it: the enemy flag of
// a player's network player (published by the master from her enemy count, copied from the
// replica on other peers), and the replicated lunge point. The least network is offline: no
// player has a network object.
//
//   bool flag;
//   if (zyn::GetCombatNetwork().TakeEnemyFlag(*remote, &flag)) ...   // only when it changed

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class CombatNetwork {
 public:
  virtual ~CombatNetwork() = default;
  /// When the player has a network object whose replicated enemy-flag record has its changed
  /// byte set: clears that byte, `flag` := the record's flag byte, true. Else false.
  virtual bool TakeEnemyFlag(Instance& player, bool* flag) = 0;
  /// The player's network object takes the enemy flag; nothing without one.
  virtual void PublishEnemyFlag(Instance& player, bool flag) = 0;
  /// The replicated lunge point of the player's network object; false without one.
  virtual bool ReplicatedLungePoint(Instance& player, Vector3* point) = 0;
  /// Her network player reports her melee hit on the victim.
  virtual void ReportMeleeHit(Instance& player, Instance& victim) = 0;
};

class LeastCombatNetwork final : public CombatNetwork {
 public:
  bool TakeEnemyFlag(Instance&, bool*) override { return false; }
  void PublishEnemyFlag(Instance&, bool) override {}
  bool ReplicatedLungePoint(Instance&, Vector3*) override { return false; }
  void ReportMeleeHit(Instance&, Instance&) override {}
};

ServiceSlot<CombatNetwork>& CombatNetworkSlot();
inline CombatNetwork& GetCombatNetwork() { return CombatNetworkSlot().Get(); }

}  // namespace zyn
