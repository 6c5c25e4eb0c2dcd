#pragma once
// What the seize's detach asks of the NPC side above it: turning an NPC through its movement
// rotation (its instance matrices rebuilt), and a winning NPC's notice of its partner unless
// its notice lock is on. The least NPC side turns the NPC through its motion sources
// (NpcBodyTurns) and notices nothing.
//
//   zyn::GetSeizeNpcReactions().Turn(*npc, upright);

#include "engine/core/math/Euler.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class SeizeNpcReactions {
 public:
  virtual ~SeizeNpcReactions() = default;
  /// The NPC's rotation becomes `rotation`.
  virtual void Turn(Instance& npc, const Euler& rotation) = 0;
  /// Bit 0 of the NPC's flags: it notices nothing new.
  virtual bool IsNoticeLocked(Instance& npc) = 0;
  /// The NPC notices the instance for `seconds`.
  virtual void NoticeInstance(Instance& npc, Instance& noticed, float seconds) = 0;
};

class LeastSeizeNpcReactions final : public SeizeNpcReactions {
 public:
  void Turn(Instance& npc, const Euler& rotation) override;
  bool IsNoticeLocked(Instance&) override { return false; }
  void NoticeInstance(Instance&, Instance&, float) override {}
};

ServiceSlot<SeizeNpcReactions>& SeizeNpcReactionsSlot();
/// The NPC side in force; never null.
inline SeizeNpcReactions& GetSeizeNpcReactions() { return SeizeNpcReactionsSlot().Get(); }

}  // namespace zyn
