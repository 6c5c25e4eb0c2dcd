#pragma once
// The forms of a parameter record's 128-byte argument block: what a wanted effect asks and a
// step's precondition fills. A form is read and written in place over the block (the forms
// may alias the record), so a precondition's writes are what the running action reads.
//
//   GOAP::MoveRequirement& move = GOAP::MoveRequirementOf(params);
//   move.Reset();
//   move.position = point;
//   move.flags |= GOAP::MoveRequirement::kFixedPosition;

#include <cstddef>
#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "game/npc/goap/GoapRecords.h"

namespace GOAP {

/// What a movement action is to bring about: where to stand, within which band, how fast and
/// with which special rules.
struct [[gnu::may_alias]] MoveRequirement {
  // Bits of `flags`.
  static constexpr uint8_t kWalkAllowed = 1u << 0;          ///< a ground move serves even a flyer
  static constexpr uint8_t kFlightArrivalAction = 1u << 1;  ///< the fly-to plays its arrival animation
  static constexpr uint8_t kFlightOnly = 1u << 2;           ///< only a flight serves
  static constexpr uint8_t kFixedPosition = 1u << 3;        ///< `position` even with a target instance
  static constexpr uint8_t kOffMeshTolerant = 1u << 4;      ///< may lie up to 150 beyond the band off the mesh
  static constexpr uint8_t kSoftFailure = 1u << 5;          ///< a failed move reports success
  static constexpr uint8_t kCheckDirectPath = 1u << 6;      ///< arrival needs a short enough path
  static constexpr uint8_t kStrictDirectPath = 1u << 7;     ///< the direct-path test's strict variant
  // Bits of `flags2`.
  static constexpr uint8_t kSightAtEnd = 1u << 0;       ///< arrived only while the target is seen
  static constexpr uint8_t kRepulsorOff = 1u << 1;      ///< the mover's repulsor off for the move
  static constexpr uint8_t kStopAtRadius = 1u << 2;     ///< the order stops at the arrival radius
  static constexpr uint8_t kStopMidBand = 1u << 3;      ///< the order stops mid-band
  static constexpr uint8_t kAlwaysFaceTarget = 1u << 4; ///< face the attention instance at any distance
  static constexpr uint8_t kNoTargetFacing = 1u << 5;   ///< no distance and angle test for facing
  static constexpr uint8_t kRun = 1u << 6;              ///< run whatever the distance
  static constexpr uint8_t kNoDistanceRun = 1u << 7;    ///< never run because of distance
  // Bits of `flags3`.
  static constexpr uint8_t kMarkupDestination = 1u << 0;  ///< the cover point of `markupUnit`/`markupIndex`
  static constexpr uint8_t kStandOff = 1u << 1;           ///< stop 50 short of the target instance
  static constexpr uint8_t kSlowDownApproach = 1u << 2;   ///< slow down between the two slow-down distances
  static constexpr uint8_t kMeshCheck = 1u << 3;          ///< a fixed destination off the mesh fails
  static constexpr uint8_t kFlanking = 1u << 4;           ///< a flanking move
  static constexpr uint8_t kEngageOnSight = 1u << 5;      ///< ends once the target is seen near enough
  static constexpr uint8_t kBodySightTest = 1u << 6;      ///< sight tests with the body shape
  /// The one bit of `flags3` a reset keeps.
  static constexpr uint8_t kKeptByReset = 1u << 7;

  /// "No facing wanted" at or above this tolerance.
  static constexpr float kNoFacing = 3.1415927f;

