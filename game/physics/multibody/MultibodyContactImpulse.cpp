/*
 * Computes the size of a contact's impulse as the rebound speed along the normal divided by how
 * readily the two bodies give way. The linear version counts their inverse masses, and the full
 * one adds their turning.
 */
#include <cmath>

#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/PhysicsMath.h"
#include "game/physics/multibody/MultibodyClient.h"

namespace zyn {

namespace {

/// Denominators below this give no impulse.
constexpr float kSmallestDenominator = 1.1920929e-7f;

// A missing body counts as immovable and adds nothing to the denominator.
float InverseMassOf(const PhysicsBody* body) { return body != nullptr ? body->inverseMass : 0.0f; }

// R I^-1 R^T ((r x n) x r): how far the body's turning gives way at the contact.
Vector3 AngularYield(const PhysicsBody* body, const Vector3& at, const Vector3& n) {
  if (body == nullptr) return Vector3{};
  const Vector3 r = phys::Sub(at, body->position);
  const Vector3 w = phys::Cross3(phys::Cross3(r, n), r);
  // The inverse inertia is held per axis in the body's own frame, so the vector is turned into
  // that frame and back.
  const Vector3 local = phys::RotateInverse(body->orientation, w);
  return QuaternionRotate(body->orientation, phys::Mul3(body->inverseInertia, local));
}

float ImpulseOf(const ContactPoint& contact, float denominator) {
  // The negated test also catches a NaN denominator.
  if (!(std::fabs(denominator) >= kSmallestDenominator)) return 0.0f;
  // With restitution 0.5, a speed of 4 along the normal and a denominator of 0.5, this gives 1.5 *
  // 4 / 0.5 = 12.
  return (contact.restitution + 1.0f) * Dot3(contact.relativeVelocity, contact.normal) / denominator;
}

}  // namespace

float MultibodyClient::ComputeLinearContactImpulse(const ContactPoint& contact) {
  return ImpulseOf(contact, InverseMassOf(contact.bodyB) + InverseMassOf(contact.bodyA));
}

float MultibodyClient::ComputeContactImpulse(const ContactPoint& contact) {
  const Vector3 k = phys::Add(AngularYield(contact.bodyA, contact.position, contact.normal),
                              AngularYield(contact.bodyB, contact.position, contact.normal));
  return ImpulseOf(contact, InverseMassOf(contact.bodyB) + InverseMassOf(contact.bodyA) + Dot3(contact.normal, k));
}

}  // namespace zyn
