/*
 * Decides whether an NPC can attack a given target now and, when it can, turns the answer into a
 * chosen target and an approach for the planner. EvaluateAttack drives the tests in a fixed order:
 * the NPC's own state, the interaction's attack point, attack type and target rules, slots,
 * geometry, the conductor's channel, then reach. One AttackQuery travels through them, carrying
 * the tuning in and the chosen slot and lone-engagement flag between steps, so the slot must be
 * settled before any distance is measured. Questions about the surroundings go through
 * NpcAttackWorld, and the planner's records are filled after the reach tests.
 */
#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcPlayerQueries.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/actions/AttackData.h"
#include "game/npc/actions/AttackQuery.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapRecords.h"
#include "game/player/Player.h"

namespace {

using Move = GOAP::MoveRequirement;
using Effect = GOAP::AttackEffect;

// Stands in for a search range that is not positive, so the choice of attack point is in effect
// unlimited.
constexpr float kDefaultPointSearchRadius = 999999.0f;
constexpr float kRangeTolerance = 1.1f;
// Gives slack below the band: with bandMin 200 an NPC counts as too close under 180, and its
// retreat point is then tested at 210 (kRetreatFactor).
constexpr float kTooCloseFactor = 0.9f;
constexpr float kRetreatFactor = 1.05f;
/// Within this of the attack point the NPC retreats along its own backward axis.
constexpr float kRetreatAxisDistance = 5.0f;
constexpr float kProtectedSightSeconds = 1.0f;
constexpr float kUnreachableReach = 200.0f;
constexpr float kProbeDistance = 100.0f;
constexpr float kGiveUpFactor = 1.5f;
constexpr float kGiveUpExtra = 300.0f;
constexpr float kFullCircleDegrees = 180.0f;
// Compared with squared distances, which spares a square root per camera; a change of radius must
// be squared here.
constexpr float kCameraRuleRadiusSq = 25000000.0f;   // 5000 units
constexpr float kCameraViewersRadiusSq = 400000000.0f;  // 20000 units
constexpr float kLeastFrontBand = 100.0f;
constexpr float kFrontPointRadius = 100.0f;

bool IsPlayer(const zyn::Instance& instance) { return zyn::Player::Of(&instance) != nullptr; }

// An NPC without a health component counts as fully healthy, so a minimum health of up to 1 does
// not bar it.
float OwnHealthFraction(const NpcComponent& npc) {
  const zyn::HealthComponent* health = zyn::FindHealthComponent(npc.instance);
  return health != nullptr ? health->HealthFraction() : 1.0f;
}

/// Degrees between the direction `from` -> `to` and `facing`, flattened.
float FlatAngleDegrees(const zyn::Vector3& facing, const zyn::Vector3& from, const zyn::Vector3& to) {
  const float fx = facing.x, fy = facing.y, dx = to.x - from.x, dy = to.y - from.y;
  // Dividing by both lengths means neither vector has to be normalised by the caller.
  const float lengths = std::sqrt((fx * fx + fy * fy) * (dx * dx + dy * dy));
  // With no horizontal direction the angle is 0, which counts as straight ahead; the negated test
  // catches NaN as well.
  if (!(lengths > 0.0f)) return 0.0f;
  // Rounding can push the cosine just past 1, where acos would give NaN.
  const float c = std::clamp((fx * dx + fy * dy) / lengths, -1.0f, 1.0f);
  return std::acos(c) * kNpcDegreesPerRadian;
}

/// Degrees between a camera's view and the direction from it to `point`, in space.
float ViewAngleDegrees(const NpcAttackCamera& camera, const zyn::Vector3& point) {
  // Only this vector's length is divided out below, so the camera direction has to be of unit
  // length for the angle to be right.
  const zyn::Vector3 d = {point.x - camera.cameraPosition.x, point.y - camera.cameraPosition.y,
                          point.z - camera.cameraPosition.z, 0.0f};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (!(length > 0.0f)) return 0.0f;
  const zyn::Vector3& v = camera.cameraDirection;
  const float c = std::clamp((v.x * d.x + v.y * d.y + v.z * d.z) / length, -1.0f, 1.0f);
  return std::acos(c) * kNpcDegreesPerRadian;
}

// The result is squared: callers compare it with a squared limit.
float MeshGapSquared(NpcAttackWorld& world, NpcComponent& npc, const zyn::Vector3& point) {
  return zyn::DistanceSquared3(point, world.NearestMeshPoint(npc, point));
}

/// Steps 1 to 4: what the NPC itself and its memory of the target allow.
bool NpcMayAttack(NpcAttackWorld& world, const AttackQuery& q, const NpcData& data) {
  NpcComponent& npc = q.npc;
  if (world.HoldsObject(npc) || npc.ambushMode) return false;
  // A minimum of 0 switches the health test off.
  if (q.minOwnHealth > 0.0f && OwnHealthFraction(npc) < q.minOwnHealth) return false;
  const uint32_t unseenMs = world.TimeSinceTargetSeen(npc);
  const float maxUnseen = ReadNpcWord<float>(data, kNpcMaxUnseenTimeOffset);
  if (maxUnseen > 0.0f && q.attackType != AttackQuery::kUnlimitedSightType &&
      unseenMs > NpcMsOf(maxUnseen))  // saturating: a limit past the clock never refuses
    return false;
  // Two separate permissions apply here: the first bit allows the attack at all, the second waives
  // the need to have seen the player within the last 1000 ms.
  if (IsPlayer(q.target) && IsPlayerInStateTwo(&q.target)) {
    const uint8_t flags = reinterpret_cast<const uint8_t*>(&data)[kNpcCommonAttackFlagsOffset];
    if ((flags & kNpcAttacksProtectedPlayer) == 0) return false;
    if ((flags & kNpcProtectedNeedsNoSight) == 0 &&
        unseenMs > static_cast<uint32_t>(kProtectedSightSeconds * 1000.0f))
      return false;
  }
  return true;
}

/// Steps 8 and 9: the squad's slot, else the conductor's attacker places. Sets
/// `squadCoordinated`.
bool SlotsAllow(NpcAttackWorld& world, AttackQuery& q, bool* squadCoordinated) {
  NpcComponent& npc = q.npc;
  *squadCoordinated = false;
  // The squad must consent even when skipSquadCheck is set; that flag skips only the slot request
  // and leaves the decision to the conductor's places below.
  if (npc.GetSquadInstance() != nullptr) {
    if (!world.SquadLetsAttack(npc)) return false;
    if (world.MovesUnderSquad(npc) && !q.skipSquadCheck) {
      *squadCoordinated = true;
      if (world.RequestSquadSlot(npc, q.target, q.bandMax, false, q.squadRequestFlag)) return true;
      // After a refused slot, a target with no interaction for this NPC leaves lone engagement as
      // the one way on. A target with one falls through to the conductor's places, no longer
      // marked as squad coordinated.
      if (!world.IsInteractionTarget(npc, q.target) && !world.OffersAttackInteraction(npc, q.target)) {
        q.engagedAlone = q.mayEngageAlone && world.MayEngageAlone(npc);
        return q.engagedAlone;
      }
      *squadCoordinated = false;
    }
  }
  const bool granted = world.IsAttackerOf(npc, q.target) || world.HasAttackerRoom(q.target);
  // ignoreSlots passes here without setting engagedAlone, so that flag means the NPC really
  // needed, and got, leave to attack on its own.
  if (!granted && !q.ignoreSlots) {
    if (!q.mayEngageAlone) return false;
    q.engagedAlone = world.MayEngageAlone(npc);
    if (!q.engagedAlone) return false;
  }
  return true;
}

/// Steps 11 to 15: guard rule, retreat point, planes, elevation and the hard limit.
bool GeometryAllows(NpcAttackWorld& world, const AttackQuery& q, const NpcData& data, const zyn::Vector3& point,
                    float d) {
  NpcComponent& npc = q.npc;
  const zyn::Vector3& own = npc.instance->position;
  const int32_t guard = world.GuardKind(npc);
  if (guard == NpcAttackWorld::kGuardsWithRadius && d > ReadNpcWord<float>(data, kNpcGuardAttackRadiusOffset))
    return false;
  // An NPC guarding a point is refused at any distance, unlike the radius guard above.
  if (guard == NpcAttackWorld::kGuardsPoint) return false;
  // Too close: the point the NPC would step back to is built and must lie near the mesh. With
  // bandMin 200 and d 150, away is 150 long, scale is 210 / 150 = 1.4, and the retreat point lies
  // 210 from the attack point on the NPC's side.
  if (q.bandMin * kTooCloseFactor > d) {
    zyn::Vector3 away = {own.x - point.x, own.y - point.y, own.z - point.z, 0.0f};
    // This near, the difference of positions is too short to give a dependable direction, and at
    // zero it gives none.
    if (d <= kRetreatAxisDistance) {
      const zyn::Vector3 forward = GetInstanceForward(*npc.instance);
      away = {-forward.x, -forward.y, -forward.z, 0.0f};  // the backward axis, row 1
    }
    const float length = std::sqrt(Dot3(away, away));
    const float scale = length > 0.0f ? q.bandMin * kRetreatFactor / length : 0.0f;
    const zyn::Vector3 retreat = {point.x + away.x * scale, point.y + away.y * scale, point.z + away.z * scale, 0.0f};
    const float gap = ReadNpcWord<float>(data, kNpcMaxStandPointMeshGapOffset);
    if (MeshGapSquared(world, npc, retreat) > gap * gap) return false;
  } else if (d < q.bandMax) {
    // The plane test applies from 0.9 x bandMin up to bandMax; farther out the NPC still has to
    // move, so its present up axis is not tested.
    if (Dot3(GetInstanceUp(*npc.instance), GetInstanceUp(q.target)) < kNpcAttackUpAxesLimit) return false;
  }
  // The elevation is taken to the aim point, not to the attack point that d was measured to. Its
  // absolute value is used, so targets above and below are limited alike.
  if (q.maxAngle != 0.0f && d < q.bandMax) {
    const zyn::Vector3 aim = npc.AimPoint(&q.target, -1);
    if (std::fabs(AttackElevation(own, aim)) * kNpcDegreesPerRadian > q.maxAngle) return false;
  }
  // A negative range switches this limit off, while 0 does not: it refuses any distance above 0. A
  // range of 300 accepts up to 330.
  if ((npc.GetSquadInstance() == nullptr || q.alwaysApplyRangeLimit) && !(q.pointSearchRange < 0.0f) &&
      d > q.pointSearchRange * kRangeTolerance)
    return false;
  return true;
}

// Starts out as a refusal, so TestReach can return early from any failed test. nearMesh later asks
// for sight at the end of the move, standPointFound spares the probe, and barkUnreachable tells
// EvaluateAttack to ask whether the target is unreachable.
struct ReachResult {
  bool allowed = false;
  bool nearMesh = false;
  bool standPointFound = false;
  bool barkUnreachable = true;
};

/// Step 17: sight, and a stand point the NPC can reach.
ReachResult TestReach(NpcAttackWorld& world, const AttackQuery& q, const NpcData& data, const zyn::Vector3& point,
                      float d, bool interaction) {
  NpcComponent& npc = q.npc;
  ReachResult r;
  r.barkUnreachable = !interaction;
  bool sees = false;
  // Inside the band's far end the NPC should see the target. Without sight the attack point may be
  // off the mesh by at most half the distance: 100 when d is 200.
  if (d <= q.bandMax) {
    sees = world.Sees(npc, q.target);
    if (sees) {
      // Seeing the target within range settles the matter, so the unreachable check is dropped.
      r.barkUnreachable = false;
    } else {
      if (MeshGapSquared(world, npc, point) > (d * 0.5f) * (d * 0.5f)) return r;
      r.nearMesh = true;
    }
  }
  if (q.needsApproach) {
    // Still out of range: the mesh point nearest the attack point must itself be within bandMax of
    // it, or walking there could not bring the target into range.
    if (d > q.bandMax) {
      const zyn::Vector3 mesh = world.NearestMeshPoint(npc, point);
      if (zyn::DistanceSquared3(point, mesh) > q.bandMax * q.bandMax) return r;
      const float maxGap = ReadNpcWord<float>(data, kNpcMaxMeshGapOffset);
      // A height limit of bandMax or more needs no test, since the distance test above already
      // keeps the height within bandMax.
      if (maxGap < q.bandMax && std::fabs(point.z - mesh.z) > maxGap) return r;
    } else if (d >= q.bandMin) {
      if (!npc.hasMover) return r;
      // The path query comes last, so it runs only when neither an interaction nor sight has
      // answered already.
      const bool reachable = interaction || sees || world.PathConnects(npc, npc.instance->position, point);
      // The height limit holds for a reachable point; an unreachable one is instead accepted when
      // it lies within half the distance of the mesh.
      if (reachable) {
        if (std::fabs(point.z - npc.instance->position.z) > q.maxHeightDiff) return r;
      } else if (MeshGapSquared(world, npc, point) > (d * 0.5f) * (d * 0.5f)) {
        return r;
      }
      r.standPointFound = true;
    }
  }
  // Closer than bandMin no stand point is recorded, so the caller's probe may still run.
  r.allowed = true;
  return r;
}

/// Step 20: the outputs.
void WriteOutputs(NpcAttackWorld& world, const AttackQuery& q, GoapActionParams& wanted, Move& move, float d,
                  bool squadCoordinated, bool nearMesh, bool interaction) {
  Effect& effect = GOAP::AttackEffectOf(wanted);
  effect.chosenTarget = q.target.handle;
  effect.range = q.bandMax;
  // Both flags are cleared before being set again, which keeps the other bits and drops a stale
  // answer from an earlier evaluation.
  effect.attackEffectFlags = static_cast<uint8_t>(
      (effect.attackEffectFlags & ~(Effect::kSquadCoordinated | Effect::kNoSlotNeeded)) |
      (squadCoordinated ? Effect::kSquadCoordinated : 0) | (q.ignoreSlots ? Effect::kNoSlotNeeded : 0));
  // Has to come before the fields and flags below, which are added to the fresh record.
  move.Reset();
  // The approach is tied either to a fixed point or to the target instance, never to both.
  if (q.aimPoint != nullptr) {
    move.position = *q.aimPoint;
    move.flags |= Move::kFixedPosition;
  } else {
    move.targetInstance = q.target.handle;
  }
  move.minDistance = q.bandMin;
  move.maxDistance = q.bandMax;
  // The allowance grows with the starting distance: from 400 away it is 400 x 1.5 + 300 = 900.
  move.giveUpDistance = d * kGiveUpFactor + kGiveUpExtra;
  if (q.needsApproach) move.flags |= Move::kCheckDirectPath | Move::kStrictDirectPath;
  move.flags |= Move::kSoftFailure;
  if (nearMesh) move.flags2 |= Move::kSightAtEnd;
  if (interaction && world.InteractionAsksRun(q.npc, q.target)) move.flags2 |= Move::kRun;
  move.flags3 = static_cast<uint8_t>(move.flags3 & ~(Move::kStandOff | Move::kMeshCheck));
  if (interaction) move.flags3 |= Move::kStandOff;
  if (q.approachFlag) move.flags3 |= Move::kMeshCheck;
}

/// Step 21.2: an NPC outside the angle from the target's facing approaches a point in front.
void FaceTargetFront(NpcAttackWorld& world, const AttackQuery& q, Move& move) {
  const zyn::Vector3 point = world.AttackPoint(q.target, q.slot);
  const zyn::Vector3 facing = world.AttackPointFacing(q.target, q.slot);
  // An NPC already within the angle keeps the band approach from WriteOutputs; the rest replaces
  // it.
  if (!(FlatAngleDegrees(facing, point, q.npc.instance->position) > q.viewAngle)) return;
  const float band = std::max(q.bandMax - q.bandMin, kLeastFrontBand);
  // Aims at the middle of the band: 100 to 300 gives 200 in front of the target. A band narrower
  // than 100 is treated as 100 wide, so the point lies at least 50 beyond bandMin.
  const float along = band * 0.5f + q.bandMin;
  const zyn::Vector3& base = q.target.position;
  move.position = {base.x + facing.x * along, base.y + facing.y * along, base.z + facing.z * along, 0.0f};
  // The handle is cleared because the fixed position now defines the goal, and the band becomes 0
  // to 100 around that position.
  move.targetInstance = {0, 0};
  move.minDistance = 0.0f;
  move.maxDistance = kFrontPointRadius;
  move.flags |= Move::kFixedPosition;
  move.giveUpDistance = -1.0f;
}

}  // namespace

