#pragma once
// The replicated melee seize between a player and an NPC, over the generated NetSeize. The
// seize code joins it with the struggle; until then the calls keep what they carried: the
// player's input, the meter, the state and goal statuses, the follow-up and the abort.
//
//   seize->RMC_UpdateMeter(context, 0.5f);    // the stub, to the other side's station

#include <cstdint>

#include "game/net/generated/NetSeize_DO.h"

namespace zyn {

class NetSeize : public Corvane::_DO_NetSeize {
 public:
  /// The struggle's states the calls set.
  static constexpr int32_t kStateActionBegun = 3;
  static constexpr int32_t kStateAborted = 7;
  static constexpr int32_t kStateResultByDeath = 10;
  /// The goal statuses a result by death gives the side that died and the one that lived.
  static constexpr int32_t kGoalDied = 4;
  static constexpr int32_t kGoalSurvived = 1;

  /// What the calls carried so far.
  struct Struggle {
    int32_t inputAction = 0;
    float meter = 0.0f;
    int32_t state = 0;
    int32_t attackerGoalStatus = 0;
    int32_t defenderGoalStatus = 0;
    bool followUpByAttacker = false;
    int32_t followUpAttack = -1;
    uint64_t followUpStart = 0;
    bool meterZero = false;
    bool meterMax = false;
    uint32_t waits = 0;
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

  void RMC_Abort() { struggle_.state = kStateAborted; }
  void RMC_FollowUp(bool attacker, int32_t attackIndex, uint64_t startTime) {
    struggle_.followUpByAttacker = attacker;
    struggle_.followUpAttack = attackIndex;
    struggle_.followUpStart = startTime;
  }
  void RMC_PlayerInput(int32_t inputAction) { struggle_.inputAction = inputAction; }
  void RMC_SetActionBegin() { struggle_.state = kStateActionBegun; }
  /// `defenderDeath` is not used: the attacker's death decides.
  void RMC_SetResultDeath(bool attackerDeath, bool /*defenderDeath*/) {
    struggle_.attackerGoalStatus = attackerDeath ? kGoalDied : kGoalSurvived;
    struggle_.defenderGoalStatus = attackerDeath ? kGoalSurvived : kGoalDied;
    struggle_.state = kStateResultByDeath;
  }
  void RMC_SetResults(int32_t attackerGoalStatus, int32_t defenderGoalStatus, int32_t seizeState) {
    struggle_.attackerGoalStatus = attackerGoalStatus;
    struggle_.defenderGoalStatus = defenderGoalStatus;
    struggle_.state = seizeState;
  }
  void RMC_StateWaiting(bool meterZero, bool meterMax) {
    struggle_.meterZero = meterZero;
    struggle_.meterMax = meterMax;
    ++struggle_.waits;
  }
  void RMC_UpdateMeter(float meter) { struggle_.meter = meter; }

  const Struggle& GetStruggle() const { return struggle_; }

 private:
  Struggle struggle_;
};

}  // namespace zyn