  zyn::Vector3 position = {};
  zyn::InstanceHandle targetInstance = {0, 0};
  float minDistance = 0.0f;
  float maxDistance = 0.0f;
  float engageDistance = 0.0f;
  float giveUpDistance = -1.0f;
  float speedScale = 1.0f;
  float stuckSeconds = 2.5f;
  float chargeRadiusScale = 0.75f;
  float facingTolerance = kNoFacing;
  float approachSpeedScale = 1.0f;
  float approachSpeedBoost = 1.0f;
  float slowDownOuter = 650.0f;
  float slowDownInner = 150.0f;
  float nearTargetSpeedScale = 1.0f;
  float nearTargetDistance = 0.0f;
  float hurryDistance = 0.0f;
  int16_t markupUnit = -1;
  int16_t markupIndex = -1;
  float heightOffset = 0.0f;
  uint8_t flags = kWalkAllowed | kFlightArrivalAction;
  uint8_t flags2 = 0;
  uint8_t flags3 = kStandOff | kMeshCheck;

  /// The movement defaults; `flags3` keeps its bit 7.
  void Reset();
  bool Has(uint8_t bit) const { return (flags & bit) != 0; }
  bool Has2(uint8_t bit) const { return (flags2 & bit) != 0; }
  bool Has3(uint8_t bit) const { return (flags3 & bit) != 0; }
};
static_assert(offsetof(MoveRequirement, targetInstance) == 16);
static_assert(offsetof(MoveRequirement, minDistance) == 24);
static_assert(offsetof(MoveRequirement, giveUpDistance) == 36);
static_assert(offsetof(MoveRequirement, facingTolerance) == 52);
static_assert(offsetof(MoveRequirement, slowDownOuter) == 64);
static_assert(offsetof(MoveRequirement, hurryDistance) == 80);
static_assert(offsetof(MoveRequirement, markupUnit) == 84);
static_assert(offsetof(MoveRequirement, heightOffset) == 88);
static_assert(offsetof(MoveRequirement, flags3) == 94);
static_assert(sizeof(MoveRequirement) <= kGoapArgumentBytes);

/// A requirement that an instance be at hand (an object a cover point belongs to, a partner).
struct [[gnu::may_alias]] InstanceRequirement {
  /// The reset's count word, and the index that names none.
  static constexpr int32_t kDefaultCount = 20;
  static constexpr int32_t kNoIndex = -1;

  zyn::InstanceHandle instance = {0, 0};
  uint8_t reserved[8] = {};
  int32_t count = kDefaultCount;
  uint8_t named = 0;  ///< 1 once `instance` names the instance
  uint8_t reserved2[11] = {};
  int32_t index = kNoIndex;

  /// Zero handle and flag, the count 20 and index -1.
  void Reset() { *this = InstanceRequirement{}; }
};
static_assert(offsetof(InstanceRequirement, count) == 16);
static_assert(offsetof(InstanceRequirement, named) == 20);
static_assert(offsetof(InstanceRequirement, index) == 32);
static_assert(sizeof(InstanceRequirement) <= kGoapArgumentBytes);

/// A goal on an instance: its subject, optionally a second instance (a partner, an ally, a
/// member), with a distance and an index cleared beside them.
struct [[gnu::may_alias]] InstanceGoal {
  static constexpr float kNoDistance = -1.0f;
  static constexpr int32_t kNoIndex = -1;

  zyn::InstanceHandle subject = {0, 0};
  zyn::InstanceHandle second = {0, 0};
  float distance = kNoDistance;
  int32_t index = kNoIndex;
};
static_assert(offsetof(InstanceGoal, distance) == 16);
static_assert(offsetof(InstanceGoal, index) == 20);
static_assert(sizeof(InstanceGoal) <= kGoapArgumentBytes);

/// A goal on an instance through the interaction it offers the NPC: the subject, a second
/// instance (the NPC's target for a use), the interaction kind, an index and whether the NPC
/// keeps close to the subject.
struct [[gnu::may_alias]] InteractionGoal {
  static constexpr int32_t kNoIndex = -1;

  zyn::InstanceHandle subject = {0, 0};
  zyn::InstanceHandle second = {0, 0};
  int32_t kind = 0;
  int32_t index = kNoIndex;
  uint8_t followClose = 0;
};
static_assert(offsetof(InteractionGoal, kind) == 16 && offsetof(InteractionGoal, index) == 20);
static_assert(offsetof(InteractionGoal, followClose) == 24 && sizeof(InteractionGoal) <= kGoapArgumentBytes);

/// What a waypoint walk is to reach: a waypoint of a set of a loaded unit, how near counts as
/// there, whether the set is given to the NPC at the start, and whether it runs.
struct [[gnu::may_alias]] WaypointRequirement {
  /// Arrival kinds: the near radius; any other value the far one.
  static constexpr int32_t kNearArrival = 1;

