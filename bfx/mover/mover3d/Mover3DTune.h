#pragma once
// The tuning record of a 3D mover, copied into the mover at creation: its body and spacing
// for neighbour pushes, its volume filter, its speed, acceleration and turning, its roll
// levelling and departure, and its hovering when idle. Distances are in unit lengths U.
//
//   bfx::Mover3DTune tune;
//   bfx::ResetMover3DTune(&tune);   // the defaults, at the current unit length
//   tune.maximumSpeed = 6.0f * bfx::GetWorldScale();
//   bfx::Mover3D* flyer = bfx::CreateMover3D(position, orientation, tune);

#include <cstdint>

namespace bfx {

/// How a mover leaves on a new goal.
enum Mover3DDeparture : uint32_t {
  kDepartAlongFacing = 0,
  kDepartTurnFirst = 1,
  kDepartTowardTarget = 2,
};

struct Mover3DTune {
  float bodyRadius;
  float outerMargin;
  float innerMargin;
  float basePush;
  float outerPushGain;
  float innerPushGain;
  float bulk;
  uint32_t nodeFlags;
  uint32_t nodeMask;
  float arrivalRadius;
  /// Passed to every volume query and path plan.
  uint32_t volumeFilter;
  /// Set: the mover reports zero velocity.
  uint32_t reportNoVelocity;
  float maximumSpeed;
  /// Seconds from rest to the maximum speed.
  float accelerationTime;
  float minimumTurnRadius;
  /// Degrees per second squared.
  float turnAcceleration;
  bool levelRoll;
  uint32_t departure;
  /// Degrees per second.
  float rollRate;
  /// Set: circle round a free spot when idle.
  bool hover;
  float hoverSpeedFraction;
  float hoverRadius;
  /// Negative: hovering flyers keep no layers apart.
  float hoverLayerHeight;
};

/// Writes the defaults at the current unit length.
void ResetMover3DTune(Mover3DTune* tune);
/// Clamps what creation clamps: the turn radius to at least U/10, the acceleration time to at
/// least 1/3 s.
void ValidateMover3DTune(Mover3DTune* tune);

}  // namespace bfx
