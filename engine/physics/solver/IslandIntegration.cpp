// An island's bodies before and after the solve: preparation, tentative velocities with
// the first speed guards, integration with the second guards, and the sleep rule.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/processor/PortableMath.h"
#include "engine/physics/contacts/ContactManifold.h"
#include "engine/physics/contacts/ContinuousPushOut.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/solver/PhysicsIsland.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsMath.h"

namespace zyn {

namespace {

constexpr const char kTranslatingWarning[] = "WARNING: Body %s is translating too fast!!!\n";
constexpr const char kSpinningWarning[] = "WARNING: Body %s is spinning too fast!!!\n";
constexpr uint32_t kIntegrationWarning = 1;

/// R invI R^T for the body's orientation R (column-vector products); invI is the body's own
/// unless another is given.
void WorldInverseInertia(Matrix* out, const PhysicsBody& body, const Matrix* bodyInverse = nullptr) {
  const Matrix& invI = bodyInverse != nullptr ? *bodyInverse : body.inverseInertia;
  Vector3 column[3];
  column[0] = QuaternionRotate(body.orientation, phys::Vec(1, 0, 0));
  column[1] = QuaternionRotate(body.orientation, phys::Vec(0, 1, 0));
  column[2] = QuaternionRotate(body.orientation, phys::Vec(0, 0, 1));
  float r[3][3];
  for (int i = 0; i < 3; ++i) {
    r[i][0] = (&column[0].x)[i];
    r[i][1] = (&column[1].x)[i];
    r[i][2] = (&column[2].x)[i];
  }
  float ri[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      ri[i][j] = r[i][0] * invI.m[0][j] + r[i][1] * invI.m[1][j] + r[i][2] * invI.m[2][j];
    }
  }
  std::memset(out, 0, sizeof(*out));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out->m[i][j] = ri[i][0] * r[j][0] + ri[i][1] * r[j][1] + ri[i][2] * r[j][2];
  }
  out->m[3][3] = 1.0f;
}

/// The inverse of a 3 x 3 matrix; false when it has none.
bool Invert3(const float m[3][3], float out[3][3]) {
  const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  if (!(std::fabs(det) > 0.0f)) return false;
  const float inv = 1.0f / det;
  out[0][0] = c00 * inv;
  out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
  out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
  out[1][0] = c01 * inv;
  out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
  out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
  out[2][0] = c02 * inv;
  out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
  out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
  return true;
}

float DampingFactor(float damping, float dt) {
  const float factor = zyn::Pow(1.0f - damping, dt);
  if (!(factor > 0.0f)) return 0.0f;
  return factor > 1.0f ? 1.0f : factor;
}

void IntegrateOrientation(PhysicsBody* body, const Vector3& w, float dt) {
  const float h = 0.5f * dt;
  const Quaternion omega{w.x * h, w.y * h, w.z * h, 0.0f};
  Quaternion spin;
  QuaternionMultiply(&spin, omega, body->orientation);
  Quaternion q{body->orientation.x + spin.x, body->orientation.y + spin.y, body->orientation.z + spin.z,
               body->orientation.w + spin.w};
  q.Normalize();
  body->orientation = q;
}

/// A pending position that says the integrated pose was refused.
const Vector3 kRefusedPose{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f};

/// The new orientation after dt and the new position held back for PlaceBodies, moved on by
/// the body's velocities and the position pass's correction; a non-finite pose is refused at
/// once and the body stops.
void AdvancePose(PhysicsBody* body, PendingPose* pending, float dt, const Vector3& linearFix, const Vector3& angularFix) {
  pending->previousOrientation = body->orientation;
  const Vector3 position = phys::MulAdd(body->position, phys::Add(body->linearVelocity, linearFix), dt);
  IntegrateOrientation(body, phys::Add(body->angularVelocity, angularFix), dt);
  if (position.IsFinite() && phys::IsFiniteQuaternion(body->orientation)) {
    pending->position = position;
    return;
  }
  pending->position = kRefusedPose;
  body->orientation = pending->previousOrientation;
  body->linearVelocity = body->angularVelocity = phys::Vec(0, 0, 0);
}

/// The pending position, pushed back in front of what fast shapes would cross (the shapes'
/// entries still stand at the old pose, so the sweeps start from there); the shapes follow.
void PlacePose(PhysicsBody* body, const PendingPose& pending) {
  Vector3 position = pending.position;
  if (position.IsFinite()) {
    PushOutFastShapes(*body, &position, body->orientation);
    if (position.IsFinite()) {
      body->position = position;
    } else {
      body->orientation = pending.previousOrientation;
      body->linearVelocity = body->angularVelocity = phys::Vec(0, 0, 0);
    }
  }
  body->SyncShapes();
}

}  // namespace