  int16_t waypointUnit = -1;
  int16_t waypointSet = -1;
  int32_t waypointIndex = -1;
  int32_t arrivalKind = 0;
  uint8_t assignSet = 0;
  uint8_t run = 0;

  /// No set, no waypoint, the far arrival, nothing assigned, a walk.
  void Reset() { *this = WaypointRequirement{}; }
};
static_assert(offsetof(WaypointRequirement, waypointSet) == 2 && offsetof(WaypointRequirement, waypointIndex) == 4);
static_assert(offsetof(WaypointRequirement, arrivalKind) == 8 && offsetof(WaypointRequirement, assignSet) == 12);
static_assert(offsetof(WaypointRequirement, run) == 13 && sizeof(WaypointRequirement) <= kGoapArgumentBytes);

/// A goal on a heard stimulus, the investigation's arguments: where it was, what caused it,
/// its kind and time, and how the investigation goes (with an animation, at low alert,
/// unbounded by reach).
struct [[gnu::may_alias]] StimulusGoal {
  zyn::Vector3 position = {};
  zyn::InstanceHandle subject = {0, 0};  ///< none: {0, 0}
  int32_t stimulusType = 0;
  uint32_t stimulusTime = 0;  ///< game milliseconds
  uint8_t playAnimation = 0;
  uint8_t lowAlert = 0;
  uint8_t unbounded = 0;
};
static_assert(offsetof(StimulusGoal, subject) == 16 && offsetof(StimulusGoal, stimulusType) == 24);
static_assert(offsetof(StimulusGoal, stimulusTime) == 28 && offsetof(StimulusGoal, playAnimation) == 32);
static_assert(offsetof(StimulusGoal, unbounded) == 34 && sizeof(StimulusGoal) <= kGoapArgumentBytes);

/// A guard's arguments: the threat an ally is guarded against, the ally, and the point from
/// which the guard stands between them (words 4 to 7).
struct [[gnu::may_alias]] GuardArguments {
  zyn::InstanceHandle threat = {0, 0};
  zyn::InstanceHandle ally = {0, 0};
  zyn::Vector3 guardPosition = {};
};
static_assert(offsetof(GuardArguments, ally) == 8 && offsetof(GuardArguments, guardPosition) == 16);
static_assert(sizeof(GuardArguments) <= kGoapArgumentBytes);

/// An attack's wanted effect: whom it concerns (and whom instead), whom the precondition chose,
/// what a toss throws, the cover point it attacks from, its band's upper end, the attack point
/// on the target and its flags.
struct [[gnu::may_alias]] AttackEffect {
  // Bits of `attackEffectFlags`.
  static constexpr uint8_t kSquadCoordinated = 1u << 0;  ///< the squad grants the slot
  static constexpr uint8_t kUseCover = 1u << 1;          ///< the attack is made from `attackCoverRef`
  static constexpr uint8_t kNoSlotNeeded = 1u << 2;      ///< no battle-conductor slot
  static constexpr uint8_t kCloseApproach = 1u << 3;     ///< a seize's close approach
  static constexpr uint8_t kFlankingMove = 1u << 4;      ///< the move to the attack position flanks
  static constexpr int32_t kNoSlot = -1;

