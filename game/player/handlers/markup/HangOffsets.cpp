/*
 * Shifts points by 16-bit distances from the player's tuning and compares the angle between her
 * heading and the line from her grab point with a condition's operand. The point functions change
 * nothing on the player; they return a new point, so the caller decides what to do with it. The
 * three conditions share one path that turns the angle into whole degrees, keeps it in the
 * condition's cache and leaves only the kind of comparison to differ.
 */
#include "game/player/handlers/markup/HangOffsets.h"

#include <cstring>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace hang_offsets {

using namespace activity;

// An instance that is not a player yields 0 here, so the point functions built on it return their
// input point unshifted instead of failing.
float Units(const Instance& instance, uint32_t offset) {
  const Player* player = Player::Of(&instance);
  return player != nullptr ? static_cast<float>(TuningI16(*player, offset)) : 0.0f;
}

Vector3 Raised(const Instance& instance, const Vector3& p, uint32_t y, uint32_t z) {
  return {p.x, p.y + Units(instance, y), p.z + Units(instance, z), p.w};
}

// The angle in whole degrees, once per tick; the cache holds its float bits.
bool CompareAngle(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond,
                  int32_t kind) {
  if (!StateControl::CacheValid(ctx, cache)) {
    // The cast drops the fraction: 59.9 degrees counts as 59, so an "at least 60" condition holds
    // only from a full 60. Whole numbers also make the equal comparison usable.
    const float degrees = static_cast<float>(static_cast<int32_t>(Ledge::AngleToGrabPoint(ctx) * kDegreesPerRadian));
    uint32_t bits;
    // The bits are copied, not converted: turning 90.0f into the integer 90 would read back below
    // as a tiny float.
    std::memcpy(&bits, &degrees, sizeof bits);
    StateControl::FillCache(ctx, cache, bits);
  }
  float degrees;
  std::memcpy(&degrees, &cache->value, sizeof degrees);
  return StateControl::CompareFloat(ctx, cache, cond, degrees, kind);
}

}  // namespace hang_offsets

using namespace hang_offsets;

Vector3 Hang::OffsetPointA(const Instance& instance, const Vector3& reference) {
  return Raised(instance, reference, kFirstOffsetY, kFirstOffsetZ);
}

Vector3 Hang::OffsetPointB(const Instance& instance, const Vector3& reference) {
  return Raised(instance, reference, kSecondOffsetY, kSecondOffsetZ);
}

Vector3 Hang::PushAlong(const Instance& instance, const Vector3& point, const Vector3& d) {
  const float s = Units(instance, kPushAlong), t = Units(instance, kPushAlongDown);
  // The direction is not normalised here, so its length scales the push: with a distance of 20, a
  // direction of length 0.5 moves the point by 10. Its z has no effect.
  return {point.x + s * d.x, point.y + s * d.y, point.z - t, point.w + s * d.w};
}

Vector3 Hang::PushFromMarkup(const Instance& instance, const Markup& markup, const Vector3& point) {
  // The normal is taken from segment 0 whichever segment the point lies on.
  const Vector3 v = markup.GetNormal(0);
  const float b = Units(instance, kPushBack), c = Units(instance, kPushBackDown);
  return {point.x - b * v.x, point.y - b * v.y, point.z - c, point.w - b * v.w};
}

float Ledge::AngleToGrabPoint(const StateControl* ctx) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return 0.0f;
  const Vector3 d = Sub(ctx->owner->position, player->ledgeGrabPoint);
  const float a = AngleBetweenVectors(d, DirectionFromHeading(ctx->owner->rotation.z));
  // The angle between two vectors does not tell above from below, so a body below the grab point
  // takes the upper half of the circle: 100 degrees becomes 260.
  return d.z < 0.0f ? kTwoPi - a : a;
}

bool Ledge_AngleToGrabPointEquals(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return CompareAngle(ctx, cache, cond, StateControl::kCompareEqual);
}
bool Ledge_AngleToGrabPointAtLeast(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond) {
  return CompareAngle(ctx, cache, cond, StateControl::kCompareAtLeast);
}
bool Ledge_AngleToGrabPointAtMost(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return CompareAngle(ctx, cache, cond, StateControl::kCompareAtMost);
}

}  // namespace zyn
