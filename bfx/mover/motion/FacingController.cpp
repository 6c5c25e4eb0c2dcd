/*
 * Turns a mover toward the direction its mode asks for and builds its orientation from the result.
 * The heading is an angle inside frame_, the axes of the current area, so the two must change
 * together: SetArea and OnSurfaceChanged carry the heading over as a world vector. Step chooses a
 * direction, reduces it to a signed error, brakes the turn rate against that error and rebuilds
 * the orientation. Up is either the world's or the surface's, and a change of surface can be
 * blended in over time. Init has to run before the rest, which reads the tune through a kept
 * pointer.
 */
#include "bfx/mover/motion/FacingController.h"

#include <cmath>

#include "bfx/mover/motion/AreaFrame.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/geometry/Motion.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/system/SystemContext.h"
#include "platform/processor/PortableMath.h"

namespace bfx {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = kPi / 180.0f;
constexpr float kInitialBlendDuration = 0.25f;
/// Shorter blends than this are not worth starting.
constexpr float kLeastBlend = 0.01f;
/// Upright movers lay a forward vector into the surface only while it is this far from level.
constexpr float kLevelSurfaceDot = 0.9990234375f;
/// The automatic mode faces its velocity when within 10 degrees of the heading.
constexpr float kAlignedDot = 0.9848f;
constexpr float kSidestepAngle = kPi / 4.0f;
// 150 degrees.
constexpr float kBackpedalAngle = 2.6179938f;
/// Slowest speed (and square speed along the velocity) that still counts as moving.
constexpr float kLeastSpeed = 0.0009765625f;
constexpr float kLeastSpeedShareOfMax = 0.01f;
/// A target this near (in U) leaves the heading as it is.
constexpr float kNearTargetUnits = 0.05f;
// 45 degrees once settled and 15 before: the smaller angle makes Step's acceleration limit three
// times as high.
constexpr float kSettledAccelAngle = 0.7853982f;
constexpr float kTurningAccelAngle = 0.2617994f;
/// Client turning applies past these errors at frame times below 0.05 s and 0.1 s.
constexpr float kShortFrame = 0.05f;
constexpr float kLongFrame = 0.1f;
constexpr float kShortFrameError = 0.0872665f;
constexpr float kLongFrameError = 0.2617994f;
constexpr float kSettledError = 0.017453292f;
constexpr float kSettledShareOfRate = 0.01f;

Vec3 Row(const Matrix4& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

Vec3 WorldUp() {
  Vec3 up;
  GetUpVector(&up);
  return up;
}

/// Into (-pi, pi].
float WrapAngle(float a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a <= -kPi) a += 2.0f * kPi;
  return a;
}

// Zero counts as positive.
float SignOf(float x) { return x >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

void FacingController::Init(Space* space, const MoverTune* tune) {
  space_ = space;
  // Kept as a pointer, so the tune must outlive the controller; RebuildOrientation below already
  // reads it.
  tune_ = tune;
  mode_ = kModeAutomatic;
  heading_ = 0.0f;
  angularSpeed_ = 0.0f;
  settled_ = 0;
  drivenAngularSpeed_ = 0.0f;
  frame_ = IdentityMatrix();
  facePoint_ = {};
  faceDirection_ = {};
  blendStart_ = kIdentityQuaternion;
  blendElapsed_ = 0.0f;
  blendDuration_ = kInitialBlendDuration;
  blending_ = false;
  tiltMark_ = false;
  RebuildOrientation();
}

void FacingController::FacePoint(const Vec3& point) {
  mode_ = kModeFacePoint;
  facePoint_ = point;
  // Step never clears this flag, so a new facing order does, which brings back the stronger
  // default acceleration.
  settled_ = 0;
}

void FacingController::FaceDirection(const Vec3& direction) {
  mode_ = kModeFaceDirection;
  faceDirection_ = direction;
  settled_ = 0;
}

bool FacingController::IsUpright(const Vec3& normal) const {
  if (tune_->m_keepUpright != 0 && !tiltMark_) return true;
  // With a threshold of 30 the limit is about 0.866: a 20 degree slope (0.94) leaves the mover
  // upright, a 40 degree slope (0.77) tilts it to the surface.
  return Dot(normal, WorldUp()) > zyn::Cos(tune_->m_surfaceOrientTune.m_surfaceOrientThreshold * kDegrees);
}

Vec3 FacingController::GetHeadingVector() const {
  return Row(frame_, 0) * zyn::Cos(heading_) + Row(frame_, 1) * zyn::Sin(heading_);
}

Vec3 FacingController::GetUp() const {
  const Vec3 normal = Row(frame_, 2);
  return IsUpright(normal) ? WorldUp() : normal;
}

float FacingController::HeadingInFrame(const Vec3& direction) const {
  // The inverse of GetHeadingVector: the part along the normal drops out, and the direction need
  // not have unit length.
  return std::atan2(Dot(direction, Row(frame_, 1)), Dot(direction, Row(frame_, 0)));
}

void FacingController::RebuildOrientation() {
  const Vec3 up = GetUp();
  // The two cross products strip the heading of its part along up, so an upright mover on a slope
  // still gets a level forward vector.
  const Vec3 side = Vec3Normalize(Cross(up, GetHeadingVector()));
  const Vec3 forward = Vec3Normalize(Cross(side, up));
  const Matrix4 target = MatrixFromAxes(forward, side, up, {0.0f, 0.0f, 0.0f});
  if (!blending_) {
    orientation_ = target;
    return;
  }
  const float t = Clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
  // The end of the blend is the target computed just now, so a mover that turns while blending
  // still arrives at its current heading.
  orientation_ = MatrixFromQuatPosition(Slerp(blendStart_, QuatFromMatrix(target)).At(t), {0.0f, 0.0f, 0.0f});
}

void FacingController::SetArea(const Area& area) {
  // Taken before frame_ is replaced, since the angle has meaning only in the old frame. Unlike
  // OnSurfaceChanged, this starts no blend.
  const Vec3 worldHeading = GetHeadingVector();
  frame_ = AreaFrame(area);
  tiltMark_ = HasTiltMark(area);
  heading_ = HeadingInFrame(worldHeading);
  RebuildOrientation();
}

void FacingController::SetHeadingFromForward(const Vec3& forward) {
  Vec3 f = forward;
  const Vec3 normal = Row(frame_, 2);
  const Vec3 up = WorldUp();
  const float d = Dot(up, normal);
  if (IsUpright(normal) && d < kLevelSurfaceDot && std::fabs(d) >= kEpsilon) {
    // Slides the vector along world up until it lies in the surface, which keeps its horizontal
    // direction. On a 45 degree slope falling away ahead, both dots are 0.707, so one whole up is
    // taken off a level unit vector and it points straight downhill. The test on d keeps a
    // vertical surface from dividing by about zero.
    f = Vec3Normalize(f - up * (Dot(normal, f) / d));
  }
  heading_ = HeadingInFrame(f);
  RebuildOrientation();
}

void FacingController::OnSurfaceChanged(const Area& oldArea, const Area& newArea, const Vec3& edgeAxis) {
  const Matrix4 oldFrame = AreaFrame(oldArea);
  const Matrix4 newFrame = AreaFrame(newArea);
  tiltMark_ = HasTiltMark(newArea);
  const Vec3 oldNormal = Row(oldFrame, 2);
  const Vec3 newNormal = Row(newFrame, 2);
  const Vec3 worldHeading = Row(oldFrame, 0) * zyn::Cos(heading_) + Row(oldFrame, 1) * zyn::Sin(heading_);
  const Vec3 axis = Vec3Normalize(edgeAxis);
  // Folds the heading over the edge: the part along the edge stays, and the part across it is
  // moved from the old surface to the new one. A plain projection would lose a heading that runs
  // straight over a 90 degree edge.
  const Vec3 folded =
      axis * Dot(worldHeading, axis) + Cross(axis, newNormal) * Dot(worldHeading, Cross(axis, oldNormal));
  frame_ = newFrame;
  heading_ = HeadingInFrame(folded);
  // The full slerp time is meant for a half turn, so a 90 degree fold takes half of it.
  const float blend =
      std::acos(Clamp(Dot(oldNormal, newNormal), -1.0f, 1.0f)) / kPi * tune_->m_surfaceOrientTune.m_surfaceOrientSlerpTime;
  // A running blend is replaced only by one that outlasts its remaining time. The new one starts
  // from the orientation as it stands, so the mover does not jump.
  if ((!blending_ && blend > kLeastBlend) || (blending_ && blend > blendDuration_ - blendElapsed_)) {
    blendDuration_ = blend;
    blendStart_ = QuatFromMatrix(orientation_);
    blendElapsed_ = 0.0f;
    blending_ = true;
  }
  RebuildOrientation();
}

Vec3 FacingController::AutomaticDirection(const Vec3& position, const Vec3& velocity, const Vec3& target) const {
  const float speed = Vec3Length(velocity);
  const float maxSpeed = tune_->m_maxSpeed;
  if (tune_->m_faceVelocityWhenAligned != 0) {
    const Vec3 along = Vec3Normalize(velocity);
    if (Dot(along, GetHeadingVector()) > kAlignedDot || speed >= tune_->m_sidestepFraction * maxSpeed) return along;
    return GetHeadingVector();
  }
  const Vec3 toTarget = target - position;
  // Wrapped because headings of 170 and -170 degrees differ by 340 but lie only 20 apart.
  const float apart = std::fabs(WrapAngle(HeadingInFrame(velocity) - HeadingInFrame(toTarget)));
  const bool moving = speed >= maxSpeed * kLeastSpeedShareOfMax && speed >= kLeastSpeed;
  // With a top speed of 4 and a sidestep fraction of 0.5, a mover going 60 degrees off its target
  // faces the target at speed 1.5 and its velocity at speed 3.
  const bool sidestepping = apart > kSidestepAngle && speed < maxSpeed * tune_->m_sidestepFraction;
  const bool backpedalling = apart > kBackpedalAngle && speed < maxSpeed * tune_->m_backpedalFraction;
  if (moving && !sidestepping && !backpedalling) return velocity;
  if (Vec3Length(toTarget) < kNearTargetUnits * GetWorldScale()) return GetHeadingVector();
  return toTarget;
}

Vec3 FacingController::DesiredDirection(const Vec3& position, const Vec3& velocity, const Vec3& target) const {
  switch (mode_) {
    case kModeAutomatic:
      return Vec3Normalize(AutomaticDirection(position, velocity, target));
    case kModeAlongVelocity:
      return Dot(velocity, velocity) < kLeastSpeed ? GetHeadingVector() : Vec3Normalize(velocity);
    case kModeFacePoint:
      return Vec3Normalize(facePoint_ - position);
    case kModeFaceDirection:
      return faceDirection_;
    default:
      return {0.0f, 0.0f, 0.0f};
  }
}

// Finds where the upright plane through the wanted direction cuts the surface, and measures the
// heading against that line. A positive result means the heading is past the goal: 170 degrees
// against -170 wraps from 340 to -20, so the turn goes the short way round.
float FacingController::TurnError(const Vec3& wanted) const {
  const Vec3 side = Vec3Normalize(Cross(GetUp(), wanted));
  const Vec3 inPlane = Vec3Normalize(Cross(side, Row(frame_, 2)));
  return WrapAngle(heading_ - HeadingInFrame(inPlane));
}

void FacingController::Step(const Vec3& position, const Vec3& velocity, float dt, const Vec3& target,
                            float frameTime) {
  const float error = TurnError(DesiredDirection(position, velocity, target));
  if (blending_) {
    blendElapsed_ += dt;
    if (blendElapsed_ > blendDuration_) blending_ = false;
  }
  const float maxRate = tune_->m_maxTurnRate * kDegrees;
  // A tuned angle of 0 selects the defaults, which also keeps the division below away from zero.
  const float accelAngle = tune_->m_accelAngle != 0.0f ? tune_->m_accelAngle * kDegrees
                           : settled_ != 0             ? kSettledAccelAngle
                                                       : kTurningAccelAngle;
  // From v * v = 2 * a * angle: braking from full rate takes exactly accelAngle. At 360 degrees
  // per second and 15 degrees this is about 75 radians per second squared.
  const float maxAccel = maxRate * maxRate / (2.0f * accelAngle);
  bool driven = false;
  if (tune_->m_clientMotion != 0 && frameTime < kLongFrame) {
    const float threshold = frameTime < kShortFrame ? kShortFrameError : kLongFrameError;
    // The driven rate is used only if one frame of it does not cross the goal. With an error of
    // 0.2 and a frame of 0.03, a rate of -5 leaves 0.05 and is taken; -8 would give -0.04, so the
    // controller's own rate is used.
    driven = std::fabs(error) > threshold && SignOf(error + frameTime * drivenAngularSpeed_) == SignOf(error);
  }
  // The heading approaches its target as a one-dimensional brake: at most maxAccel, never
  // overshooting at the current rate.
  const float acceleration = BrakeAcceleration(heading_, heading_ - error,
                                               driven ? drivenAngularSpeed_ : angularSpeed_, maxAccel, dt);
  angularSpeed_ = Clamp(angularSpeed_ + acceleration * dt, -maxRate, maxRate);
  // The heading is not wrapped here; TurnError wraps the difference instead.
  heading_ += dt * (driven ? drivenAngularSpeed_ : angularSpeed_);
  // Settling needs an error below one degree and a turn rate below a hundredth of the maximum. It
  // takes effect from the next step, through the default acceleration angle.
  if (settled_ == 0 && (mode_ == kModeAutomatic || mode_ == kModeAlongVelocity) && std::fabs(error) < kSettledError &&
      std::fabs(angularSpeed_) < maxRate * kSettledShareOfRate) {
    settled_ = 1;
  }
  RebuildOrientation();
}

}  // namespace bfx
