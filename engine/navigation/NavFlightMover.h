#pragma once
// What the game asks of a flight mover: the agent that flies one character through the flight
// volumes in three dimensions while its ground mover is frozen. Flight movers are made by the
// navigation queries' factory (NavigationQueries::CreateFlightMover); without flight volumes
// or a navigation space there is none, and callers treat a null flyer as "not flying".
//
//   std::unique_ptr<zyn::NavFlightMover> flyer =
//       zyn::GetNavigationQueries().CreateFlightMover(settings, at, forward, up);
//   if (flyer) flyer->Goto(goal);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// The flight mover's settings: speeds and turning in world units and degrees. A value of 0
/// or below (and a zero filter) keeps the mover's own default.
struct NavFlyerSettings {
  /// Bits of `flags`.
  static constexpr uint32_t kHover = 0x1;         ///< circle round a free spot when idle
  static constexpr uint32_t kNoLevelRoll = 0x2;   ///< keep the roll it has rather than levelling it
  float maximumSpeed = 0.0f;       ///< units per second
  float accelerationTime = 0.0f;   ///< seconds from rest to the maximum speed
  float minimumTurnRadius = 0.0f;
  float turnAcceleration = 0.0f;   ///< degrees per second squared
  float rollRate = 0.0f;           ///< degrees per second
  float arrivalRadius = 0.0f;
  float bodyRadius = 0.0f;
  uint32_t volumeFilter = 0;       ///< the volumes it may enter (0: every volume)
  uint32_t flags = 0;
  float hoverSpeedFraction = 0.0f;
  float hoverRadius = 0.0f;
};

class NavFlightMover {
 public:
  virtual ~NavFlightMover() = default;
  /// Flies to the goal and stops there.
  virtual void Goto(const Vector3& goal) = 0;
  /// A paused flyer holds where it is; resumed, it goes on with its last goal.
  virtual void SetPaused(bool paused) = 0;
  virtual bool IsPaused() const = 0;
  virtual Vector3 GetPosition() const = 0;
  virtual Quaternion GetOrientation() const = 0;
  /// Units per second, world axes; zero while paused.
  virtual Vector3 GetVelocity() const = 0;
  /// Arrived at its last goal, or idle without one.
  virtual bool HasReachedGoal() const = 0;
};

}  // namespace zyn
