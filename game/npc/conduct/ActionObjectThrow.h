#pragma once
// Throwing an object at an enemy (row 20 of the action-kind table), an attack: its
// precondition picks a loose object near the NPC and makes the plan first pick it up
// (requirement 0, met by Action_Object_Pickup) and then walk into the throwing band around the
// target (requirement 1); the action turns to the target, plays a throw animation and lets
// the object go on the animation's cue (`throwReleaseDue`). Its end gives back what it took:
// the target's attack point, the carried object when it was not thrown, the attacking state.
//
//   auto* toss = new Action_Object_Throw(plan, step, actionIndex);
//   toss->Start();   then every frame toss->Update(dt) until it gives 1 (thrown) or 2

#include <cstdint>

#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapArgumentForms.h"

namespace zyn {
struct CarryInteraction;
}  // namespace zyn

class Action_Object_Throw final : public GOAP::Action {
 public:
  // Bits of `ThrowState()`.
  static constexpr uint8_t kThrown = 1u << 0;
  static constexpr uint8_t kTargetPointReserved = 1u << 1;
  static constexpr uint8_t kTargetInteractionStarted = 1u << 2;
  /// The attack kind of the throw, and the attack type its leave is asked for.
  static constexpr int32_t kThrowAttackKind = 6;
  static constexpr int32_t kThrowAttackType = 3;
  /// A target this much beyond the band's far end before the throw began fails it.
  static constexpr float kTargetLeeway = 1000.0f;
  /// The walk into the band gives up this much beyond the object's distance to the target.
  static constexpr float kGiveUpMargin = 500.0f;
  /// Of the target's attack interaction's flags: objects may be thrown at it.
  static constexpr uint8_t kAcceptsThrows = 1u << 2;

  /// A live target that objects may be thrown at (else the alternative subject at ten times
  /// the cost), that offers no carry interaction itself, while the NPC carries nothing; a
  /// throw object near the NPC within reach of the target; the leave to attack from range;
  /// then the pickup of the object (requirement 0) and the walk into the band (requirement 1).
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  /// Switches the NPC's attacking state on for the chosen target.
  Action_Object_Throw(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// The attacking state off; the pickup point given back unless thrown; what the NPC still
  /// holds dropped; the target's interaction told and its point given back.
  ~Action_Object_Throw() override;

  /// 2 when the chosen target went; otherwise the target's attack point reserved and its
  /// interaction told the attack begins: 0.
  int32_t OnEvent(int32_t requirementIndex) override;
  /// 2 unless the NPC carries an object with a carry interaction; else it stands, facing the
  /// target: 0.
  int32_t Start() override;
  /// 0 while turning and playing; 1 once the animation completed after the release; 2 when
  /// the object went before it, the target walked away before the throw, or the animation
  /// ended otherwise.
  int32_t Update(float dt) override;

  uint8_t ThrowState() const { return throwState_; }
  int32_t Phase() const { return phase_; }

 private:
  GOAP::AttackEffect* Effect() const;
  zyn::Instance* Target() const;

  NpcRequestSlot ticket_;
  int32_t phase_ = 0;
  uint8_t throwState_ = 0;
  bool madeBusy_ = false;
};

/// The flag byte of a target's attack interaction (kind 21), or null without one.
const uint8_t* AttackInteractionFlags(const NpcComponent& npc, zyn::Instance& target);
