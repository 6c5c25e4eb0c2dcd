#pragma once
// The action with which an NPC runs away from a threat: an instance (the flee goal's subject,
// or the NPC's forced flee target) or a fixed point. It picks a destination (a searched flee
// point or cover, or a point away from the threat that wanders over time), runs there and
// re-plans the destination every period, at once on arrival and early when the run is about
// to end. The escape ends beyond the safe distance, when a forced flee target goes, or with
// the speed boost it began in; where the definition says so it asks for the NPC's despawn
// once the threat is far or the time is up. Its requirement is a GOAP::MoveRequirement.
//
//   auto* flee = new Action_Flee(plan, step, actionIndex);   // the kind table's row 18
//   flee->Start();   then every frame flee->Update(dt) until it gives 1 (safe) or 2

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/world/WorldPoint.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapArgumentForms.h"

class GoapAgent;
class NpcComponent;
namespace zyn {
class Instance;
}

class Action_Flee : public GOAP::Action {
 public:
  /// The state-control transition a two-dimensional flyer is asked for before it runs.
  static constexpr int32_t kFlyingFleeTransition = 370;

  /// The action-kind table's precondition of row 18: a mobile NPC on the navigation, a subject
  /// or a fixed point, and a destination far enough away (near ones only in panic) that lies
  /// well off its own distance from the navigation; a refusal may ask for the despawn.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  Action_Flee(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// The NPC no longer fleeing, its normal movement and override speed back; the tracked
  /// positions let go.
  ~Action_Flee() override;

  /// Always 0: the threat taken, the squad left, the first destination and the run ordered.
  int32_t Start() override;
  /// 0 running, 1 escaped (or the boost it ran in ended at its destination), 2 the boost ran out.
  int32_t Update(float dt) override;

  /// Refreshes `threatPosition` (the subject's aim point, else the NPC's focus point) and finds
  /// a destination; a better one than the current becomes it and the NPC runs there. True when
  /// a new destination was taken.
  bool Replan(NpcComponent& npc, zyn::Instance* subject, zyn::WorldPoint& threatPosition);

  uint32_t ReplanTime() const { return replanTime_; }
  uint32_t GiveUpTime() const { return giveUpTime_; }
  zyn::Vector3 ThreatPosition() const { return At(tracked_[kThreatPoint]); }
  zyn::Vector3 FleeDestination() const { return At(tracked_[kDestination]); }
  zyn::InstanceHandle Threat() const { return threat_; }
  bool ForcedAtStart() const { return forcedAtStart_ != 0; }
  bool BoostAtStart() const { return boostAtStart_ != 0; }

 private:
  static constexpr uint32_t kThreatPoint = 0, kDestination = 1;
  static zyn::Vector3 At(const zyn::WorldPoint& p) { return {p.x, p.y, p.z, 0.0f}; }
  const GOAP::MoveRequirement& Requirement() const;
  NpcComponent* Npc() const;

  uint32_t replanTime_ = 0;  ///< game milliseconds of the next re-plan
  uint32_t giveUpTime_ = 0;  ///< game milliseconds after which it asks for despawn; 0: never
  zyn::WorldPoint tracked_[2];  ///< the threat's position, the destination
  zyn::InstanceHandle threat_ = {0, 0};  ///< the requirement's target instance at the start
  uint8_t forcedAtStart_ = 0;
  uint8_t boostAtStart_ = 0;
};
