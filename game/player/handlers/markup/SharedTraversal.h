#pragma once
// Small operations the traversal handlers share: the wall probe ahead of her target point,
// the grapple target slot entry 368 selects, the rung a ladder animation ends on and the
// forward rate of the animation a layer plays.
//
//   zyn::TraversalRayHit hit;
//   if (zyn::ProbeWallAhead(&hit, {back, near, height}, x, ctx)) ... player->wallProbeMark
//   zyn::GrappleTargetSlot& slot = zyn::GetGrappleTargetSlot(ctx);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class StateAnimLayer;
class StateControl;
struct GrappleTargetSlot;
struct Markup;
struct TraversalRayHit;

/// The wall probe: how far it reaches past her target point, the horizontal distance from its
/// start within which a wall is near, and its height above the point.
struct WallProbe {
  float backDistance;
  float nearLimit;
  float height;
};

/// Values of her wall-probe mark: a wall was found at least the near limit away, or nearer.
inline constexpr int8_t kWallProbeFar = 1, kWallProbeNear = -1;

/// A ray along her facing from x behind her target point (raised by the height) to the back
/// distance past it, ignoring her; a hit sets her wall-probe mark (far or near) and answers
/// true (alias StateControl::ProbeWallAhead).
bool ProbeWallAhead(TraversalRayHit* hit, const WallProbe& probe, float x, StateControl* ctx);
/// The grapple target slot entry 368 names (2 to 4: the second to fourth, each only while
/// valid); the first otherwise (alias PlayerActivityData::GetGrappleTargetSlot). Null without
/// a player.
GrappleTargetSlot* GetGrappleTargetSlot(const StateControl* ctx);
/// The point lies within 100 units of the plane through `origin` whose unit normal is
/// `direction`: |(origin - point) . direction| <= 100 (alias Line_IsNearAlong).
bool IsNearAlongLine(const Vector3& point, const Vector3& origin, const Vector3& direction);
/// The rung a ladder animation ends on: her height moved half a rung toward the vertical
/// root motion of the animation her state plays, then the rung at that height; 0 for a null
/// markup or one without the ladder flag (alias Ladder_RungIndexForAnimation).
int32_t RungIndexForAnimation(const StateControl* ctx, const Markup* ladder);
/// The forward rate of the animation the layer plays: minus its root translation's y over
/// its length, times 100 (the translation itself for an animation without length).
float GetCurrentAnimForwardRate(StateAnimLayer& layer);

}  // namespace zyn
