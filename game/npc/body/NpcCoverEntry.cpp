/*
 * Brings an NPC into cover in three phases: the first publishes the entry markup's pose to
 * instance variables and starts the synchronised animation on the held point, the second turns an
 * NPC without markup while it is still far off and advances the animation, and the last clears
 * what the sync left behind. The markup choice travels between the phases in an instance variable.
 * The component methods keep two separate marks, inCover with its times and the npc_at_cover
 * variable; ClearAtCover lowers both.
 */
#include "game/npc/body/NpcCoverEntry.h"

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/UnitNpcPoints.h"
#include "game/npc/body/CoverEntryMarkups.h"
#include "game/npc/cover/CoverServices.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

constexpr const char* kUsingMarkup = "npc_using_markup_for_cover_enter";
/// The sync threshold of a cover point without its own reach.
constexpr float kDefaultCoverThreshold = 50.0f;
/// The procedural turn toward the point: a frame's ticks in seconds, no slack, the default
/// rate, and the turn's flags.
constexpr float kSecondsPerTick = 0.03333333f;
constexpr float kDefaultTurnRate = -1.0f;
constexpr uint32_t kCoverTurnFlags = 5;

NpcComponent* CoverNpc(const zyn::StateControl* ctx) { return GetInstanceNpcComponent(ctx->owner); }

// A missing descriptor or a reach of zero or less falls back to 50, so the result is above zero.
float CoverThreshold(const zyn::CoverPoint& point) {
  const zyn::CoverDescriptor* descriptor = point.descriptor.Get();
  return descriptor != nullptr && descriptor->maxUseDistance > 0.0f ? descriptor->maxUseDistance : kDefaultCoverThreshold;
}

// The held point's placement (rows 0 to 2 its axes, row 3 where it stands), as resolved for
// a point that follows an object.
zyn::Matrix HeldCoverMatrix(const NpcComponent& npc) {
  // This is the same entry GetCurrentCoverPoint resolves, so the matrix and the point describe one
  // cover. If its unit is not found, the result is the identity.
  const NpcCoverRef& ref = npc.coverRefs[NpcComponent::kReservedCover];
  zyn::StreamUnit* unit = zyn::FindStreamUnit(ref.unitId);
  zyn::Matrix m;
  m.SetIdentity();
  if (unit == nullptr) return m;
  return zyn::GetUnitNpcPoints().ResolvedCoverMatrix(*unit, static_cast<uint32_t>(ref.index));
}

void SetCoverBool(const zyn::Instance& instance, const char* name, bool value) {
  zyn::VariableRef::MakeInstanceVariable(instance, name).SetBool(value ? 1 : 0);
}

void ZeroSyncVectors(const zyn::Instance& instance) {
  if (zyn::AnimatedComponent* animated = zyn::FindAnimatedComponent(instance)) animated->SetSyncVectors({}, {});
}

}  // namespace

zyn::CoverPoint* NpcComponent::GetCurrentCoverPoint() const {
  // Without a reservation the entry is not even looked at, and callers must expect null.
  return commands.coverReserved ? ResolveNpcCover(coverRefs[kReservedCover]) : nullptr;
}

void NpcComponent::ClearAtCover() {
  // The leaving time is stamped only on the change out of cover, so repeated calls keep the first
  // one. The variable is lowered regardless, because OccupyCover can raise it without inCover.
  if (inCover) {
    leftCoverTime = NpcNow();
    inCover = false;
  }
  if (instance != nullptr) SetCoverBool(*instance, "npc_at_cover", false);
}

void NpcComponent::OccupyCover() {
  if (instance != nullptr) SetCoverBool(*instance, "npc_at_cover", true);
}

void NpcComponent::SettleInCover() {
  // Settling again while already in cover keeps the original entry time.
  if (!inCover) coverEnteredTime = NpcNow();
  inCover = true;
}