  zyn::InstanceHandle subject = {0, 0};
  zyn::InstanceHandle alternativeSubject = {0, 0};
  zyn::InstanceHandle chosenTarget = {0, 0};
  zyn::InstanceHandle tossObject = {0, 0};  ///< {0, 0} in fire mode
  int16_t attackCoverUnit = -1;
  int16_t attackCoverIndex = -1;
  float range = 0.0f;
  int32_t slot = kNoSlot;
  uint8_t seizeAlternative = 0;
  uint8_t attackEffectFlags = 0;
};
static_assert(offsetof(AttackEffect, alternativeSubject) == 0x08 && offsetof(AttackEffect, chosenTarget) == 0x10);
static_assert(offsetof(AttackEffect, tossObject) == 0x18 && offsetof(AttackEffect, attackCoverUnit) == 0x20);
static_assert(offsetof(AttackEffect, range) == 0x24 && offsetof(AttackEffect, slot) == 0x28);
static_assert(offsetof(AttackEffect, seizeAlternative) == 0x2C && offsetof(AttackEffect, attackEffectFlags) == 0x2D);
static_assert(sizeof(AttackEffect) <= kGoapArgumentBytes);

/// What an object use asks: the object (a turret's target beside it), the interaction kind, its
/// priority, and where the precondition put the NPC: the approach point, the point it faces
/// and the interaction point taken.
struct [[gnu::may_alias]] ObjectUseArguments {
  static constexpr int32_t kNoPoint = -1;

  zyn::InstanceHandle object = {0, 0};
  zyn::InstanceHandle target = {0, 0};  ///< a turret's: what it shoots at
  int32_t user = 0;                     ///< the interaction kind; 0: the object's first
  uint8_t priority = 0;
  zyn::Vector3 approachPoint = {};
  zyn::Vector3 lookAt = {};
  int32_t pointIndex = kNoPoint;
};
static_assert(offsetof(ObjectUseArguments, target) == 8 && offsetof(ObjectUseArguments, user) == 16);
static_assert(offsetof(ObjectUseArguments, priority) == 20 && offsetof(ObjectUseArguments, approachPoint) == 32);
static_assert(offsetof(ObjectUseArguments, lookAt) == 48 && offsetof(ObjectUseArguments, pointIndex) == 64);
static_assert(sizeof(ObjectUseArguments) <= kGoapArgumentBytes);

/// Where and how long an NPC takes cover: the cover point (or an NPC to take cover behind), the
/// stay, how far the threat must keep, the gaze that pins it, and its flags.
struct [[gnu::may_alias]] CoverArguments {
  // Bits of `coverFlags`.
  static constexpr uint8_t kBehindInstance = 1u << 0;   ///< cover behind `coverInstance`
  static constexpr uint8_t kStayWhileSuppressed = 1u << 1;
  /// A least threat distance below 0: the NPC kind's default.
  static constexpr float kDefaultThreatDistance = -1.0f;

  int16_t coverUnit = -1;  ///< below 0: no cover point
  int16_t coverIndex = -1;
  zyn::InstanceHandle coverInstance = {0, 0};
  float minTime = 0.0f;  ///< seconds
  float maxTime = 0.0f;  ///< seconds; a random stay when at least 0 and above `minTime`
  float minThreatDistance = kDefaultThreatDistance;
  float exposureGate = 0.0f;  ///< above 0: the pinned-by-gaze rule
  uint8_t coverFlags = 0;

  /// No cover, no stay, the default threat distance, no gaze rule, no flags.
  void Reset() { *this = CoverArguments{}; }
};
static_assert(offsetof(CoverArguments, coverInstance) == 4 && offsetof(CoverArguments, minTime) == 12);
static_assert(offsetof(CoverArguments, maxTime) == 16 && offsetof(CoverArguments, minThreatDistance) == 20);
static_assert(offsetof(CoverArguments, exposureGate) == 24 && offsetof(CoverArguments, coverFlags) == 28);
static_assert(sizeof(CoverArguments) <= kGoapArgumentBytes);

/// The exit point a despawn walks to: the point, its sub-point (-1: the point itself), and
/// whether the precondition found one.
struct [[gnu::may_alias]] ExitArguments {
  static constexpr int32_t kWholePoint = -1;