void PhysicsIsland::Prepare() {
  PrepareBodies();
  PrepareJoints();
}

void PhysicsIsland::PrepareBodies() {
  const PhysicsStepParams& params = *stepParams;
  warningFlags[0] = warningFlags[1] = 0;
  for (uint32_t i = 0; i < bodyCount; ++i) {
    PhysicsBody* body = bodies[i];
    body->islandIndex = static_cast<int32_t>(i);
    WorldInverseInertia(&inverseInertias[i], *body);
    body->torqueSum = phys::Add(body->torqueSum, body->userTorque);
    body->forceSum = phys::Add(body->forceSum, phys::Add(phys::Scale(params.gravity, body->gravityScale * body->mass),
                                                         body->userForce));
    body->linearVelocity = phys::Scale(body->linearVelocity, DampingFactor(body->linearDamping, params.dt));
    body->angularVelocity = phys::Scale(body->angularVelocity, DampingFactor(body->angularDamping, params.dt));
  }
}

void PhysicsIsland::StiffenJointedBodies() {
  const float dt = stepParams->dt;
  for (uint32_t i = 0; i < bodyCount; ++i) bodyStiffness[i] = 0.0f;
  // A joint that pulls with force F at an arm r resists a turn of its body by about F x r
  // a radian; dt^2 of that is the inertia the body gains for the step. Last step's
  // impulses stand for this step's force.
  for (uint32_t n = 0; n < jointCount; ++n) {
    const PhysicsJoint* joint = joints[n];
    float force = 0.0f;
    for (uint32_t k = 0; k < joint->rowCount && k < 6u; ++k) force += std::fabs(joint->cachedImpulses[k]);
    if (!(force > 0.0f)) continue;
    const float stiffness = dt * dt * force;
    bodyStiffness[joint->bodyB->islandIndex] += stiffness * joint->anchorB.Length();
    if (joint->bodyA != nullptr) bodyStiffness[joint->bodyA->islandIndex] += stiffness * joint->anchorA.Length();
  }
  for (uint32_t i = 0; i < bodyCount; ++i) {
    const PhysicsBody* body = bodies[i];
    if (!(bodyStiffness[i] > 0.0f) || (body->flags & PhysicsBody::kImmovable) != 0) continue;
    float own[3][3], inertia[3][3], stiffer[3][3];
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) own[a][b] = body->inverseInertia.m[a][b];
    }
    if (!Invert3(own, inertia)) continue;  // an axis that never turns
    for (int a = 0; a < 3; ++a) inertia[a][a] += bodyStiffness[i];
    if (!Invert3(inertia, stiffer)) continue;
    Matrix inverse;
    std::memset(&inverse, 0, sizeof(inverse));
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) inverse.m[a][b] = stiffer[a][b];
    }
    WorldInverseInertia(&inverseInertias[i], *body, &inverse);
  }
}

void PhysicsIsland::PrepareJoints() {
  uint32_t rows = 0;
  for (uint32_t n = 0; n < jointCount; ++n) {
    joints[n]->PrepareRows(*stepParams);
    rows += joints[n]->rowCount;
  }
  for (uint32_t n = 0; n < contactCount; ++n) rows += contacts[n]->rowCount;
  rowCount = rows;
}

void PhysicsIsland::ComputeTentativeVelocities() {
  const float dt = stepParams->dt;
  const float k = dt != 0.0f ? 1.0f / dt : 0.0f;
  for (uint32_t i = 0; i < bodyCount; ++i) {
    const PhysicsBody* body = bodies[i];
    Vector3 v = phys::Scale(body->linearVelocity, k);
    Vector3 w = phys::Scale(body->angularVelocity, k);
    // Forces never move a fixed body, so the rows see it moving only at its own velocity.
    if ((body->flags & PhysicsBody::kImmovable) == 0) {
      v = phys::Add(v, phys::Scale(body->forceSum, body->inverseMass));
      w = phys::Add(w, phys::Mul3(inverseInertias[i], body->torqueSum));
    }
    // The guards compare the speed the step would reach (v' x dt) with the limits, so a
    // half step clamps at the same speed as a whole one (at dt 1 they are the same test).
    const float reach = dt > 0.0f ? dt : 1.0f;
    Vector3 v1 = phys::Scale(v, reach);
    Vector3 w1 = phys::Scale(w, reach);
    if (phys::TooFast(v1, phys::kLinearLimitSquared)) v = phys::Scale(phys::ClampLargest(v1, phys::kLinearClamp), 1.0f / reach);
    if (phys::TooFast(w1, phys::kAngularLimitSquared)) w = phys::Scale(phys::ClampLargest(w1, phys::kAngularClamp), 1.0f / reach);
    tentative[i] = TentativeVelocity{v, w};
  }
}

