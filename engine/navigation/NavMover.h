#pragma once
// What the game asks of a navigation mover (the agent that turns a route into motion for one
// walking character) and of the path follower a character owns while it follows a route. The
// movers are made by the navigation queries' factory (NavigationQueries::CreateMover); where
// no navigation is loaded there is none, and callers treat a null mover as "no mover".
//
//   std::unique_ptr<zyn::NavMover> mover = zyn::GetNavigationQueries().CreateMover(settings, at, area);
//   if (mover) mover->SetSpeedScale(0.5f);

#include <cstdint>

#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// The mover's settings record: the whole record goes to the mover whenever a value changes.
struct NavMoverSettings {
  static constexpr uint32_t kStyleValues = 4;
  static constexpr uint32_t kExtraMasks = 2;
  float speeds[2] = {0.0f, 0.0f};  ///< walk and run
  float turnRate = 0.0f;           ///< degrees per second
  float style[kStyleValues] = {};  ///< acceleration, deceleration, stopping distance, turn acceleration
  float radius = 0.0f;
  float pathSharingPenalty = 0.0f;
  uint32_t options = 0;  ///< bits 1 to 10 of the tuning's flag word
  uint32_t blockMask = 0;
  uint32_t linkMask = 0;
  uint32_t allowedFlags = 0;
  uint32_t extraMasks[kExtraMasks] = {0, 0};
  int32_t planLayer = 0;
  bool hasGoal = false;  ///< the settings carry a move goal
  bool clientMotion = false;  ///< root motion: the animation moves the body, the mover only asks
  bool keepUpright = false;   ///< the body takes no pitch or roll from the surface
};

/// The flight settings record of a flying agent: 24 words, of which the flight tuning fills
/// the first and the tenth to the twenty-third.
struct NavFlightSettings {
  static constexpr uint32_t kValues = 24;
  uint32_t values[kValues] = {};
};

/// A goto as the game orders it: how near the goal the mover may stop (not positive: the
/// mover's own default) and where it would rather stop short of it, whether it comes to rest
/// there, whether it runs, and a point to face at the goal.
struct NavGotoRequest {
  Vector3 goal = {};
  float stopDistance = 0.0f;
  float desiredStopDistance = 0.0f;
  bool stopAtGoal = true;
  bool run = false;
  bool hasFacing = false;
  Vector3 facing = {};
};

/// A navigation link as the mover reports it: the link, its ends and how far along it the
/// mover is (0 to 1; 0 for a link still ahead).
struct NavLinkReport {
  bfx::ResourceHandle link;
  Vector3 start = {};
  Vector3 end = {};
  float parameter = 0.0f;
};

