#pragma once
// What an NPC's movement and cover commands ask of its locomotion and its squad, which the
// locomotion and squad subsystems own (move orders and flocking go to the NPC's mover itself;
// a follow request goes to the squad, NpcSquads::AcceptsFollow). The least steps fly nowhere,
// turn nothing and know no squad cover.
//
//   GetNpcCommandSteps().StartTurn(npc, point, rate);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/npc/commands/NpcCommandState.h"

namespace zyn {
class Instance;
}

class NpcComponent;
struct NpcCoverRef;

class NpcCommandSteps {
 public:
  virtual ~NpcCommandSteps() = default;
  // --- The locomotion ---
  /// A flier's goal goes to its flight move.
  virtual void FlyTo(NpcComponent& npc, const zyn::Vector3& goal) = 0;
  /// Resets the locomotion's push state.
  virtual void ResetPush(NpcComponent& npc) = 0;
  /// The locomotion resumes its move of the mover's request.
  virtual void ResumeLocomotion(NpcComponent& npc, int32_t requestId) = 0;
  /// A turn toward the point at `rate` radians per second.
  virtual void StartTurn(NpcComponent& npc, const zyn::Vector3& point, float rate) = 0;
  /// Rotation of `kind` with its values.
  virtual void StartRotation(NpcComponent& npc, int32_t kind, const zyn::Vector3& point, float a, float b, float rate,
                             float d) = 0;
  // --- The squad ---
  /// Whether the point is the squad's reserved cover; `release` frees it on the squad's side.
  virtual bool IsSquadCover(NpcComponent& npc, const NpcCoverRef& ref, bool release) = 0;
};

class LeastNpcCommandSteps final : public NpcCommandSteps {
 public:
  void FlyTo(NpcComponent&, const zyn::Vector3&) override {}
  void ResetPush(NpcComponent&) override {}
  void ResumeLocomotion(NpcComponent&, int32_t) override {}
  void StartTurn(NpcComponent&, const zyn::Vector3&, float) override {}
  void StartRotation(NpcComponent&, int32_t, const zyn::Vector3&, float, float, float, float) override {}
  bool IsSquadCover(NpcComponent&, const NpcCoverRef&, bool) override { return false; }
};

zyn::ServiceSlot<NpcCommandSteps>& NpcCommandStepsSlot();
inline NpcCommandSteps& GetNpcCommandSteps() { return NpcCommandStepsSlot().Get(); }
