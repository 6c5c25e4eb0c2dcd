/*
 * Answers the probe, animation height, camera category and property ray conditions. The first two
 * cache their raw truth per check and apply negation outside the cache, while the camera and ray
 * handlers work their answer out on every call. The ray is assembled from state properties:
 * RayDirection turns a vertical unit vector by pitch and yaw, may align it with the target
 * direction, and the handler then scales it by the length property.
 */
#include "game/player/conditions/ProbeConditions.h"

#include <cstring>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/conditions/StatusConditionSupport.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/player/services/reads/PlayerConditionHooks.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"

namespace zyn {

namespace probe_conditions {

constexpr uint32_t kHeightLimitOffset = 896;  // the float limit of entry 341
constexpr int16_t kCategoryEntry = 673;
constexpr int16_t kEntryYaw = 80, kEntryPitch = 81, kEntryLength = 82, kEntryAligned = 83, kEntryLift = 84;
constexpr uint32_t kRayMask = 2365639;

// The camera category's record: its key where other conditions keep their flag byte (the
// word at offset 12), its negate flag in bit 0 of the word behind it.
uint32_t CategoryKey(const StateControlCondition& cond) {
  // Copies the bytes that begin at the flags field as one 32-bit word; memcpy does this without
  // breaking the aliasing rules.
  uint32_t key = 0;
  std::memcpy(&key, &cond.flags, sizeof key);
  return key;
}

// Starts from straight up and pitches about her right axis before yawing about her up axis;
// swapping the two rotations would give another direction. A pitch of 180 degrees about a
// horizontal right axis yields (0, 0, -1).
Vector3 RayDirection(StateControl* ctx, const Instance& owner, const Player& player) {
  Vector3 d{0.0f, 0.0f, 1.0f, 0.0f};
  const float pitch = activity::ReadFloat(ctx, kEntryPitch, 0.0f) * kRadiansPerDegree;
  // At zero pitch the yaw is never read and the ray stays vertical. The pair of comparisons also
  // rejects a NaN pitch, which a test against zero with != would let in.
  if (pitch > 0.0f || pitch < 0.0f) {
    const float yaw = activity::ReadFloat(ctx, kEntryYaw, 0.0f) * kRadiansPerDegree;
    Quaternion q;
    q.SetAxisAngle(activity::RightOf(owner), pitch);
    d = QuaternionRotate(q, d);
    q.SetAxisAngle(activity::UpOf(owner), yaw);
    d = QuaternionRotate(q, d);
    d.NormalizeOrZero();
  }
  if (activity::ReadBool(ctx, kEntryAligned, false) && player.GetTarget() != nullptr) {
    const Vector3& v = player.traversalTargetDirection;
    // Projects the ray onto the target direction, so after normalising only the sense along v is
    // left. With d = (0, 0, 1) and v = (0.6, 0, -0.8), along is -0.8 and the result is (-0.6, 0,
    // 0.8), pointing against v.
    const float along = Dot3(d, v);
    d = {v.x * along, v.y * along, v.z * along, 0.0f};
    d.NormalizeOrZero();
  }
  return d;
}

}  // namespace probe_conditions

using namespace probe_conditions;

bool Condition_ProbeBelowAhead(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond) {
  return cond->Negate(status_conditions::CachedTruth(ctx, cache, [ctx] {
    return ctx->owner != nullptr && GetPlayerConditionHooks().ProbeBelowAhead(*ctx->owner);
  }));
}

bool Condition_AnimHeightUnderLimit(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond) {
  return cond->Negate(status_conditions::CachedTruth(ctx, cache, [ctx] {
    const Player* player = activity::PlayerOf(ctx);
    // This false is cached like any other answer and is still negated afterwards.
    if (player == nullptr) return false;
    const uint32_t layer = ctx->definition != nullptr ? ctx->definition->layer : 0;
    // The comparison is strict: a height delta equal to the limit fails.
    return activity::TuningFloat(*player, kHeightLimitOffset) >
           GetPlayerConditionHooks().AnimHeightDelta(*ctx->owner, layer);
  }));
}

bool Condition_CameraCategoryEnabled(StateControl*, StateControlConditionCache*, const StateControlCondition* cond) {
  // The flags field holds the category key here, so the negate bit is taken from flagWord.
  const bool negate = (cond->flagWord & StateControlCondition::kNegate) != 0;
  const bool enabled = cond->HandlerEntry() == kCategoryEntry && GetPlayerCameraReads().IsCategoryEnabled(CategoryKey(*cond));
  // Acts as an exclusive or, so a disabled category with negate set answers true. A record for
  // another entry counts as disabled.
  return enabled != negate;
}

bool Condition_PropertyRayHit(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const float length = activity::ReadFloat(ctx, kEntryLength, 0.0f);
  bool hit = false;
  // A length of zero or less casts nothing and counts as a miss, which selector 0 reports as true
  // before negation.
  if (player != nullptr && length > 0.0f) {
    Instance& owner = *ctx->owner;
    const Vector3 d = RayDirection(ctx, owner, *player);
    Vector3 start = owner.position;
    start.z += activity::ReadFloat(ctx, kEntryLift, 0.0f);
    // The lift moves the start only along z, and the end is measured from the lifted start. With
    // lift 50, length 200 and a vertical ray, the end is 250 above her position.
    const Vector3 end{start.x + length * d.x, start.y + length * d.y, start.z + length * d.z, 0.0f};
    Vector3 at{};
    hit = GetPlayerLocomotionWorld().CastRay(owner, start, end, kRayMask, &at);
  }
  switch (cond->Selector()) {
    case 0:
      return cond->Negate(!hit);
    case 1:
      return cond->Negate(hit);
    default:
      return false;
  }
}

}  // namespace zyn
