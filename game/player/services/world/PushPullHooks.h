#pragma once
// What the rope release and the seize sync of controller 0 ask of subsystems that are not
// built yet: her replicated player's keep-rope call, the NPC side's rotation and the station's
// network role. The least hooks answer as a player offline without a replicated player; an
// NPC's rotation goes through the NPC side's motion sources (NpcBodyTurns).
//
//   if (!zyn::GetPushPullHooks().IsNetworkClient()) ...

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/services/objects/NpcBodyTurns.h"

namespace zyn {

class PushPullHooks {
 public:
  virtual ~PushPullHooks() = default;
  /// Tells the other stations through her replicated player that her rope stays attached;
  /// nothing for a player without one.
  virtual void SendKeepRopeAttached(Instance& player) = 0;
  /// Turns an NPC to the rotation, booked under the motion source.
  virtual void SetNpcRotation(Instance& npc, const Euler& rotation, uint32_t source) = 0;
  /// This station is a network client (neither offline nor the host).
  virtual bool IsNetworkClient() = 0;
};

class LeastPushPullHooks final : public PushPullHooks {
 public:
  void SendKeepRopeAttached(Instance&) override {}
  void SetNpcRotation(Instance& npc, const Euler& rotation, uint32_t source) override {
    GetNpcBodyTurns().Turn(npc, rotation, source);
  }
  bool IsNetworkClient() override { return false; }
};

ServiceSlot<PushPullHooks>& PushPullHooksSlot();
/// The hooks in force; never null.
inline PushPullHooks& GetPushPullHooks() { return PushPullHooksSlot().Get(); }

}  // namespace zyn
