// The island's constraint solve: rows from the joints and manifolds, set-up, warm start,
// projected Gauss-Seidel sweeps and write-back.
#include <cstring>

#include "engine/physics/contacts/ContactManifold.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/solver/PhysicsIsland.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsMath.h"

namespace zyn {

namespace {

constexpr uint32_t kBytesPerBody = 32;
constexpr uint32_t kBytesPerRow = 177;
constexpr uint32_t kScratchSlack = 527;
/// 2 pi / 30: a spring frequency in cycles per second as radians per 30 Hz frame.
constexpr float kFrequencyToFrame = 0.20943952f;
constexpr uint8_t kSpringRow = 0x01;

uint32_t RoundDown16(uint32_t bytes) { return bytes & ~(kIslandScratchAlign - 1); }

template <class T>
T* Carve(uint8_t** cursor, uint32_t count) {
  uintptr_t at = reinterpret_cast<uintptr_t>(*cursor);
  at = (at + kIslandScratchAlign - 1) & ~static_cast<uintptr_t>(kIslandScratchAlign - 1);
  *cursor = reinterpret_cast<uint8_t*>(at + sizeof(T) * count);
  return reinterpret_cast<T*>(at);
}

float Dot(const RowJacobian& j, const Vector3& la, const Vector3& aa, const Vector3& lb, const Vector3& ab) {
  return Dot3(j.linearA, la) + Dot3(j.angularA, aa) + Dot3(j.linearB, lb) + Dot3(j.angularB, ab);
}

}  // namespace

uint32_t PhysicsIsland::ScratchSizeFor(uint32_t bodies, uint32_t rows) {
  if (rows == 0) return 0;
  return RoundDown16(kBytesPerBody * bodies + kBytesPerRow * rows + kScratchSlack);
}

uint32_t PhysicsIsland::JobScratchSizeFor(uint32_t bodies, uint32_t joints, uint32_t contacts, uint32_t rows) {
  if (rows == 0) return 0;
  // The pointer copies each start on a 16-byte boundary.
  const uint32_t pointers = static_cast<uint32_t>(sizeof(void*)) * (bodies + joints + contacts) + 3 * kIslandScratchAlign;
  return RoundDown16(kBytesPerBody * bodies + kBytesPerRow * rows + kScratchSlack + pointers);
}

void PhysicsIsland::CarveScratch(void* block) {
  uint8_t* cursor = static_cast<uint8_t*>(block);
  velocityChange = Carve<Vector3>(&cursor, 2 * bodyCount);
  jacobian = Carve<RowJacobian>(&cursor, rowCount);
  invMassJacobian = Carve<RowJacobian>(&cursor, rowCount);
  bodyPair = Carve<int32_t[2]>(&cursor, rowCount);
  positionError = Carve<float>(&cursor, rowCount);
  targetVelocity = Carve<float>(&cursor, rowCount);
  rhs = Carve<float>(&cursor, rowCount);
  lambda = Carve<float>(&cursor, rowCount);
  invDiagonal = Carve<float>(&cursor, rowCount);
  lowerBound = Carve<float>(&cursor, rowCount);
  upperBound = Carve<float>(&cursor, rowCount);
  springFrequency = Carve<float>(&cursor, rowCount);
  springDamping = Carve<float>(&cursor, rowCount);
  cfm = Carve<float>(&cursor, rowCount);
  rowFlags = Carve<uint8_t>(&cursor, rowCount);
}

void PhysicsIsland::Solve(void* block) {
  CarveScratch(block);
  std::memset(velocityChange, 0, sizeof(Vector3) * 2 * bodyCount);
  std::memset(jacobian, 0, sizeof(RowJacobian) * rowCount);
  FillRows();
  ComputeTentativeVelocities();
  SetupRows();
  SolveRows();
  WriteBack();
}

void PhysicsIsland::FillRows() {
  const PhysicsStepParams& params = *stepParams;
  const float invDt = params.dt != 0.0f ? 1.0f / params.dt : 0.0f;
  ConstraintRows rows{jacobian, positionError, targetVelocity, lowerBound, upperBound};
  uint32_t i = 0;
  for (uint32_t n = 0; n < jointCount; ++n) {
    PhysicsJoint* joint = joints[n];
    joint->BuildRows(rows, i, params);
    if (joint->iterationCount > iterations) iterations = joint->iterationCount;
    const int32_t a = joint->bodyA != nullptr ? joint->bodyA->islandIndex : -1;
    const bool springs = (joint->flags & PhysicsJoint::kSpringRows) != 0;
    for (uint32_t k = 0; k < joint->rowCount; ++k, ++i) {
      bodyPair[i][0] = a;
      bodyPair[i][1] = joint->bodyB->islandIndex;
      lambda[i] = joint->cachedImpulses[k];
      if (springs) {
        springFrequency[i] = joint->rowFrequency[k];
        springDamping[i] = joint->rowSoftness[k];
        cfm[i] = 0.0f;
        rowFlags[i] = kSpringRow;
      } else {
        cfm[i] = invDt * joint->rowSoftness[k];
        rowFlags[i] = 0;
      }
    }
  }
  for (uint32_t n = 0; n < contactCount; ++n) {
    const ContactManifold* manifold = contacts[n];
    manifold->BuildRows(rows, i, params);
    const int32_t a = manifold->BodyATakesPart() ? manifold->bodyA->islandIndex : -1;
    const uint32_t points = manifold->PointCount();
    for (uint32_t k = 0; k < manifold->rowCount; ++k, ++i) {
      bodyPair[i][0] = a;
      bodyPair[i][1] = manifold->bodyB->islandIndex;
      lambda[i] = manifold->cachedImpulses[k];
      cfm[i] = k < points ? invDt * manifold->softness : 0.0f;
      rowFlags[i] = 0;
    }
  }
}

void PhysicsIsland::SetupRows() {
  const PhysicsStepParams& params = *stepParams;
  const float dt = params.dt;
  const float invDt = dt != 0.0f ? 1.0f / dt : 0.0f;
  const Vector3 zero = phys::Vec(0, 0, 0);
  for (uint32_t i = 0; i < rowCount; ++i) {
    const RowJacobian& j = jacobian[i];
    RowJacobian& m = invMassJacobian[i];
    m = RowJacobian{zero, zero, zero, zero};
    float jv = 0.0f;
    const int32_t a = bodyPair[i][0];
    const int32_t b = bodyPair[i][1];
    // A fixed body takes part in the sweeps but takes no velocity change: it weighs as
    // an infinite mass, so the joints and contacts holding on to it do not give.
    if (a >= 0) {
      const PhysicsBody* body = bodies[a];
      if ((body->flags & PhysicsBody::kImmovable) == 0) {
        m.linearA = phys::Scale(j.linearA, body->inverseMass);
        m.angularA = phys::Mul3(inverseInertias[a], j.angularA);
      }
      jv += Dot3(j.linearA, tentative[a].linear) + Dot3(j.angularA, tentative[a].angular);
    }
    {
      const PhysicsBody* body = bodies[b];
      if ((body->flags & PhysicsBody::kImmovable) == 0) {
        m.linearB = phys::Scale(j.linearB, body->inverseMass);
        m.angularB = phys::Mul3(inverseInertias[b], j.angularB);
      }
      jv += Dot3(j.linearB, tentative[b].linear) + Dot3(j.angularB, tentative[b].angular);
    }
    const float diagonal = Dot(j, m.linearA, m.angularA, m.linearB, m.angularB);
    if ((rowFlags[i] & kSpringRow) != 0) {
      const float mass = diagonal != 0.0f ? 1.0f / diagonal : 0.0f;
      const float omega = springFrequency[i] * kFrequencyToFrame;
      const float k = mass * omega * omega;
      const float c = 2.0f * springDamping[i] * mass * omega;
      const float denominator = c + dt * k;
      const float erp = denominator != 0.0f ? dt * k / denominator : 0.0f;
      cfm[i] = denominator != 0.0f ? invDt / denominator : 0.0f;
      rhs[i] = (targetVelocity[i] - erp * positionError[i] * invDt) * invDt - jv;
    } else {
      rhs[i] = (targetVelocity[i] - params.errorReduction * positionError[i]) * invDt - jv;
    }
    // A row no body can answer (zero jacobian, no softness) is left out of the sweeps.
    const float sum = diagonal + cfm[i];
    invDiagonal[i] = sum != 0.0f ? params.relaxation / sum : 0.0f;
  }
  WarmStart();
}

void PhysicsIsland::WarmStart() {
  std::memset(velocityChange, 0, sizeof(Vector3) * 2 * bodyCount);
  for (uint32_t i = 0; i < rowCount; ++i) {
    const RowJacobian& m = invMassJacobian[i];
    const int32_t a = bodyPair[i][0];
    const int32_t b = bodyPair[i][1];
    if (a >= 0) {
      velocityChange[2 * a] = phys::MulAdd(velocityChange[2 * a], m.linearA, lambda[i]);
      velocityChange[2 * a + 1] = phys::MulAdd(velocityChange[2 * a + 1], m.angularA, lambda[i]);
    }
    velocityChange[2 * b] = phys::MulAdd(velocityChange[2 * b], m.linearB, lambda[i]);
    velocityChange[2 * b + 1] = phys::MulAdd(velocityChange[2 * b + 1], m.angularB, lambda[i]);
  }
}

void PhysicsIsland::SolveRows() {
  for (uint32_t sweep = 0; sweep < iterations; ++sweep) {
    for (uint32_t i = 0; i < rowCount; ++i) {
      const RowJacobian& j = jacobian[i];
      const int32_t a = bodyPair[i][0];
      const int32_t b = bodyPair[i][1];
      Vector3* vb = &velocityChange[2 * b];
      float d = rhs[i] - lambda[i] * cfm[i] - Dot3(j.linearB, vb[0]) - Dot3(j.angularB, vb[1]);
      if (a >= 0) {
        const Vector3* va = &velocityChange[2 * a];
        d -= Dot3(j.linearA, va[0]) + Dot3(j.angularA, va[1]);
      }
      float updated = lambda[i] + d * invDiagonal[i];
      if (updated > upperBound[i]) updated = upperBound[i];
      if (updated < lowerBound[i]) updated = lowerBound[i];
      const float delta = updated - lambda[i];
      lambda[i] = updated;
      const RowJacobian& m = invMassJacobian[i];
      if (a >= 0) {
        Vector3* va = &velocityChange[2 * a];
        va[0] = phys::MulAdd(va[0], m.linearA, delta);
        va[1] = phys::MulAdd(va[1], m.angularA, delta);
      }
      vb[0] = phys::MulAdd(vb[0], m.linearB, delta);
      vb[1] = phys::MulAdd(vb[1], m.angularB, delta);
    }
  }
}

void PhysicsIsland::WriteBack() {
  uint32_t i = 0;
  for (uint32_t n = 0; n < jointCount; ++n) {
    PhysicsJoint* joint = joints[n];
    Vector3 force = phys::Vec(0, 0, 0);
    Vector3 torque = phys::Vec(0, 0, 0);
    const Vector3 rB = QuaternionRotate(joint->bodyB->orientation, joint->anchorB);
    for (uint32_t k = 0; k < joint->rowCount; ++k, ++i) {
      joint->cachedImpulses[k] = lambda[i];
      const Vector3 f = phys::Scale(jacobian[i].linearB, lambda[i]);
      force = phys::Add(force, f);
      torque = phys::Add(torque, phys::Sub(phys::Scale(jacobian[i].angularB, lambda[i]), phys::Cross3(rB, f)));
    }
    joint->feedbackForce = force;
    joint->feedbackTorque = torque;
  }
  for (uint32_t n = 0; n < contactCount; ++n) {
    ContactManifold* manifold = contacts[n];
    for (uint32_t k = 0; k < manifold->rowCount; ++k, ++i) manifold->cachedImpulses[k] = lambda[i];
  }
  const float dt = stepParams->dt;
  for (uint32_t b = 0; b < bodyCount; ++b) {
    PhysicsBody* body = bodies[b];
    if ((body->flags & PhysicsBody::kImmovable) != 0) continue;
    body->linearVelocity = phys::MulAdd(body->linearVelocity, velocityChange[2 * b], dt);
    body->angularVelocity = phys::MulAdd(body->angularVelocity, velocityChange[2 * b + 1], dt);
  }
}

}  // namespace zyn
