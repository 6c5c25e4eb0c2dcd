#pragma once
// What the melee code asks of a player's replicated player object: the attack and the target
// it replicates (for a player this station does not decide for) and the publishing of the
// attack a deciding station chose. The least network is offline: no player has a replicated
// player object.
//
//   if (const zyn::MeleeAttack* attack = zyn::GetMeleeNetwork().ReplicatedAttack(*player)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct MeleeAttack;

class MeleeNetwork {
 public:
  virtual ~MeleeNetwork() = default;
  /// The entry of the player's attack table at the replicated melee move index; null past the
  /// table or without a replicated player object.
  virtual const MeleeAttack* ReplicatedAttack(Instance& player) = 0;
  /// The instance of the replicated target; null without one.
  virtual Instance* ReplicatedTarget(Instance& player) = 0;
  /// Stores the melee move index and the target (null: none) and publishes them.
  virtual void PublishMeleeMove(Instance& player, int32_t index, Instance* target) = 0;
  /// On the master copy without an operation pending: stores and publishes the player's melee
  /// victim (null: none) when it changed.
  virtual void SetMeleeVictim(Instance& player, Instance* victim) = 0;
  /// "evMultiplayerFinisherDenied" to the local player when her replicated melee victim is
  /// this player.
  virtual void DenyLocalFinisherOn(Instance& player) = 0;
};

class LeastMeleeNetwork final : public MeleeNetwork {
 public:
  const MeleeAttack* ReplicatedAttack(Instance&) override { return nullptr; }
  Instance* ReplicatedTarget(Instance&) override { return nullptr; }
  void PublishMeleeMove(Instance&, int32_t, Instance*) override {}
  void SetMeleeVictim(Instance&, Instance*) override {}
  void DenyLocalFinisherOn(Instance&) override {}
};

ServiceSlot<MeleeNetwork>& MeleeNetworkSlot();
/// The melee network in force; never null.
inline MeleeNetwork& GetMeleeNetwork() { return MeleeNetworkSlot().Get(); }

}  // namespace zyn