  int16_t exitUnit = -1;  ///< below 0: none
  int16_t exitIndex = -1;
  int32_t exitSubPoint = kWholePoint;
  uint8_t exitValid = 0;
};
static_assert(offsetof(ExitArguments, exitSubPoint) == 4 && offsetof(ExitArguments, exitValid) == 8);
static_assert(sizeof(ExitArguments) <= kGoapArgumentBytes);

/// A scripted input action: its id (0 or less: none), what to face first (an instance, else a
/// point) within a tolerance, and whether to face before and while it plays.
struct [[gnu::may_alias]] InputActionArguments {
  int32_t actionId = 0;
  int32_t word = 0;
  zyn::InstanceHandle faceInstance = {0, 0};
  zyn::Vector3 facePosition = {};  ///< without a live `faceInstance`
  float faceTolerance = 0.0f;      ///< radians
  uint8_t faceFirst = 0;
  uint8_t keepFacing = 0;
};
static_assert(offsetof(InputActionArguments, faceInstance) == 8 && offsetof(InputActionArguments, facePosition) == 16);
static_assert(offsetof(InputActionArguments, faceTolerance) == 32 && offsetof(InputActionArguments, faceFirst) == 36);
static_assert(offsetof(InputActionArguments, keepFacing) == 37 && sizeof(InputActionArguments) <= kGoapArgumentBytes);

/// The forms over a record's argument block.
inline MoveRequirement& MoveRequirementOf(GoapActionParams& params) { return *reinterpret_cast<MoveRequirement*>(&params); }
inline const MoveRequirement& MoveRequirementOf(const GoapActionParams& params) {
  return *reinterpret_cast<const MoveRequirement*>(&params);
}
inline InstanceRequirement& InstanceRequirementOf(GoapActionParams& params) {
  return *reinterpret_cast<InstanceRequirement*>(&params);
}
inline InstanceGoal& InstanceGoalOf(GoapActionParams& params) { return *reinterpret_cast<InstanceGoal*>(&params); }
inline const InstanceGoal& InstanceGoalOf(const GoapActionParams& params) {
  return *reinterpret_cast<const InstanceGoal*>(&params);
}

inline InteractionGoal& InteractionGoalOf(GoapActionParams& params) {
  return *reinterpret_cast<InteractionGoal*>(&params);
}
inline StimulusGoal& StimulusGoalOf(GoapActionParams& params) { return *reinterpret_cast<StimulusGoal*>(&params); }
inline WaypointRequirement& WaypointRequirementOf(GoapActionParams& params) {
  return *reinterpret_cast<WaypointRequirement*>(&params);
}
inline AttackEffect& AttackEffectOf(GoapActionParams& params) { return *reinterpret_cast<AttackEffect*>(&params); }
inline const AttackEffect& AttackEffectOf(const GoapActionParams& params) {
  return *reinterpret_cast<const AttackEffect*>(&params);
}
inline ObjectUseArguments& ObjectUseArgumentsOf(GoapActionParams& params) {
  return *reinterpret_cast<ObjectUseArguments*>(&params);
}
inline CoverArguments& CoverArgumentsOf(GoapActionParams& params) { return *reinterpret_cast<CoverArguments*>(&params); }
inline const CoverArguments& CoverArgumentsOf(const GoapActionParams& params) {
  return *reinterpret_cast<const CoverArguments*>(&params);
}
inline ExitArguments& ExitArgumentsOf(GoapActionParams& params) { return *reinterpret_cast<ExitArguments*>(&params); }
inline InputActionArguments& InputActionArgumentsOf(GoapActionParams& params) {
  return *reinterpret_cast<InputActionArguments*>(&params);
}
inline GuardArguments& GuardArgumentsOf(GoapActionParams& params) { return *reinterpret_cast<GuardArguments*>(&params); }
inline const GuardArguments& GuardArgumentsOf(const GoapActionParams& params) {
  return *reinterpret_cast<const GuardArguments*>(&params);
}

/// Makes an instance goal on `subject` (and `second`) of the record, its other words cleared.
void FillInstanceGoal(GoapActionParams& params, const zyn::InstanceHandle& subject, const zyn::InstanceHandle& second);

}  // namespace GOAP
