#pragma once
// A flyer's orientation as it turns toward its velocity: a turn angular velocity that
// accelerates and brakes onto the heading error, and a roll angular velocity that levels the
// side axis against world up, both integrated into the orientation quaternion.
//
//   bfx::OrientationIntegrator turn;
//   turn.Reset(orientation);
//   turn.Step(dt, velocity, minimumSpeed, tune);
//   bfx::Quaternion now = turn.orientation;

#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Mover3DTune;

/// The roll of an orientation in degrees: its side axis against the level side of its forward
/// axis about world up; 0 for a level side axis.
float MeasureRoll(const Quaternion& orientation, const Vec3& up);
/// The first (forward), second (side) and third (up) axes of an orientation.
Vec3 ForwardAxis(const Quaternion& q);
Vec3 SideAxis(const Quaternion& q);
Vec3 UpAxis(const Quaternion& q);

struct OrientationIntegrator {
  /// The orientation, no angular velocity, no heading error.
  void Reset(const Quaternion& to);
  /// Turns toward `velocity` when it is faster than `minimumSpeed` (else holds the heading)
  /// and levels the roll when the tune asks for it.
  void Step(float dt, const Vec3& velocity, float minimumSpeed, const Mover3DTune& tune);

  Quaternion orientation = kIdentityQuaternion;
  Vec3 turnVelocity{0.0f, 0.0f, 0.0f};
  Vec3 rollVelocity{0.0f, 0.0f, 0.0f};
  /// Radians.
  float headingError = 0.0f;
};

}  // namespace bfx