namespace npc_cover_entry {

void BeginCoverEntry(zyn::StateControl* ctx) {
  NpcComponent* npc = CoverNpc(ctx);
  const zyn::CoverPoint* point = npc != nullptr ? npc->GetCurrentCoverPoint() : nullptr;
  if (point == nullptr) return;
  const zyn::Instance& instance = *npc->instance;
  const zyn::Matrix cover = HeldCoverMatrix(*npc);
  zyn::Matrix entry;
  uint8_t standing = 0;
  const bool markup = GetCoverEntryMarkups().CoverEntryMarkup(point, npc->instance, &entry, &standing);
  // Written for either outcome, since UpdateCoverEntry reads it back to decide whether to turn the
  // NPC.
  SetCoverBool(instance, kUsingMarkup, markup);
  if (markup) {
    zyn::Quaternion q;
    zyn::QuaternionFromMatrix(&q, entry);
    const zyn::Vector3 at = entry.GetTranslation();
    zyn::VariableRef::MakeInstanceVariable(instance, "npc_enter_cover_orientation").SetQuaternion(q.x, q.y, q.z, q.w);
    zyn::VariableRef::MakeInstanceVariable(instance, "npc_enter_cover_markup_pos").SetVector(at.x, at.y, at.z);
    // Exactly one of the two stance variables ends up true.
    SetCoverBool(instance, "cover_standing", standing != 0);
    SetCoverBool(instance, "cover_crouch", standing == 0);
    // The side of the markup the point lies on, across its right axis (level only).
    const zyn::Vector3 pointAt = cover.GetTranslation();
    // With the markup at x 100, the point at x 80 and a right axis of (1, 0), side is -20 and the
    // variable becomes true; zero counts as true too.
    const float side = (pointAt.x - at.x) * entry.m[0][0] + (pointAt.y - at.y) * entry.m[0][1];
    SetCoverBool(instance, "npc_using_markup_right_side", side <= 0.0f);
  }
  // The sync takes the cover point's own matrix even when a markup supplied the pose above.
  npc->locomotion.BeginSyncAnim(cover, CoverThreshold(*point));
}

void UpdateCoverEntry(zyn::StateControl* ctx) {
  NpcComponent* npc = CoverNpc(ctx);
  if (npc == nullptr || npc->instance == nullptr) return;
  const zyn::CoverPoint* point = npc->GetCurrentCoverPoint();
  const bool markup = zyn::VariableRef::MakeInstanceVariable(*npc->instance, kUsingMarkup).GetBool();
  if (!markup && point != nullptr) {
    const zyn::Vector3 target = npc->locomotion.syncMatrix.GetTranslation();
    // At the default threshold an NPC 50 away still turns, while one 49 away is left to the
    // animation alone.
    if (zyn::Distance(npc->instance->position, target) >= CoverThreshold(*point)) {
      // A frame of 1.5 ticks gives a step of 0.05 seconds.
      const float step = zyn::GetShellNeighbour().FrameTime() * kSecondsPerTick;
      npc->TurnToward(target, step, 0.0f, kDefaultTurnRate, kCoverTurnFlags);
    }
  }
  npc->locomotion.UpdateSyncAnim();
}

void EndCoverEntry(zyn::StateControl* ctx) {
  NpcComponent* npc = CoverNpc(ctx);
  if (npc == nullptr || npc->instance == nullptr) return;
  ZeroSyncVectors(*npc->instance);
  // Only the active bit is dropped; the other step flags keep their values.
  npc->locomotion.stepFlags2 &= static_cast<uint8_t>(~NpcLocomotion::kSyncAnimActive);
  SetCoverBool(*npc->instance, kUsingMarkup, false);
}

void ClearSyncWait(zyn::StateControl* ctx) {
  if (NpcComponent* npc = CoverNpc(ctx)) npc->locomotion.SetSyncWaitAll(false);
}

void ClearAtCover_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  NpcComponent* npc = CoverNpc(ctx);
  if (npc != nullptr && value != nullptr && zyn::StateControlValue::ToBool(value, ctx)) npc->ClearAtCover();
}

}  // namespace npc_cover_entry
