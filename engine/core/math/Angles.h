#pragma once
// Angles, headings and pitches. Angles are radians; a heading is the default-order z angle
// about the up axis Z, wrapped into [0, 2pi); heading h faces (sin h, -cos h, 0), so heading 0
// faces -Y and a growing heading turns towards +X. A rising direction has a negative pitch,
// stored wrapped into [0, 2pi).
//
//   float heading = zyn::HeadingBetween(self, target);
//   zyn::TurnAngleTowards(&facing, heading, turnRate * dt);   // takes the shorter way round

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// a wrapped into [0, 2pi).
float WrapAngleTwoPi(float a);
/// a wrapped into (-pi, pi].
float WrapAnglePi(float a);
/// WrapAnglePi(b - a): the signed turn from a to b.
float AngleDifference(float a, float b);
/// Moves *angle towards target by at most step the shorter way; lands on target exactly.
void TurnAngleTowards(float* angle, float target, float step);
/// Heading of a direction, in [0, 2pi).
float HeadingOf(const Vector3& direction);
/// HeadingOf(to - from).
float HeadingBetween(const Vector3& from, const Vector3& to);
/// Pitch of a direction, in [0, 2pi) (rising directions are just below 2pi).
float PitchOf(const Vector3& direction);
/// PitchOf(to - from).
float PitchBetween(const Vector3& from, const Vector3& to);
/// Look angles (PitchOf, 0, HeadingOf) of a direction, order 0.
Euler EulerFromDirection(const Vector3& direction);
/// EulerFromDirection(to - from).
Euler EulerBetweenPoints(const Vector3& from, const Vector3& to);
/// (sin h, -cos h, 0, 0).
Vector3 DirectionFromHeading(float heading);
/// HeadingOf(b) - HeadingOf(a), not wrapped; 0 when either lacks a horizontal length.
float HeadingDifference(const Vector3& a, const Vector3& b);
/// Angle between two directions (fast normalised); 0 or pi at the ends of acos's domain.
float AngleBetweenVectors(const Vector3& a, const Vector3& b);
/// The same over x and y into *angle; false (untouched) when either lacks a horizontal length.
bool AngleBetweenXY(float* angle, const Vector3& a, const Vector3& b);

}  // namespace zyn