AttackQuery::AttackQuery(NpcComponent& npcIn, zyn::Instance& targetIn, int32_t type)
    : npc(npcIn), target(targetIn), attackType(type), ignoreSlots(npcIn.shieldDestroyed) {}

// Fields may be partly filled on failure, and wanted is still null after the first return, so
// callers may use `out` only after true.
bool OpenAttackPlanning(GoapAgent& agent, const GoapActionParams& wanted, AttackPlanning* out) {
  out->npc = AgentNpc(agent);
  out->step = agent.Candidates().scratchStep;
  if (out->npc == nullptr || out->npc->npcData == nullptr || out->step == nullptr) return false;
  // The planner hands its own record over as the wanted effect: the choice is written there.
  out->wanted = const_cast<GoapActionParams*>(&wanted);
  out->subject = zyn::GetInstance(out->Effect().subject);
  return out->subject != nullptr;
}

bool EvaluateAttack(GoapAgent&, GoapActionParams& wanted, GoapPlanStep* step, AttackQuery& q) {
  NpcComponent& npc = q.npc;
  if (npc.instance == nullptr || npc.npcData == nullptr) return false;
  // The index is checked up front because it later selects the element of childParams that is
  // overwritten.
  if (step == nullptr || q.requirementIndex < 0 || q.requirementIndex >= static_cast<int32_t>(kGoapParamSlots))
    return false;
  const NpcData& data = *npc.npcData;
  NpcAttackWorld& world = GetNpcAttackWorld();
  if (!NpcMayAttack(world, q, data)) return false;

  const bool interaction = world.OffersAttackInteraction(npc, q.target);
  // An interaction serves attack type 0 alone. Having points but no usable one refuses, while
  // having no points goes on with kNoSlot.
  if (interaction) {
    if (q.attackType != 0) return false;
    const float radius = q.pointSearchRange > 0.0f ? q.pointSearchRange : kDefaultPointSearchRadius;
    q.slot = world.ChooseAttackPoint(npc, q.target, radius);
    if (world.AttackPointCount(npc, q.target) > 0 && q.slot == AttackQuery::kNoSlot) return false;
  }
  if (!world.CanAttackType(npc, q.target, q.attackType)) return false;
  if (q.aimPoint == nullptr && (IsPlayer(q.target) || GetInstanceNpcComponent(&q.target) != nullptr) &&
      !world.TargetRulesAllow(npc, q.target))
    return false;

  bool squadCoordinated = false;
  if (!SlotsAllow(world, q, &squadCoordinated)) return false;

  const zyn::Vector3 point = world.AttackPoint(q.target, q.slot);
  // Measured to the attack point rather than the target's origin; the band, reach and give-up
  // distances build on this value.
  const float d = zyn::Distance(npc.instance->position, point);
  if (!GeometryAllows(world, q, data, point, d)) return false;

  const bool slotFree = BattleConductor::Get().RequestAttackChannel(npc.instance, &q.target, q.attackType,
                                                                     AttackChannelMode::kAskOnly, true, -1.0f);
  // A refused channel can be overridden by ignoreSlots, or by ignoreConductorRefusal for an NPC
  // that SlotsAllow let engage alone.
  if (!slotFree && !(q.ignoreConductorRefusal && q.engagedAlone) && !q.ignoreSlots) return false;

  const ReachResult reach = TestReach(world, q, data, point, d, interaction);
  if (!reach.allowed) return false;
  if (reach.barkUnreachable && npc.IsTargetUnreachable(&q.target, kUnreachableReach, q.directPathOnly)) {
    PlayNpcBark(npc, kNpcBarkTargetUnreachableOffset);
    return false;
  }
  // Checks the last stretch: a point 100 from the attack point on the NPC's side must connect to
  // it by path. If the two positions coincide, the scale is 0 and the probe is the attack point
  // itself.
  if (!reach.standPointFound && q.needsApproach && q.probeCheck > 0.0f) {
    zyn::Vector3 towards = {npc.instance->position.x - point.x, npc.instance->position.y - point.y,
                            npc.instance->position.z - point.z, 0.0f};
    const float length = std::sqrt(Dot3(towards, towards));
    const float scale = length > 0.0f ? kProbeDistance / length : 0.0f;
    const zyn::Vector3 probe = {point.x + towards.x * scale, point.y + towards.y * scale, point.z + towards.z * scale,
                                0.0f};
    if (!world.PathConnects(npc, probe, point)) return false;
  }

  Move& move = GOAP::MoveRequirementOf(step->childParams[q.requirementIndex]);
  WriteOutputs(world, q, wanted, move, d, squadCoordinated, reach.nearMesh, interaction);
  // 180 degrees covers every direction, so neither facing rule runs from there up.
  if (q.viewAngle < kFullCircleDegrees) {
    if (!q.useTargetFacing) return PlayerCamerasAllow(q.npc, q.viewAngle);
    FaceTargetFront(world, q, move);
  }
  return true;
}

