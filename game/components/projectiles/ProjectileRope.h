#pragma once
// The rope behind rope arrows (a response of 9) and grapple arrows (7): a drawn line from the
// moment the arrow is fired, and a rope simulation made when it sticks that hangs between the
// weapon holder and the arrow. A player owns one active rope arrow; a new one releases the
// rope of the old. The holder's instance variable "rope_arrow_active" says a rope is out.
//
//   zyn::CreateProjectileRopeLine(arrow, true);     // fired: the line, and the claim
//   zyn::CreateProjectileRope(arrow, false);        // stuck: the simulation
//   zyn::UpdateProjectileRopeLine(arrow, frameTime);  // last in the projectile's update
//   zyn::AddProjectileRopePin(arrow, pin, true);    // the player takes hold of the rope
//   zyn::ReleaseProjectileRope(arrow);              // every release, kill and removal

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"

namespace zyn {

/// The holder's instance variable that is true while one of its ropes is out.
inline constexpr const char* kRopeArrowActiveVariable = "rope_arrow_active";
/// Most points a flying rope line is drawn with (one every 12.5 units of its length).
inline constexpr uint32_t kMaxRopeLinePoints = 1024;

/// Makes the rope line once (hidden until the next update draws it); with `claim` this
/// projectile becomes its shooter's active rope arrow.
void CreateProjectileRopeLine(ProjectileComponent& projectile, bool claim);
/// Makes the rope simulation once, from the weapon holder's rope segment to the arrow; with
/// `claim` as above. Returns whether the projectile has a simulation afterwards.
bool CreateProjectileRope(ProjectileComponent& projectile, bool claim);
/// Frees the simulation and the line and clears the shooter's "rope_arrow_active" (also when
/// there was no rope), unless the shooter is a player whose active rope arrow is another.
void ReleaseProjectileRope(ProjectileComponent& projectile);
/// One frame of the rope (frameTime in 30 Hz frames): the wiggling line while the arrow flies
/// or is released, the driven simulation otherwise; a gone weapon or holder releases it.
void UpdateProjectileRopeLine(ProjectileComponent& projectile, float frameTime);

/// The player's rope handling holds the stuck arrow's rope at one of the holder's pins (or lets
/// it go): the particle nearest the pin's point follows that pin from the next update. Nothing
/// without a simulation, a holder or a point for the pin; a pin number is held once.
void AddProjectileRopePin(ProjectileComponent& projectile, int32_t pinNumber, bool add);
/// The player's rope handling says whether the stuck arrow holds the rope's far end: with a
/// simulation, RopeEndFollows follows `follows`; nothing without one.
void SetProjectileRopeFollow(ProjectileComponent& projectile, bool follows);

/// The points of a flying rope line from `start` to `end` under the wiggle phase: the count
/// (at least 2, at most kMaxRopeLinePoints and `capacity`) written to `points`; 0 when an end
/// is not finite. The wiggle shrinks to nothing at `maxDistance`.
uint32_t BuildRopeLinePoints(const Vector3& start, const Vector3& end, float maxDistance, float phase,
                             Vector3* points, uint32_t capacity);
/// The wiggle phase every rope line shares: pi and 2 pi by turns, 0 before the first line.
float RopeLinePhase();

}  // namespace zyn
