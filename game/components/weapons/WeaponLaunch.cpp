// A launch toward a target: its path from the muzzle, the trajectory it meets, the preview
// drawn over the same steps, and the per-frame aim step that draws it while aiming.
#include "game/components/weapons/WeaponLaunch.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstancePlacementParts.h"
#include "game/components/neighbours/DrawingNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/neighbours/WeaponFireNeighbour.h"
#include "game/components/weapons/ShotData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponShotParams.h"

namespace zyn {

namespace weapon_launch {

/// Frames a second, over which the preview's scroll speed runs.
constexpr float kFramesPerSecond = 30.0f;
/// Share of a preview segment each dash covers.
constexpr float kDashShare = 0.5f;

/// Where the launch is aimed: the target's segment point (its position without one), else a
/// player holder's stored aim point.
bool AimPoint(const LaunchTarget& target, Instance& holder, Vector3& out) {
  // An empty handle, or one for which no instance is found, falls through to the player's stored
  // aim point below.
  if (Instance* aimed = target.instance.IsSet() ? GetInstance(target.instance) : nullptr) {
    // The position is the fallback both for "no segment" and for a segment whose point cannot be
    // found.
    if (target.segment == kNoLaunchSegment || !GetInstanceSegmentPosition(*aimed, target.segment, out))
      out = aimed->position;
    return true;
  }
  // A holder that is not a player has no stored aim point, so without a target its launch is
  // refused.
  return (holder.flags & Instance::kPlayerFlag) != 0 && GetWeaponFireNeighbour().PlayerAimPoint(holder, out);
}

/// One channel of an ARGB colour between two, at t in [0, 1].
uint32_t Channel(uint32_t from, uint32_t to, uint32_t shift, float t) {
  const float a = static_cast<float>((from >> shift) & 0xFF);
  const float b = static_cast<float>((to >> shift) & 0xFF);
  // Both ends lie in 0 to 255 and t in 0 to 1, so the rounded value fits its eight bits and cannot
  // spill into the next channel. From 0 to 255 at t = 0.5 gives 127.5, rounded to 128.
  return static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
}

uint32_t BlendColour(uint32_t from, uint32_t to, float t) {
  return Channel(from, to, 24, t) | Channel(from, to, 16, t) | Channel(from, to, 8, t) | Channel(from, to, 0, t);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  Vector3 d = b;
  d.SubAssign(a);
  d.MulAssign(t);
  d += a;
  return d;
}

}  // namespace weapon_launch

using namespace weapon_launch;

bool WeaponComponent::AimLaunch(const LaunchTarget& target, bool forPreview, TrajectoryPath& path) const {
  // Cleared first so that nothing from an earlier launch remains. A caller that sets further
  // fields, such as the fade, must do so afterwards.
  path = {};
  path.start = GetMuzzleTransform();
  path.mask = kTrajectoryMask;
  Instance* holder = GetHolder();
  if (holder == nullptr) return false;
  // An NPC never gets a preview, and it launches only when it has its NPC component.
  if ((holder->flags & Instance::kNpcFlag) != 0 && (forPreview || !GetWeaponFireNeighbour().HasNpcComponent(*holder)))
    return false;
  // The path begins at the holder's own weapon, so the holder is left out of what it can meet.
  path.ignore = holder;
  Vector3 aim{};
  if (!AimPoint(target, *holder, aim)) return false;
  Vector3 direction = aim;
  direction.SubAssign(path.start);
  // The distance must be taken before the vector is normalized, since the speed is looked up from
  // it. An aim point exactly at the muzzle gives a zero direction and so a zero velocity.
  const float distance = direction.Length();
  direction.NormalizeOrZero();
  direction.MulAssign(static_cast<float>(GetRangeFactor(distance)));
  path.velocity = direction;
  const AmmunitionData* ammo = GetAmmoObjectData();
  // Only projectile ammunition falls: gravity 1 gives -0.9492 and gravity 2 gives -1.8984. Other
  // shot kinds, or no ammunition data, give a straight path, which takes the higher speed limit
  // below.
  path.gravity = ammo != nullptr && ammo->shotKind == kShotProjectile ? ammo->gravity * kLaunchFall : 0.0f;
  path.speedLimit = path.gravity == 0.0f ? kStraightLaunchSpeedLimit : kLaunchSpeedLimit;
  path.maxSteps = kLaunchSteps;
  return true;
}

// The result says whether the launch could be aimed, not whether it met anything; the caller reads
// `solved` and `hit` for that.
bool WeaponComponent::FillLaunch(WeaponLaunch& launch, const LaunchTarget& target) {
  launch = {};
  if (!AimLaunch(target, false, launch.path)) return false;
  launch.solved = GetTrajectorySolver().Solve(launch.path, &launch.hit);
  // The damage record is filled only for a body. For any other hit, or none, it keeps its cleared
  // values.
  if (launch.solved && launch.hit.kind == kTrajectoryBody) {
    DamageInfo& damage = launch.damage;
    damage.SetSourceInstance(GetHolder());
    damage.target = launch.hit.instance;
    damage.partIndices[0] = launch.hit.group;
    damage.partIndices[1] = launch.hit.subGroup;
    damage.collisionGroup = static_cast<int32_t>(launch.hit.surface);
    damage.hitPosition = launch.hit.point;
    damage.secondPosition = launch.hit.bodyPosition;
    damage.orientation = launch.hit.bodyRotation;
  }
  return true;
}

uint32_t WeaponComponent::DrawTrajectoryPreview(const TrajectoryPath& path, const AmmunitionData& ammo) {
  if (ammo.shotKind != kShotProjectile || ammo.previewSegments == 0) return 0;
  const uint32_t segments = std::min(ammo.previewSegments, kMaxAmmoPreviewSegments);
  const float advanced =
      previewScroll + GetShellNeighbour().FrameTime() / weapon_launch::kFramesPerSecond * ammo.previewScroll;
  // Only the fraction is kept: 0.9 advanced by 0.2 becomes 0.1, and floor also wraps a negative
  // scroll, so -0.1 becomes 0.9. A value that is not finite restarts at 0, or it would stay so in
  // every later frame.
  previewScroll = std::isfinite(advanced) ? advanced - std::floor(advanced) : 0.0f;

  // The preview ends where the path lands within its segments.
  TrajectoryPath bounded = path;
  bounded.maxSteps = segments;
  TrajectoryHit landing;
  const float end = GetTrajectorySolver().Solve(bounded, &landing) ? landing.steps : static_cast<float>(segments);

  DrawingNeighbour& draw = GetDrawingNeighbour();
  Vector3 position = path.start;
  Vector3 velocity = path.velocity;
  uint32_t i = 0;
  for (; i < segments && static_cast<float>(i) < end; ++i) {
    const Vector3 from = position;
    StepTrajectory(bounded, &position, &velocity);
    const bool last = static_cast<float>(i + 1) >= end || i + 1 == segments;
    // The last segment is drawn only up to the landing. With end = 3.4, segments 0 to 2 have reach
    // 1 and segment 3 has reach 0.4.
    const float reach = last ? std::min(end - static_cast<float>(i), 1.0f) : 1.0f;
    // A scroll of 0.4 puts the dash from 0.2 to 0.7 of the segment; with reach 0.4 it is cut to
    // 0.2 to 0.4.
    const float dashStart = std::min(previewScroll * kDashShare, reach);
    const float dashEnd = std::min(dashStart + kDashShare, reach);
    // The colour runs over the full segment count, so a path that lands early stops short of the
    // far colour. A single segment uses t = 0, which avoids dividing by zero.
    const float t = segments > 1 ? static_cast<float>(i) / static_cast<float>(segments - 1) : 0.0f;
    draw.DrawLine(Lerp(from, position, dashStart), Lerp(from, position, dashEnd),
                  BlendColour(ammo.previewNear, ammo.previewFar, t), last, 0.0f);
  }
  return i;
}

uint32_t WeaponComponent::DrawAimTrajectory(const LaunchTarget& target) {
  const AmmunitionData* ammo = GetAmmoObjectData();
  TrajectoryPath path;
  // AimLaunch is asked for a preview, which refuses NPC holders.
  if (ammo == nullptr || !AimLaunch(target, true, path)) return 0;
  path.fade = ammo->fade > 0.0f ? ammo->fade : kDefaultPreviewFade;
  return DrawTrajectoryPreview(path, *ammo);
}

uint32_t WeaponComponent::FrameStep(const WeaponShotParams* request) {
  if (ammoObject == 0) return 0;
  // Without a request the empty handle makes AimPoint use the player's stored aim point.
  return DrawAimTrajectory({request != nullptr ? request->target : InstanceHandle{}, kNoLaunchSegment});
}

}  // namespace zyn