bool PlayerCamerasAllow(NpcComponent& npc, float viewAngleDegrees) {
  NpcAttackWorld& world = GetNpcAttackWorld();
  if (world.InSession()) return true;
  NpcAttackCamera cameras[NpcAttackWorld::kMaxCameras];
  // The clamp keeps the loop inside the array whatever count is reported.
  const uint32_t count = std::min(world.PlayerCameras(cameras, NpcAttackWorld::kMaxCameras), NpcAttackWorld::kMaxCameras);
  const zyn::Vector3& own = npc.instance->position;
  bool anyNear = false;
  float smallest = kFullCircleDegrees;
  for (uint32_t i = 0; i < count; ++i) {
    const float distSq = zyn::DistanceSquared3(cameras[i].playerPosition, own);
    if (distSq < kCameraRuleRadiusSq) anyNear = true;
    // The viewer need not be the near player: with a limit of 30 degrees, one player at 3000
    // looking away and another at 15000 seeing the NPC at 20 degrees allow the attack.
    if (distSq < kCameraViewersRadiusSq) smallest = std::min(smallest, ViewAngleDegrees(cameras[i], own));
  }
  // With nobody within 5000 the view does not matter.
  return !anyNear || smallest <= viewAngleDegrees;
}

float AttackElevation(const zyn::Vector3& npc, const zyn::Vector3& point) {
  constexpr float kEyeHeight = 100.0f;
  const float dx = point.x - npc.x, dy = point.y - npc.y;
  // atan2 copes with a point straight overhead, where the horizontal distance is 0. A point 100
  // away and 200 up gives 45 degrees, positive meaning above.
  return std::atan2(point.z - (npc.z + kEyeHeight), std::sqrt(dx * dx + dy * dy));
}

void PlayNpcBark(NpcComponent& npc, uint32_t offset) {
  if (npc.npcData == nullptr || npc.instance == nullptr || !npc.soundCuesEnabled) return;
  const int32_t bark = ReadNpcWord<int32_t>(*npc.npcData, offset);
  // Any negative number stays silent; cast to unsigned it would become a huge entry index.
  if (bark == kNpcNoBark || bark < 0) return;
  GetNpcSounds().PlayVoiceEntry(*npc.instance, static_cast<uint32_t>(bark));
}
