#pragma once
// A body's mass record: mass, a second mass kept beside it, centre and inertia about the
// centre. Built from primitives, moved, turned and summed, then handed to
// PhysicsBody::SetMassProperties.
//
//   zyn::MassProperties mass;
//   mass.SetBox(10.0f, zyn::Vector3{1, 2, 1, 0});
//   mass.Translate(offset);
//   body->SetMassProperties(mass);

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct MassProperties {
  float mass;
  float secondMass;
  Vector3 centre;   ///< used while building the record; the body does not keep it
  Matrix inertia;   ///< about the centre; the 3x3 part is used

  /// Mass and the three diagonal inertia entries all above 0.
  bool IsValid() const;
  /// Mass 0, centre 0, zero inertia: not valid.
  void Reset();
  /// Given mass and inertia, centre 0.
  void Set(float m, const Matrix& inertiaAboutCentre);
  /// Solid sphere.
  void SetSphere(float m, float radius);
  /// Solid box of full side lengths; each side raised to at least 0.2 of the largest.
  void SetBox(float m, const Vector3& sizes);
  /// Capsule along z: radius at least 0.2 of the length.
  void SetCapsule(float m, float radius, float length);
  /// Moves the centre by offset (parallel-axis rule).
  void Translate(const Vector3& offset);
  /// Turns centre and inertia by a rotation matrix; the inertia stays exactly symmetric.
  void Rotate(const Matrix& rotation);
  /// Sums masses, weights centres; inertias are added as they are.
  void Add(const MassProperties& other);
};

}  // namespace zyn
