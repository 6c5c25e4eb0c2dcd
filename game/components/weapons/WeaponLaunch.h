#pragma once
// A weapon's launch toward a target and its preview: where the shot starts (the muzzle), where
// it is aimed (the target's segment point, else a player holder's stored aim point), the
// velocity the value curve gives over that distance, the projectile's fall, and what the
// stepped trajectory meets. The preview draws the same steps as dashes in the ammunition's two
// colours, scrolling with game time.
//
//   zyn::WeaponLaunch launch;
//   if (bow->FillLaunch(launch, {post->handle, kNoLaunchSegment}) && launch.hit.kind == zyn::kTrajectoryBody) ...
//   bow->DrawAimTrajectory({post->handle, kNoLaunchSegment});   // once a frame while aiming
//
// A run-time record only (never stored, loaded or sent).

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "game/physics/families/projectiles/TrajectorySolver.h"

namespace zyn {

/// A launch target's segment of none: the target's own position.
inline constexpr int32_t kNoLaunchSegment = INT32_MIN;

/// What a launch is aimed at: an instance and its segment (a bone index, or a marker as minus
/// its id); an empty handle aims at a player holder's stored aim point.
struct LaunchTarget {
  InstanceHandle instance = {};
  int32_t segment = kNoLaunchSegment;
};

/// Fall of a projectile a frame for the ammunition's gravity of 1 (the projectiles' own).
inline constexpr float kLaunchFall = -0.9492f;
/// Speed limits of the launch's trajectory: with a fall, and for a straight path.
inline constexpr float kLaunchSpeedLimit = 100.0f;
inline constexpr float kStraightLaunchSpeedLimit = 5000.0f;
/// Frames the launch's trajectory is followed (three seconds at 30 Hz).
inline constexpr uint32_t kLaunchSteps = 90;
/// The preview's fade when the ammunition gives none.
inline constexpr float kDefaultPreviewFade = 0.1f;

struct WeaponLaunch {
  TrajectoryPath path = {};  ///< start (the muzzle), velocity, fall, speed limit
  bool solved = false;        ///< the trajectory met something: `hit` says what
  TrajectoryHit hit = {};
  /// For a hit on a body: source the holder, target the struck instance, the struck part's
  /// group and sub-group (part indices), its surface (collision group), the hit point, and the
  /// body's position (second position) and rotation.
  DamageInfo damage = {};
};

}  // namespace zyn
