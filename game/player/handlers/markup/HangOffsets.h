#pragma once
// Where the player hangs from a ledge relative to the points the ledge code works with: the
// two hang offsets from a reference point, the pushes along a direction and away from a
// markup, and the angle at which her body sees her grab point (conditions 250-252).
//
//   const zyn::Vector3 hang = zyn::Hang::OffsetPointA(*hero, grabPoint);
//   const float a = zyn::Ledge::AngleToGrabPoint(ctx);   // radians in [0, 2 pi)

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class StateControl;
struct Markup;
struct StateControlCondition;
struct StateControlConditionCache;

namespace Hang {

/// Tuning of the player record (16-bit units): the first and second hang offset pairs (y, z),
/// the push-along distances (along, down), the push-from-markup distances (back, down).
inline constexpr uint32_t kFirstOffsetY = 2396, kFirstOffsetZ = 2398;
inline constexpr uint32_t kSecondOffsetY = 2372, kSecondOffsetZ = 2374;
inline constexpr uint32_t kPushAlong = 2392, kPushAlongDown = 2394;
inline constexpr uint32_t kPushBack = 2368, kPushBackDown = 2370;

/// The reference point raised by the first (A) or second (B) hang offset pair (the hang-point
/// computation her record would run first is not built: the offsets alone apply).
Vector3 OffsetPointA(const Instance& instance, const Vector3& reference);
Vector3 OffsetPointB(const Instance& instance, const Vector3& reference);
/// The point pushed along the direction's horizontal part by the push-along distance and
/// lowered by its down distance.
Vector3 PushAlong(const Instance& instance, const Vector3& point, const Vector3& direction);
/// The point pushed back against the markup's normal of segment 0 and lowered by the
/// push-from-markup distances.
Vector3 PushFromMarkup(const Instance& instance, const Markup& markup, const Vector3& point);

}  // namespace Hang

namespace Ledge {

/// The angle between her heading's direction and the line from her grab point to her body
/// (2 pi less it when her body lies below the grab point); 0 without a player.
float AngleToGrabPoint(const StateControl* ctx);

}  // namespace Ledge

/// Conditions 250, 251 and 252: that angle in degrees against the condition's operand (equal,
/// at least, at most); within a tick the cached whole degrees are compared.
bool Ledge_AngleToGrabPointEquals(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Ledge_AngleToGrabPointAtLeast(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Ledge_AngleToGrabPointAtMost(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
