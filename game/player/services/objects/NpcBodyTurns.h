#pragma once
// How the player's activities turn an NPC they hold (the seize's detach, the seize sync): the
// NPC side books the turn under a motion source and decides whether it may drive the body
// now. Until the NPC behaviour installs its own, the least side writes the rotation on the
// instance.
//
//   zyn::GetNpcBodyTurns().Turn(*npc, upright, zyn::kSeizeTurnSource);

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The motion source of the turns the seize makes.
inline constexpr uint32_t kSeizeTurnSource = 3;

class NpcBodyTurns {
 public:
  virtual ~NpcBodyTurns() = default;
  /// The NPC's rotation becomes `rotation`, booked under `source`.
  virtual void Turn(Instance& npc, const Euler& rotation, uint32_t source) = 0;
};

class LeastNpcBodyTurns final : public NpcBodyTurns {
 public:
  void Turn(Instance& npc, const Euler& rotation, uint32_t source) override;
};

ServiceSlot<NpcBodyTurns>& NpcBodyTurnsSlot();
/// The NPC side in force; never null.
inline NpcBodyTurns& GetNpcBodyTurns() { return NpcBodyTurnsSlot().Get(); }

}  // namespace zyn