class NavMover {
 public:
  virtual ~NavMover() = default;
  /// Applies the whole settings record.
  virtual void SetSettings(const NavMoverSettings& settings) = 0;
  virtual void SetSpeedScale(float scale) = 0;
  /// Movers of one non-zero group keep together while they walk; 0 keeps with none.
  virtual void SetFlockGroup(int32_t group) = 0;
  /// Plans a path to the request's goal and walks it.
  virtual void Goto(const NavGotoRequest& request) = 0;
  /// Counts the gotos the mover was given (0 before the first).
  virtual int32_t GetRequestId() const = 0;
  /// A paused mover stands where it is; resumed, it goes on with its last request.
  virtual void SetPaused(bool paused) = 0;
  virtual bool IsPaused() const = 0;
  /// The speed the mover walks at (units per second; not positive: its settings' speed).
  virtual void SetDesiredSpeed(float speed) = 0;
  virtual float GetDesiredSpeed() const = 0;
  /// Asks the mover to stop (`option` 0: the plain stop).
  virtual void RequestStop(uint8_t option) = 0;
  /// Velocity in world axes, units per second.
  virtual Vector3 GetVelocity() const = 0;
  virtual Vector3 GetPosition() const = 0;
  /// The mover's orientation (its forward is the local -Y).
  virtual Quaternion GetOrientation() const = 0;
  /// Under root motion: the motion the mover asks of the body (velocity per second and turn
  /// rate in degrees per second), and the motion the body actually made.
  virtual void GetDesiredMotion(Vector3* velocity, float* turnRateDegrees) const = 0;
  virtual void SetActualMotion(const Vector3& velocity, float turnRateDegrees) = 0;
  /// The direction the mover wants to face.
  virtual void SetDesiredDirection(const Vector3& direction) = 0;
  /// The area under the mover into `out` (a counted reference); none leaves `out` empty.
  virtual void GetCurrentArea(bfx::AreaHandle* out) const = 0;
  /// Places the mover at `position` with the frame (forward, up), velocity and area.
  virtual void Teleport(const Vector3& position, const Vector3& forward, const Vector3& up, const Vector3& velocity,
                        const bfx::AreaHandle& area) = 0;
  /// Moves along `direction` at `speed` (units per second).
  virtual void Move(const Vector3& direction, float speed, uint32_t flags) = 0;
  virtual void SetFacing(const Vector3& forward) = 0;
  /// On: the mover faces along its movement (facing mode 1); off: it turns freely (mode 0).
  virtual void SetOrientedMovement(bool on) = 0;
  /// The mover faces `point` (facing mode 2).
  virtual void FacePoint(const Vector3& point) = 0;
  /// The point of facing mode 2 (the last one given).
  virtual Vector3 GetFacingPoint() const = 0;
  virtual void SetOrientation(const Vector3& forward, const Vector3& up) = 0;
  virtual void SetPosition(const Vector3& position) = 0;
  virtual void SetLateralOffset(const Vector3& offset) = 0;
  /// Holds the mover where it is (or lets it go on).
  virtual void SetHold(bool hold) = 0;
  /// Lets a held jump over a navigation link go on.
  virtual void ResumeJump() = 0;
  /// The point projected onto the mover's navigation.
  virtual Vector3 Project(const Vector3& point) const = 0;
  /// The nearest navigable point towards `point`.
  virtual Vector3 NearestNavigablePoint(const Vector3& point) const = 0;
  virtual bool HasReachedGoal() const = 0;
  /// The goal of the mover's current goto in world axes; false when its last request is none
  /// or no goto (a stop or a move along a direction).
  virtual bool GetGoal(Vector3* out) const = 0;
  virtual bool IsBlocked() const = 0;
  virtual bool IsTraversing() const = 0;
  /// The turn in place the mover asks for, in degrees; false when it asks for none.
  virtual bool GetTurnRequest(float* degrees) const = 0;
  /// A navigation link lies ahead that the mover is about to take.
  virtual bool HasPendingLink() const = 0;
  /// The link ahead, and the link being traversed, into `out`; false without one.
  virtual bool GetPendingLink(NavLinkReport* out) const = 0;
  virtual bool GetTraversedLink(NavLinkReport* out) const = 0;
  /// Under way: walking or moving in a direction, not paused.
  virtual bool IsActive() const = 0;
  virtual bool IsTurning() const = 0;
  virtual bool IsWaiting() const = 0;
  /// The next corners of the mover's path, at most `capacity` of them into `out`; their number.
  virtual uint32_t GetCorners(Vector3* out, uint32_t capacity) const = 0;
  /// How the mover faces: 0 free, 1 along its movement, 2 a point, 3 a direction.
  virtual int32_t GetFacingMode() const = 0;
  /// Current speed and the reference speed of its settings, units per second.
  virtual float GetSpeed() const = 0;
  virtual float GetReferenceSpeed() const = 0;
};

class NavPathFollower {
 public:
  virtual ~NavPathFollower() = default;
  virtual bool HasArrived() const = 0;
  virtual Vector3 Project(const Vector3& point) const = 0;
  virtual void Teleport(const Vector3& position) = 0;
};

}  // namespace zyn
