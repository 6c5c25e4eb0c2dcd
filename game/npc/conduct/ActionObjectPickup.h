#pragma once
// Picking up an object (row 19 of the action-kind table), the plan step that meets a throw's
// first requirement or any wanted effect that asks the NPC to carry an object (the wanted
// effect's object-use arguments): the NPC walks to a pickup point of the object, turns, plays
// a pickup animation and takes the object into its hands on the animation's cue
// (`pickupAttachDue`). A failed or interrupted pickup drops what it holds and keeps the point
// free of others for 5 s.
//
//   auto* pickup = new Action_Object_Pickup(plan, step, actionIndex);
//   pickup->Start();   then every frame pickup->Update(dt) until it gives 1 (held) or 2

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapArgumentForms.h"

namespace zyn {
struct CarryInteraction;
}  // namespace zyn

class Action_Object_Pickup final : public GOAP::Action {
 public:
  // Bits of `PickupState()`.
  static constexpr uint8_t kPickupDone = 1u << 0;
  static constexpr uint8_t kHolding = 1u << 1;
  static constexpr uint8_t kPointReserved = 1u << 2;
  static constexpr uint8_t kInteractionUsed = 1u << 3;
  /// Pickup points that are looked at, the most.
  static constexpr uint32_t kMostPickupPoints = 16;
  /// The NPC may stand this much beyond the reach of its point.
  static constexpr float kReachSlack = 1.1f;
  /// A point that moved this far during the approach fails it.
  static constexpr float kPointMovedSq = 10000.0f;
  /// The cooldown a left point gets.
  static constexpr float kPointCooldownSeconds = 5.0f;
  /// The offset of the definition's word that says how long a missed pickup is not retried.
  static constexpr uint32_t kRetrySecondsOffset = 0x420;

  /// An object with a carry interaction and animations to pick it up with, physical and not
  /// attached, while the NPC carries nothing; a pickup point (the one it holds, else the
  /// nearest free one within the search radius; the object itself when it has none) near the
  /// navigation; the walk into the pickup band (requirement 0).
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  Action_Object_Pickup(GoapPlan& plan, uint8_t step, int32_t actionIndex) : GOAP::Action(plan, step, actionIndex) {}
  /// Unless done: what the NPC holds is dropped; a reserved point is given back with its cooldown.
  ~Action_Object_Pickup() override;

  /// The point reserved when an earlier step begins: 0, or 2 when refused.
  int32_t OnEvent(int32_t requirementIndex) override;
  /// The point reserved and the NPC in reach: 0 (the object its attack target); else 2, not
  /// retried on this effect for the definition's time.
  int32_t Start() override;
  /// 0 while turning and playing; 1 once the animation completed with the object held; 2 when
  /// the object or its interaction went, or the animation ended otherwise.
  int32_t Update(float dt) override;
  /// While the walk runs: 2 once the object went or the point moved more than 100.
  int32_t UpdateMotion(float dt, int32_t requirementIndex) override;

  uint8_t PickupState() const { return pickupState_; }
  int32_t Phase() const { return phase_; }

 private:
  GOAP::ObjectUseArguments* Arguments() const;
  zyn::Instance* Object() const;
  /// The point's world position (the object's for -1); false when it cannot be resolved.
  bool PointPosition(zyn::Instance& object, const zyn::CarryInteraction& carry, int32_t index, zyn::Vector3* out) const;
  bool InReach(NpcComponent& npc, zyn::Instance& object, const zyn::CarryInteraction& carry) const;
  int32_t Reserve(NpcComponent& npc, zyn::Instance& object);

  NpcRequestSlot ticket_;
  int32_t phase_ = 0;
  uint8_t pickupState_ = 0;
};

/// The reservation key of a pickup point: its marker (-1 for the object itself or a point
/// outside the list).
int32_t PickupPointKey(const zyn::CarryInteraction& carry, int32_t index);
/// Whether the object may be picked up: physical and not attached to another instance.
bool LooseObject(zyn::Instance& object);
