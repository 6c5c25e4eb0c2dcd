#pragma once
// The actions with which an NPC uses a world object that offers it an interaction (row 12:
// sit on a bench, work at a station, open a box) and mans a turret (row 29, a use whose wait
// phase aims and fires). The object's use entry (zyn::InteractUseEntry, kind 20 or 2) says
// where it stands, how it is attached, what it plays entering, using, waiting and leaving, and
// how many users the use needs. The wanted effect is a GOAP::ObjectUseArguments block; the
// precondition writes the approach point, the look point and the interaction point into it.
// The use runs through phases: 0 approach, 1 enter, 2 wait (a turret's aim and fire), 3 use,
// 4 leave; the destructor always lets the object go again.
//
//   auto* use = new Action_UseObject(plan, step, actionIndex);
//   use->OnEvent(0);   while the walk runs;   use->Start();   then use->Update(dt) until 1 or 2

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapSlotBodies.h"

class GoapAgent;
namespace zyn {
struct InteractUseEntry;
}

class Action_UseObject : public GOAP::Action {
 public:
  enum Phase : uint32_t { kApproach = 0, kEnter = 1, kWait = 2, kUse = 3, kLeave = 4 };
  /// The wait request without wait animations, and the turn in place of the approach.
  static constexpr int32_t kWaitRequest = 321;
  static constexpr int32_t kTurnRequest = 322;
  /// The bytes of the wanted effect that name a barred use.
  static constexpr uint8_t kUseKeyBytes = 80;

  /// Row 12: the object's use entry (kind 20, else 2), no hostile near it, an interaction point
  /// (or none listed), its usability, the navigation near a far approach point, and for each
  /// condition the NPC does not meet a provider used first; fills the walk there.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  Action_UseObject(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// Lets the object go: detached, no attack target, its entry kept or released, the object
  /// no longer in use, its user named no more and its weapon idle, the assignments undone or
  /// completed, the cooldown, the squad and the status event.
  ~Action_UseObject() override;

  /// The use taken up: registered as the primary use, the object the NPC's attack target, its
  /// interact component naming the NPC as its user, a glide onto the point for an approach of
  /// type 3, the NPC standing and the object marked in use.
  int32_t Start() override;
  int32_t Update(float dt) override;
  int32_t OnEvent(int32_t code) override;
  int32_t UpdateMotion(float dt, int32_t code) override;
  /// Phase 2: wait for the users the use needs (a turret aims and fires instead).
  virtual int32_t UseStep(float dt, NpcComponent& npc, zyn::Instance& object, const zyn::InteractUseEntry& entry,
                          bool* repeat);
  /// The next use animation: by the interaction point, at random or in turn; 0 for none.
  virtual int32_t ChooseUseAnimation(NpcComponent& npc, zyn::Instance& object, const zyn::InteractUseEntry& entry);

  uint32_t Phase() const { return phase_; }
  uint32_t UseCount() const { return useCount_; }
  bool Finished() const { return finished_ != 0; }
  bool Reserved() const { return reserved_ != 0; }
  bool Used() const { return used_ != 0; }
  bool RequestPending() const { return requestPending_ != 0; }
  int32_t LastUseAnimation() const { return lastUseAnimation_; }

 protected:
  GOAP::ObjectUseArguments& Effect() const;
  zyn::Instance* Object() const;
  /// The kind of use entry the action runs on.
  virtual uint32_t EntryKind() const;
  const zyn::InteractUseEntry* FindUseEntry(NpcComponent& npc, zyn::Instance* object) const;
  /// The registration of the use (the primary entry when `primary`); false when refused.
  bool Register(NpcComponent& npc, zyn::Instance& object, bool primary);
  /// Requests the animation; counts a refusal in `failures`. True when accepted.
  bool Play(NpcComponent& npc, int32_t id, uint8_t& failures);
  int32_t RunPhase(float dt, NpcComponent& npc, zyn::Instance& object, const zyn::InteractUseEntry& entry, bool* repeat);
  int32_t Approach(float dt, NpcComponent& npc, zyn::Instance& object, const zyn::InteractUseEntry& entry, bool* repeat);
  int32_t Enter(NpcComponent& npc, zyn::Instance& object, const zyn::InteractUseEntry& entry);
  int32_t Use(NpcComponent& npc, zyn::Instance& object, const zyn::InteractUseEntry& entry, bool* repeat);
  int32_t Leave(NpcComponent& npc, const zyn::InteractUseEntry& entry);
  /// The attach of phase 1 by the entry's attach mode.
  void Attach(NpcComponent& npc, zyn::Instance& object, const zyn::InteractUseEntry& entry);
  /// Another use pending takes the NPC away (objects only).
  bool OtherUsePending(const NpcComponent& npc) const;

  NpcRequestSlot ticket_;
  uint32_t useCount_ = 0;
  uint32_t nextUseAnimation_ = 0;
  int32_t lastUseAnimation_ = -1;
  int32_t useFailures_ = 0;
  uint32_t waitStart_ = 0;
  uint32_t phase_ = kApproach;
  uint8_t requestFailures_ = 0;
  uint8_t requestPending_ = 0;
  uint8_t finished_ = 0;
  uint8_t used_ = 0;
  uint8_t reserved_ = 0;
  uint8_t waiting_ = 0;
  uint8_t joined_ = 0;
  uint8_t waitWanted_ = 0;
  uint8_t wasBusy_ = 0;
  uint8_t leaveForOther_ = 1;
};

class Action_UseTurret : public Action_UseObject {
 public:
  enum AimState : int32_t { kCheckAmmunition = 0, kTurnToTarget = 1, kDecideFire = 2 };
  /// Row 29: a turret with its weapon (and its secondary weapon when it lists secondary fire),
  /// a target it can aim at (or a priority use), then the object's precondition; the turret's
  /// yaw speed handed to it.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  Action_UseTurret(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// The object's Start; while it runs the NPC aims at its current target.
  int32_t Start() override;
  /// Follows the NPC's target and keeps it within the turret's band, then the object's Update.
  int32_t Update(float dt) override;
  int32_t UseStep(float dt, NpcComponent& npc, zyn::Instance& object, const zyn::InteractUseEntry& entry,
                  bool* repeat) override;
  /// The fire or secondary animation (GoapSlotBodies' next turret command).
  int32_t ChooseUseAnimation(NpcComponent& npc, zyn::Instance& object, const zyn::InteractUseEntry& entry) override;

  int32_t Aim() const { return aimState_; }
  zyn::InstanceHandle AimTarget() const { return aimTarget_; }

 protected:
  uint32_t EntryKind() const override;

 private:
  /// A player may be fired at unless her state control spares her (entry 628); anything else
  /// when it offers no interaction, or an attack interaction not marked against fire.
  bool Fireable(NpcComponent& npc, zyn::Instance& target) const;
  TurretCommandState commands_;
  zyn::InstanceHandle aimTarget_ = {0, 0};
  int32_t aimState_ = kCheckAmmunition;
};

/// Whether the turret can aim at the target: within its range band and below its pitch limit.
bool TurretCanAim(const zyn::Instance& turret, const zyn::Instance& target, const zyn::InteractUseEntry& entry);
/// Whether a known hostile lies within the entry's threat radius of the NPC (`aroundNpc`) or of
/// the object; its sense memory brought up to date first. False without a threat radius.
bool ThreatNearObject(zyn::Instance& object, const zyn::InteractUseEntry& entry, NpcComponent& npc, bool aroundNpc);
