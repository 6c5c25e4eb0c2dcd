#pragma once
// What the game-rules manager asks of the layers above the network: the current game mode's
// rules objects and its last-round team vote, the gameplay input's lock, and the session
// flow's steps that move the players between rounds and levels. The least flow has no game
// mode (no rules objects), locks nothing and moves nobody; the game installs its own.
//
//   const zyn::ObjectData* object = zyn::GetRulesGameFlow().FindResidentRulesObject(index);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct ObjectData;

class RulesGameFlow {
 public:
  virtual ~RulesGameFlow() = default;
  /// The number of rules objects of the current game mode.
  virtual uint32_t GetRulesObjectCount() = 0;
  /// The object data of the mode's rules object at the index when it is resident; null
  /// otherwise (out of the list, not loaded).
  virtual const ObjectData* FindResidentRulesObject(uint32_t index) = 0;
  /// The last-round team-vote flag of the session game mode's entry; false without one.
  virtual bool HasLastRoundTeamVote() = 0;
  /// Locks (or unlocks) the gameplay input of every local player.
  virtual void LockGameplayInput(bool lock) = 0;
  /// Host: the players in game reset their intros.
  virtual void ResetIntros() = 0;
  /// Host: the players in game go to the end of the round (or of the level).
  virtual void EndRound(bool endOfLevel) = 0;
  /// Host: starts the session's team vote with the team picked.
  virtual void RequestTeamVote(int32_t team) = 0;
};

class LeastRulesGameFlow final : public RulesGameFlow {
 public:
  uint32_t GetRulesObjectCount() override { return 0; }
  const ObjectData* FindResidentRulesObject(uint32_t) override { return nullptr; }
  bool HasLastRoundTeamVote() override { return false; }
  void LockGameplayInput(bool) override {}
  void ResetIntros() override {}
  void EndRound(bool) override {}
  void RequestTeamVote(int32_t) override {}
};

ServiceSlot<RulesGameFlow>& RulesGameFlowSlot();
inline RulesGameFlow& GetRulesGameFlow() { return RulesGameFlowSlot().Get(); }

}  // namespace zyn