void PhysicsIsland::AdvanceBodies(bool notLastSubStep) {
  const PhysicsStepParams& params = *stepParams;
  const float dt = params.dt;
  // The position pass's change is a velocity change per unit time, applied for this step
  // only: dt of it moves the body, none of it stays in its velocity.
  const bool corrected = rowCount != 0 && positionPass;
  const Vector3 zero = phys::Vec(0, 0, 0);
  for (uint32_t i = 0; i < bodyCount; ++i) {
    PhysicsBody* body = bodies[i];
    if ((body->flags & PhysicsBody::kImmovable) != 0) {
      // A fixed body is not moved; its sums are cleared so that gravity does not pile up
      // in them step after step.
      body->forceSum = body->torqueSum = phys::Vec(0, 0, 0);
      if (!notLastSubStep) body->userForce = body->userTorque = phys::Vec(0, 0, 0);
      continue;
    }
    body->linearVelocity = phys::MulAdd(body->linearVelocity, body->forceSum, body->inverseMass * dt);
    body->angularVelocity =
        phys::MulAdd(body->angularVelocity, phys::Mul3(inverseInertias[i], body->torqueSum), dt);
    if (phys::TooFast(body->linearVelocity, phys::kLinearLimitSquared)) {
      if (params.reportWarnings != 0) {
        std::snprintf(text + kWarningOffset, kTextSize - kWarningOffset, kTranslatingWarning, body->name);
        warningFlags[1] = kIntegrationWarning;
      }
      body->linearVelocity = phys::ClampLargest(body->linearVelocity, phys::kLinearClamp);
    }
    if ((body->flags & PhysicsBody::kNoSpinClamp) == 0 &&
        phys::TooFast(body->angularVelocity, phys::kAngularLimitSquared)) {
      if (params.reportWarnings != 0) {
        std::snprintf(text + kWarningOffset, kTextSize - kWarningOffset, kSpinningWarning, body->name);
        warningFlags[1] = kIntegrationWarning;
      }
      body->angularVelocity = phys::ClampLargest(body->angularVelocity, phys::kAngularClamp);
    }
    if ((body->flags & PhysicsBody::kNoPoseIntegration) == 0) {
      const Vector3 linearFix = corrected ? phys::Scale(positionChange[2 * i], dt) : zero;
      const Vector3 angularFix = corrected ? phys::Scale(positionChange[2 * i + 1], dt) : zero;
      AdvancePose(body, &pendingPoses[i], dt, linearFix, angularFix);
    }
    body->forceSum = body->torqueSum = phys::Vec(0, 0, 0);
    if (!notLastSubStep) body->userForce = body->userTorque = phys::Vec(0, 0, 0);
  }
}

void PhysicsIsland::PlaceBodies() {
  const float dt = stepParams->dt;
  bool allResting = true;
  float maxCountdown = 0.0f;
  float maxDelay = 0.0f;
  for (uint32_t i = 0; i < bodyCount; ++i) {
    PhysicsBody* body = bodies[i];
    if ((body->flags & PhysicsBody::kImmovable) != 0) {
      allResting = false;  // a fixed body keeps its island awake
      continue;
    }
    if ((body->flags & PhysicsBody::kNoPoseIntegration) == 0) PlacePose(body, pendingPoses[i]);
    if (body->canSleep != 0) {
      const float v2 = body->linearVelocity.LengthSquared();
      const float w2 = body->angularVelocity.LengthSquared();
      const bool resting = v2 < body->sleepLinearSpeed * body->sleepLinearSpeed &&
                           w2 < body->sleepAngularSpeed * body->sleepAngularSpeed;
      if (!resting) allResting = false;
      if (body->sleepCountdown > maxCountdown) maxCountdown = body->sleepCountdown;
    } else {
      allResting = false;
    }
    if (body->sleepDelay > maxDelay) maxDelay = body->sleepDelay;
  }
  float countdown = maxDelay;
  if (allResting) {
    countdown = maxCountdown - dt;
    if (countdown < 0.0f) countdown = 0.0f;
  }
  for (uint32_t i = 0; i < bodyCount; ++i) {
    PhysicsBody* body = bodies[i];
    body->sleepCountdown = countdown;
    if (countdown != 0.0f) continue;
    body->flags = (body->flags | PhysicsBody::kAsleep) & ~PhysicsBody::kFastMoving;
    body->linearVelocity = body->angularVelocity = phys::Vec(0, 0, 0);
    body->userForce = body->userTorque = phys::Vec(0, 0, 0);
  }
}

}  // namespace zyn
