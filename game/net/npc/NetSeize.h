#pragma once
// The replicated melee seize between an NPC and a player, over the generated NetSeize. The
// host, where the NPC runs, makes one per NPC in a seize and drives the struggle through its
// calls; every other station learns the pair from the dataset and hands each call to the
// seize records of the two characters it names. The player's station sends its input back.
//
//   zyn::NetSeize::Create(npc, player, attackIndex, true, startTime);   // host
//   if (zyn::NetSeize* seize = zyn::NetSeize::Find(npc, &player)) seize->UpdateMeter(0.5f);

#include <cstdint>

#include "game/net/generated/NetSeize_DO.h"
#include "game/player/services/objects/SeizeServices.h"

namespace zyn {

class Instance;

class NetSeize : public Corvane::_DO_NetSeize, public NetSeizeLink {
 public:
  /// The instances a seize's ids name, when both are bound and the NPC has its component.
  struct Pair {
    Instance* npc = nullptr;
    Instance* player = nullptr;
  };

  NetSeize() = default;
  using Corvane::_DO_NetSeize::RMC_Abort;
  using Corvane::_DO_NetSeize::RMC_FollowUp;
  using Corvane::_DO_NetSeize::RMC_PlayerInput;
  using Corvane::_DO_NetSeize::RMC_SetActionBegin;
  using Corvane::_DO_NetSeize::RMC_SetResultDeath;
  using Corvane::_DO_NetSeize::RMC_SetResults;
  using Corvane::_DO_NetSeize::RMC_StateWaiting;
  using Corvane::_DO_NetSeize::RMC_UpdateMeter;

  /// Host: deletes the NPC's earlier seize, then makes and publishes this one; false without
  /// both instances, an NPC component, a session or a player, or when the kit refuses.
  static bool Create(Instance* npc, Instance* player, int32_t attackIndex, bool npcIsAttacker, uint64_t startTime);
  /// The last seize in store order whose NPC id names the instance's replicated object (and,
  /// given a second instance, whose player id names its); null without a session or a match.
  static NetSeize* Find(const Instance& npc, const Instance* player);
  /// The pair the ids name now; empty until both characters are bound.
  Pair Resolve() const;

  // --- What the seize code sends and reads (NetSeizeLink) ---
  NetSeizeData RefreshDataset() override;
  Instance* PlayerInstance() override { return Resolve().player; }
  /// To the host (0x404).
  bool PlayerInput(int32_t action) override;
  /// To every duplica (0x204; the meter 0x20C, unreliable).
  void FollowUp(bool attackerFollowedUp, int32_t index, uint64_t startTime) override;
  void StateWaiting(bool atZero, bool atMax) override;
  void SetResults(int32_t attackerGoal, int32_t defenderGoal, int32_t state) override;
  void SetActionBegin() override;
  void SetResultDeath(bool attackerKilled, bool defenderKilled) override;
  void UpdateMeter(float meter) override;
  void Abort() override;
  int32_t TakeRemoteInput() override;
  float ExchangeSeenMeter(float meter) override;

  // --- Remote calls as they arrive: nothing while the pair does not resolve ---
  void RMC_Abort();
  void RMC_FollowUp(bool attacker, int32_t attackIndex, uint64_t startTime);
  void RMC_PlayerInput(int32_t inputAction);
  void RMC_SetActionBegin();
  void RMC_SetResultDeath(bool attackerDeath, bool defenderDeath);
  void RMC_SetResults(int32_t attackerGoalStatus, int32_t defenderGoalStatus, int32_t seizeState);
  void RMC_StateWaiting(bool meterZero, bool meterMax);
  void RMC_UpdateMeter(float meter);

  /// Binds the pair's records when it resolves, and is never queued: a duplica stays unready,
  /// so its calls are approved only while the session plays.
  void OnSetUp() override;
  /// A duplica leaving the store unbinds its NPC's seize.
  void OnOperationEnd(Corvane::DOOperation& operation) override;

  /// The last input the player's station sent, -1 for none.
  int32_t GetPlayerInput() const { return playerInput_; }

 private:
  /// Sends through a one-way context with the flags; false when the kit refused it.
  template <class Send>
  bool SendWith(uint32_t flags, Send send);

  int32_t playerInput_ = -1;
  float seenMeter_ = 0.0f;
};

}  // namespace zyn
