/*
 * Flies a thrown hook back to its owner's grapple point by setting its velocity. The start gives
 * one push and clears the target; each later step measures direction and distance afresh, so the
 * hook follows an owner who moves. Both end through FinishGrappleReturn once within their own
 * reach, and false then tells the caller that the hook was removed.
 */
#include "game/physics/families/ropes/GrappleReturn.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"

namespace zyn {

namespace {

// The start's speed: a share of a short distance, a tenth of a long one.
constexpr float kStartNearDistance = 60.0f;
constexpr float kStartNearShare = 0.9f;
constexpr float kStartFarDivisor = 10.0f;

// The flight's wanted speed by distance, then a fifth of the distance.
struct ReturnSpeedBand {
  float below;
  float speed;
};
// Bounds must rise, since the first one above the distance wins: 200 gets 120, exactly 320 gets
// 240, and 1280 is past the last band and gets 1280 / 5 = 256.
constexpr ReturnSpeedBand kReturnSpeeds[] = {{180.0f, 80.0f}, {320.0f, 120.0f}, {1280.0f, 240.0f}};
constexpr float kFarSpeedDivisor = 5.0f;
// How much of the missing velocity a frame makes up: more when it brakes.
constexpr float kBrakeShare = 0.99f;
constexpr float kSpeedUpShare = 0.9f;

struct ToGrapple {
  Vector3 direction;
  float distance;
};

// Direction and distance from the hook to its owner's grapple point; false without owner or
// grapple point.
bool FindGrapple(Instance& hook, ToGrapple* out) {
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  Instance* owner = parts.Owner(hook);
  OwnerGrapple grapple;
  if (owner == nullptr || !parts.FindOwnerGrapple(*owner, &grapple)) return false;
  Vector3 d = {grapple.point.x - hook.position.x, grapple.point.y - hook.position.y,
               grapple.point.z - hook.position.z, 0.0f};
  // Taken before the normalising, which loses the length.
  out->distance = d.Length();
  d.NormalizeOrZero();
  out->direction = d;
  return true;
}

float WantedReturnSpeed(float distance) {
  for (const ReturnSpeedBand& band : kReturnSpeeds) {
    if (distance < band.below) return band.speed;
  }
  return distance / kFarSpeedDivisor;
}

}  // namespace

void FinishGrappleReturn(Instance& hook) {
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  // Looked up before the removal, because the owner is found through the hook.
  Instance* owner = parts.Owner(hook);
  parts.Remove(hook);
  if (owner == nullptr) return;
  Instance* told = owner->parent != nullptr ? owner->parent : owner;
  if (EventManager* events = GetEventManager()) events->SendWithoutPayload(kGrappleReloadEvent, told, 0);
}

bool StartGrappleReturn(Instance& hook) {
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  FamilyState* state = FindFamilyState(&hook);
  if (state == nullptr || parts.Owner(hook) == nullptr) return true;
  state->returnWords[0] = state->returnWords[1] = 0;
  ToGrapple to;
  // Without a grapple point the velocity stays as it is, but the return mode is still entered.
  if (FindGrapple(hook, &to)) {
    if (to.distance < kReturnStartReach) {
      FinishGrappleReturn(hook);
      return false;
    }
    // A distance of 50 gives 45, one of 300 gives 30.
    const float speed = to.distance < kStartNearDistance ? to.distance * kStartNearShare : to.distance / kStartFarDivisor;
    parts.SetVelocity(hook, MulVectorScalar(to.direction, speed));
  }
  state->returnMode = -1;
  state->targetHandle = {0, 0};
  return true;
}

bool StepGrappleReturn(Instance& hook) {
  ToGrapple to;
  // With no owner or grapple point the hook keeps its last velocity and the return goes on.
  if (!FindGrapple(hook, &to)) return true;
  if (to.distance < kReturnFlightReach) {
    FinishGrappleReturn(hook);
    return false;
  }
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  const Vector3 velocity = parts.Velocity(hook);
  const Vector3 wanted = MulVectorScalar(to.direction, WantedReturnSpeed(to.distance));
  Vector3 change = {wanted.x - velocity.x, wanted.y - velocity.y, wanted.z - velocity.z, 0.0f};
  // A negative dot product means the hook closes in faster than wanted. At distance 200 (wanted
  // 120), a closing speed of 200 changes by -80 * 0.99 to 120.8, while 20 changes by 100 * 0.9 to
  // 110.
  change = MulVectorScalar(change, Dot3(change, to.direction) < 0.0f ? kBrakeShare : kSpeedUpShare);
  Vector3 next = velocity;
  next += change;
  parts.SetVelocity(hook, next);
  return true;
}

}  // namespace zyn
