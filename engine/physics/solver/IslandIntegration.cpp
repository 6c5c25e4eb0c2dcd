// An island's bodies before and after the solve: preparation, tentative velocities with
// the first speed guards, integration with the second guards, and the sleep rule.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/math/PortableMath.h"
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

/// R invI R^T for the body's orientation R (column-vector products).
void WorldInverseInertia(Matrix* out, const PhysicsBody& body) {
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
      ri[i][j] = r[i][0] * body.inverseInertia.m[0][j] + r[i][1] * body.inverseInertia.m[1][j] +
                 r[i][2] * body.inverseInertia.m[2][j];
    }
  }
  std::memset(out, 0, sizeof(*out));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out->m[i][j] = ri[i][0] * r[j][0] + ri[i][1] * r[j][1] + ri[i][2] * r[j][2];
  }
  out->m[3][3] = 1.0f;
}

float DampingFactor(float damping, float dt) {
  const float factor = zyn::Pow(1.0f - damping, dt);
  if (!(factor > 0.0f)) return 0.0f;
  return factor > 1.0f ? 1.0f : factor;
}

void IntegrateOrientation(PhysicsBody* body, float dt) {
  const Vector3& w = body->angularVelocity;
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

/// The new orientation after dt and the new position held back for PlaceBodies; a
/// non-finite pose is refused at once and the body stops.
void AdvancePose(PhysicsBody* body, PendingPose* pending, float dt) {
  pending->previousOrientation = body->orientation;
  const Vector3 position = phys::MulAdd(body->position, body->linearVelocity, dt);
  IntegrateOrientation(body, dt);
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
    if ((body->flags & PhysicsBody::kNoPoseIntegration) == 0) AdvancePose(body, &pendingPoses[i], dt);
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
