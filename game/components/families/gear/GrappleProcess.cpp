/*
 * Runs a grapple item one frame at a time: the state step comes first, then the holder's water and
 * pull flags are refreshed, then status messages go out, and last the rope is updated. The state
 * step may fire the line, which picks an aim, spawns a projectile and records its handle in the
 * gear state and the rope. The steps share the flags and state number in GrappleItemState, so a
 * change made by one is seen by those after it in the same frame.
 */
#include "game/components/families/gear/GrappleProcess.h"

#include "engine/core/math/Angles.h"
#include "engine/core/refcount/WeakRef.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/gear/GearGrapple.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/families/gear/GrappleHolderParts.h"
#include "game/components/families/gear/GrappleLaunchWords.h"
#include "game/components/projectiles/CatchDistance.h"
#include "game/components/projectiles/ProjectileLaunchParts.h"
#include "game/components/projectiles/ProjectileObjectFamily.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "game/physics/families/ropes/GrappleRope.h"

namespace zyn {

namespace {

// The holder's animation layer whose running queue holds the fire back.
constexpr uint32_t kFireBlockingLayer = 1;
// What the line's launch record gives a rope projectile beyond the defaults.
constexpr int32_t kRescueLineFurtherHit = 5;
constexpr float kRescueLineGravity = -1.0f;
// The flags the retracting state clears as it returns to idle.
constexpr uint32_t kRetractClears = GrappleGear::kLetGo | GrappleGear::kReleaseRequested | GrappleGear::kRetractRequested;
// The states in which the holder hears what keeps the grapple from working.
constexpr uint32_t kFirstReportingState = GrappleGear::kStateFired;
constexpr uint32_t kLastReportingState = GrappleGear::kStateSwinging;

bool IsPlayerCharacter(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0;
}

// The code travels as the message's pointer value itself, so a receiver has to read it as a number
// and not follow it.
void SendStatus(Instance* holder, uintptr_t code) {
  Instance::SendMessage(holder, kGrappleStatusMessage, reinterpret_cast<const void*>(code));
}

// The aimed instance and bone while the weak reference still names a live one; a reference
// whose object died is dropped by the resolve.
Instance* ResolveAim(GrappleItemState& state, int32_t* bone) {
  // A dropped reference and an object of another type both end as no target here. The bone is
  // written only on success, so a caller's -1 stays otherwise.
  const auto* aim = dynamic_cast<const GrappleAimTarget*>(ResolveHookedTarget(state));
  Instance* target = aim != nullptr ? GetInstance(aim->instance) : nullptr;
  if (target != nullptr) *bone = aim->bone;
  return target;
}

Vector3 BonePosition(Instance& instance, int32_t bone) {
  return GetProjectileLaunchParts().BonePosition(instance, bone);
}

bool HolderFacts(Instance* holder, GrappleHolderFacts* facts) {
  return IsPlayerCharacter(holder) && GetGrappleHolderParts().Facts(*holder, *facts);
}

// A point farther from `centre` than `reach` comes back onto the sphere of that radius.
Vector3 WithinReach(const Vector3& centre, const Vector3& point, float reach) {
  Vector3 offset = point;
  offset.SubAssign(centre);
  const float distance = offset.Length();
  // A reach that is zero, negative or not a number sets no limit. Past this test the distance is
  // above a positive reach, so the division never meets zero: with reach 300 and distance 500 the
  // offset shrinks by 0.6.
  if (!(reach > 0.0f) || distance <= reach) return point;
  offset.MulAssign(reach / distance);
  offset += centre;
  return offset;
}

bool TargetFallingFast(const Instance* target) {
  const RigidbodyComponent* rigid = target != nullptr ? FindRigidbodyComponent(target) : nullptr;
  // Downward speed is negative z, so -12 counts as falling fast while exactly -10 does not.
  return rigid != nullptr && rigid->body != nullptr && rigid->body->linearVelocity.z < -kGrappleFallingSpeed;
}

void RunState(Instance& item, GrappleItemState& state, Instance* holder) {
  GrappleRope* rope = state.rope;
  Instance* ropeTarget = rope != nullptr ? GetInstance(rope->hooked) : nullptr;
  // Taken once on entry, so the cases below act on the request as it stood before this step
  // changed any flags.
  const bool releaseRequested = (state.flags & GrappleGear::kReleaseRequested) != 0;
  int32_t bone = -1;
  switch (state.second) {
    case GrappleGear::kStateIdle:
      if (InstanceDrawable* drawable = InstanceDrawable::Of(&item)) drawable->ShowAndMarkEffect();
      break;
    case GrappleGear::kStateFired:  // aiming: the player's target point follows the aim
      if (IsPlayerCharacter(holder)) {
        if (Instance* aim = ResolveAim(state, &bone))
          GetGrappleHolderParts().SetGrappleTargetPoint(*holder, BonePosition(*aim, bone));
      }
      break;
    case GrappleGear::kStateFlying:  // the fire window
      // A running queue on the holder's layer delays the fire unless it is forced; with no holder
      // there is nothing to wait for. When the spawn fails the request and the state stay as they
      // are, so the next frame tries again.
      if ((state.flags & GrappleGear::kFireRequested) != 0 &&
          (holder == nullptr || !GetFamilyAnimPlayer().QueueRunning(*holder, kFireBlockingLayer) ||
           (state.flags & GrappleGear::kForcedFire) != 0))
        LaunchRescueLine(item);
      break;
    case GrappleGear::kStateSwinging:
      if (TargetFallingFast(ropeTarget)) SendStatus(holder, kGrappleStatusTargetLost);
      [[fallthrough]];
    case GrappleGear::kStatePulling:
      if (releaseRequested) GrappleGear::Retract(item);
      break;
    case GrappleGear::kBusyReleased:
      // Called for its side effect of dropping a dead reference; the bone it finds is not used.
      ResolveAim(state, &bone);
      if ((state.flags & GrappleGear::kRetractRequested) != 0) state.second = GrappleGear::kStateRetracting;
      break;
    case GrappleGear::kStateRetracting:
      if (releaseRequested) GrappleGear::Retract(item);
      state.flags &= ~kRetractClears;
      ResolveAim(state, &bone);
      // Written after Retract, so the item ends up idle whatever state that call left behind.
      state.second = GrappleGear::kStateIdle;
      break;
    case GrappleGear::kStateLineOut:
    case GrappleGear::kStateHooked:
      // A requested release goes first and sends no message from here; the holder hears of a lost
      // target only when the target itself is leaving.
      if (releaseRequested) {
        GrappleGear::Retract(item);
      } else if (ropeTarget != nullptr && GrappleTargetLeaving(*ropeTarget)) {
        SendStatus(holder, kGrappleStatusTargetLost);
        GrappleGear::Retract(item);
      }
      break;
    default:
      break;
  }
}

// A player holder's water and pull: under water while the item is below her volume's level;
// the pull mode lasts only while her record's pull bit does.
void FollowHolder(const Instance& item, GrappleItemState& state, Instance* holder) {
  if (!IsPlayerCharacter(holder)) return;
  GrappleHolderFacts facts;
  // When the player's facts can't be read, both the water and the pull flag drop. With a water
  // level of 100, an item at height 99 is under water and one at 100 is not.
  const bool known = GetGrappleHolderParts().Facts(*holder, facts);
  state.flags &= ~GrappleGear::kUnderWater;
  if (known && facts.inWaterVolume && item.position.z < facts.waterLevel) state.flags |= GrappleGear::kUnderWater;
  if (!known || !facts.pullMode) state.flags &= ~GrappleGear::kPullMode;
}

void ReportToHolder(const GrappleItemState& state, Instance* holder) {
  // This compares state numbers as a range, so the order of the state constants matters. At most
  // one message goes out per frame, and not being set up outranks being under water.
  if (state.second < kFirstReportingState || state.second > kLastReportingState) return;
  if ((state.flags & GrappleItemState::kSetUp) == 0) {
    SendStatus(holder, kGrappleStatusNotReady);
  } else if ((state.flags & GrappleGear::kUnderWater) != 0) {
    SendStatus(holder, kGrappleStatusUnderWater);
  }
}

}  // namespace

ServiceSlot<GrappleHolderParts>& GrappleHolderPartsSlot() {
  static LeastGrappleHolderParts least;
  static ServiceSlot<GrappleHolderParts> slot(least);
  return slot;
}

RescueLineAim ChooseRescueLineAim(Instance& item) {
  RescueLineAim aim;
  GrappleItemState* state = FindGrappleItemState(&item);
  const GearItemState* gear = FindGearItemState(&item);
  Instance* holder = gear != nullptr ? gear->holder : nullptr;
  GrappleHolderFacts facts;
  const bool player = HolderFacts(holder, &facts);
  // The rescue target wins over a hooked aim and leaves the weak reference alone. The result
  // carries only a point, with no instance or bone.
  if (player && facts.rescueTarget) {
    aim.point = facts.rescueTargetPoint;
    return aim;
  }
  int32_t bone = -1;
  if (Instance* target = state != nullptr ? ResolveAim(*state, &bone) : nullptr) {
    // Only the point is pulled in to the catch distance; the instance and bone are still passed on
    // for a target beyond it.
    aim.point = WithinReach(item.position, BonePosition(*target, bone), GetCatchDistance(item, *target));
    aim.target = target;
    aim.targetBone = static_cast<int16_t>(bone);
    return aim;
  }
  if (state != nullptr) WeakRef::Release(state->hookedTarget);
  // Without a holder the item's own heading stands in.
  Vector3 ahead = DirectionFromHeading(holder != nullptr ? holder->rotation.z : item.rotation.z);
  // The direction may be the holder's, but the 500 units are measured from the item's position.
  ahead.MulAssign(kRescueLineReach);
  ahead += item.position;
  aim.point = ahead;
  // The rescue point was filled in only if the player's facts were read, which is why `player` is
  // tested first.
  if (player && VariableRef(item.handle, kRescueAllowedVariable).GetBool()) aim.point = facts.rescuePoint;
  return aim;
}

void LaunchRescueLine(Instance& item) {
  GrappleItemState* state = FindGrappleItemState(&item);
  GearItemState* gear = FindGearItemState(&item);
  GrappleLaunchWords words;
  // Both states and readable launch words are needed before anything is spawned or changed.
  if (state == nullptr || gear == nullptr || !FindGrappleLaunchWords(item, &words)) return;
  const RescueLineAim aim = ChooseRescueLineAim(item);
  ProjectileSpawnRequest request;
  request.launcher = gear->holder;
  request.aimOwner = &item;
  // This points into the local `aim`, which has to stay alive until SpawnProjectile returns.
  request.aimPoint = &aim.point;
  // Widening before the negation keeps even -32768 in range; a marker of 12 becomes bone -12.
  request.bone = -static_cast<int32_t>(words.launchMarker);  // a negative bone names a marker
  request.objectId = words.ropeKind;
  request.launchSpeed = words.launchSpeed;
  request.furtherHitValue = kRescueLineFurtherHit;
  request.gravity = kRescueLineGravity;
  request.target = aim.target;
  request.targetBone = aim.targetBone;
  request.fromOwnBone = true;
  Instance* line = SpawnProjectile(request);
  if (line == nullptr) return;
  gear->thrown = line->handle;
  if (GrappleRope* rope = state->rope) {
    rope->shot = line->handle;
    rope->launched = 1;
    // For a holder who is not a player the rope keeps the values it already has.
    if (IsPlayerCharacter(gear->holder)) {
      for (size_t i = 0; i < GrappleLaunchLayout::kRopeValueCount; ++i) rope->ropeValues[i] = words.ropeValues[i];
    }
  }
  // Reached with or without a rope, so the state follows the spawned projectile and not the rope.
  state->flags = (state->flags & ~GrappleGear::kFireRequested) | GrappleGear::kPullMode;
  state->second = GrappleGear::kStateLineOut;
}

void GrappleProcess(Instance* item, void* /*gameState*/) {
  GrappleItemState* state = FindGrappleItemState(item);
  if (state == nullptr) return;
  Instance* holder = FindGearItemState(item)->holder;
  RunState(*item, *state, holder);
  // Follows the state step, so pull mode set by a launch in this frame is dropped at once if the
  // player's record does not pull.
  FollowHolder(*item, *state, holder);
  ReportToHolder(*state, holder);
  // The rope is read after the state step, so one launched in this frame is also updated in it.
  // The pulling message goes to the rope's owner, looked up apart from the gear's holder.
  if (GrappleRope* rope = state->rope; rope != nullptr && rope->Update(GetFrameTimeScale().Get())) {
    Instance* user = rope->GetOwnerInstance();
    GrappleHolderFacts facts;
    if (HolderFacts(user, &facts) && facts.pullMode) SendStatus(user, kGrappleStatusPulling);
  }
  // The gear family's process runs the item's common update after this routine.
}

}  // namespace zyn
