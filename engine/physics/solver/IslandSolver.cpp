// The island's constraint solve: rows from the joints and manifolds, set-up, warm start,
// projected Gauss-Seidel sweeps, the position pass and write-back.
//
// Position errors of the rigid rows (joints holding together, contacts deeper than the slop)
// are not fed into the velocity rows: a velocity that pulls a torn joint back stays in the
// bodies afterwards as kinetic energy, and a chain that snaps back whips and gains energy. A
// second, separate set of sweeps over the same rows solves for a change of position alone
// (a pseudo velocity applied for one step), which moves the bodies back without speeding
// them up.
//
// The point rows of a contact face are solved as one block, swept among themselves until
// they settle: the face's load is spread by the block's own solution rather than by the
// order of its corners, which otherwise leaves the box a spin that tips a stack. The
// joints' held rows are solved together exactly (HeldRows.cpp) in both passes, and the
// bodies joints pull on are made heavier to turn for the step first (StiffenJointedBodies).
//
// The contact points that bore a load last step join the held rows. A few sweeps pass a
// load one body along a stack each: the corners of a tall stack's faces never learn that
// the stack above has begun to lean, and it falls like a free column. Solved together they
// bear the lean at once; the sweeps still run over them for the contacts that let go, and
// where bodies bear on bodies the velocity pass ends on one more exact solve of them.
//
// A face's position errors are measured from its shallowest touching point (LevelFace): the
// face may sink into the slop as a whole, but not tilt within it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/contacts/ContactManifold.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/solver/PhysicsIsland.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsMath.h"

namespace zyn {

namespace {

constexpr uint32_t kBytesPerBody = 72;
constexpr uint32_t kBytesPerRow = 185 + 20 + 4 * PhysicsIsland::kHeldEntriesPerRow;
constexpr uint32_t kScratchSlack = 527;
/// 2 pi / 30: a spring frequency in cycles per second as radians per 30 Hz frame.
constexpr float kFrequencyToFrame = 0.20943952f;
constexpr uint8_t kSpringRow = PhysicsIsland::kSpringRow;
constexpr uint8_t kPositionRow = PhysicsIsland::kPositionRow;
constexpr uint8_t kHeldRow = PhysicsIsland::kHeldRow;
constexpr uint8_t kBearingRow = PhysicsIsland::kBearingRow;
constexpr uint32_t kBlockShift = PhysicsIsland::kBlockShift;
constexpr uint8_t kBlockMask = PhysicsIsland::kBlockMask;
/// Share of a rigid row's position error that the position pass takes out each step.
constexpr float kPositionCorrection = 0.2f;
/// Sweeps of a face's point rows among themselves at most, each time the face is visited,
/// and the change of impulse, relative to the face's largest, below which they have settled.
constexpr uint32_t kBlockSweeps = 4;
constexpr float kBlockSettled = 1e-2f;
/// A row bound at least this large holds whatever it takes (equality rows, contacts).
constexpr float kHoldingBound = 1e30f;
/// A face's corners within this share of the contact slop of its shallowest touching corner
/// count as level.
constexpr float kLevelTolerance = 0.02f;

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

/// A bound that holds whatever it takes, or none (0).
bool Holding(float bound) { return bound == 0.0f || bound >= kHoldingBound || bound <= -kHoldingBound; }

/// The position errors of a face's point rows, measured from its shallowest touching point
/// (or the slop, when that lies deeper): the face as a whole may sink into the slop, but a
/// corner deeper than the rest is a tilt that the position pass takes out. The point rows
/// hold every touching corner where it is, so a tilt left within the slop would stay for
/// good, and a stack standing on it leans. Tilts within the tolerance are left alone.
void LevelFace(const ContactManifold& manifold, float slop, float* error) {
  const uint32_t n = manifold.PointCount();
  float level = -slop;
  for (uint32_t k = 0; k < n; ++k) {
    const float separation = manifold.points[k].w;
    if (separation <= 0.0f && separation > level) level = separation;
  }
  const float tolerance = kLevelTolerance * slop;
  for (uint32_t k = 0; k < n; ++k) {
    const float below = manifold.points[k].w - level;
    error[k] = below < -tolerance ? below : 0.0f;
  }
}

/// One projected Gauss-Seidel update of row i; the size of its change of impulse. Inlined:
/// it is the sweeps' inner loop.
[[gnu::always_inline]] inline float SolveRow(const PhysicsIsland& island, const RowPass& pass, uint32_t i) {
  const RowJacobian& j = island.jacobian[i];
  const int32_t a = island.bodyPair[i][0];
  const int32_t b = island.bodyPair[i][1];
  Vector3* vb = &pass.change[2 * b];
  float d = pass.rhs[i] - pass.lambda[i] * island.cfm[i] - Dot3(j.linearB, vb[0]) - Dot3(j.angularB, vb[1]);
  if (a >= 0) {
    const Vector3* va = &pass.change[2 * a];
    d -= Dot3(j.linearA, va[0]) + Dot3(j.angularA, va[1]);
  }
  float updated = pass.lambda[i] + d * island.invDiagonal[i];
  if (updated > pass.upper[i]) updated = pass.upper[i];
  if (updated < pass.lower[i]) updated = pass.lower[i];
  const float delta = updated - pass.lambda[i];
  pass.lambda[i] = updated;
  const RowJacobian& m = island.invMassJacobian[i];
  if (a >= 0) {
    Vector3* va = &pass.change[2 * a];
    va[0] = phys::MulAdd(va[0], m.linearA, delta);
    va[1] = phys::MulAdd(va[1], m.angularA, delta);
  }
  vb[0] = phys::MulAdd(vb[0], m.linearB, delta);
  vb[1] = phys::MulAdd(vb[1], m.angularB, delta);
  return delta;
}

/// The point rows first .. first + count - 1 of one face, swept until they settle or at
/// most `sweeps` times.
void SolveBlock(const PhysicsIsland& island, const RowPass& pass, uint32_t first, uint32_t count, uint32_t sweeps) {
  for (uint32_t sweep = 0; sweep < sweeps; ++sweep) {
    float change = 0.0f, largest = 0.0f;
    for (uint32_t i = first; i < first + count; ++i) {
      change = std::max(change, std::fabs(SolveRow(island, pass, i)));
      largest = std::max(largest, std::fabs(pass.lambda[i]));
    }
    if (change <= kBlockSettled * largest) return;
  }
}

/// The island's sweeps of one pass; rowMask picks the rows that take part (0: all), and
/// blockSweeps bounds the sweeps of a face's point rows among themselves. The held rows are
/// solved together at the start of each sweep; when they are all the pass has, once is
/// enough.
void Sweep(const PhysicsIsland& island, const RowPass& pass, uint8_t rowMask, uint32_t blockSweeps) {
  uint32_t others = 0;
  const uint8_t skip = island.heldCount != 0 ? kHeldRow : 0;
  for (uint32_t i = 0; i < island.rowCount; ++i) {
    const uint8_t flags = island.rowFlags[i];
    others += (flags & rowMask) == rowMask && (flags & skip) == 0 ? 1 : 0;
  }
  const uint32_t sweeps = others == 0 ? 1 : island.iterations;
  for (uint32_t sweep = 0; sweep < sweeps; ++sweep) {
    if (island.heldCount != 0) island.SolveHeldRows(pass);
    for (uint32_t i = 0; i < island.rowCount; ++i) {
      const uint8_t flags = island.rowFlags[i];
      if ((flags & rowMask) != rowMask || (flags & skip) != 0) continue;
      const uint32_t block = (flags >> kBlockShift) & kBlockMask;
      if (block > 1) {
        SolveBlock(island, pass, i, block, blockSweeps);
        i += block - 1;
      } else {
        SolveRow(island, pass, i);
      }
    }
  }
}

/// True when a contact that bore a load last step lies between two bodies that both move: a
/// stack, whose load passes from body to body.
bool MovingBodiesBearOnEachOther(const PhysicsIsland& island) {
  for (uint32_t i = 0; i < island.rowCount; ++i) {
    if ((island.rowFlags[i] & kBearingRow) == 0) continue;
    if (island.Moves(island.bodyPair[i][0]) && island.Moves(island.bodyPair[i][1])) return true;
  }
  return false;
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
  positionChange = Carve<Vector3>(&cursor, 2 * bodyCount);
  positionRhs = Carve<float>(&cursor, rowCount);
  positionLambda = Carve<float>(&cursor, rowCount);
  heldRows = Carve<uint32_t>(&cursor, rowCount);
  heldFirst = Carve<uint32_t>(&cursor, rowCount);
  heldOffset = Carve<uint32_t>(&cursor, rowCount);
  heldPivot = Carve<float>(&cursor, rowCount);
  heldWork = Carve<float>(&cursor, rowCount);
  bodyFirstHeld = Carve<int32_t>(&cursor, bodyCount);
  bodyStiffness = Carve<float>(&cursor, bodyCount);
  heldFactor = Carve<float>(&cursor, kHeldEntriesPerRow * rowCount);
}

void PhysicsIsland::Solve(void* block) {
  CarveScratch(block);
  // The bodies' changes start from zero in the warm start.
  std::memset(jacobian, 0, sizeof(RowJacobian) * rowCount);
  FillRows();
  StiffenJointedBodies();
  ComputeTentativeVelocities();
  SetupRows();
  SolveRows();
  SolvePositions();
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
        if (Holding(lowerBound[i]) && Holding(upperBound[i])) {
          rowFlags[i] = kPositionRow;
          if (lowerBound[i] != 0.0f && upperBound[i] != 0.0f) rowFlags[i] |= kHeldRow;
        }
      }
    }
  }
  for (uint32_t n = 0; n < contactCount; ++n) {
    const ContactManifold* manifold = contacts[n];
    manifold->BuildRows(rows, i, params);
    LevelFace(*manifold, params.contactSlop, positionError + i);
    const int32_t a = manifold->BodyATakesPart() ? manifold->bodyA->islandIndex : -1;
    const uint32_t points = manifold->PointCount();
    for (uint32_t k = 0; k < manifold->rowCount; ++k, ++i) {
      bodyPair[i][0] = a;
      bodyPair[i][1] = manifold->bodyB->islandIndex;
      lambda[i] = manifold->cachedImpulses[k];
      cfm[i] = k < points ? invDt * manifold->softness : 0.0f;
      // The face's point rows are one block, led by the first; those that pushed last step
      // bear a load.
      rowFlags[i] = 0;
      if (k < points) {
        rowFlags[i] = static_cast<uint8_t>(kPositionRow | (k == 0 ? points << kBlockShift : 0));
        if (lambda[i] > 0.0f) rowFlags[i] |= kBearingRow;
      }
    }
  }
}

void PhysicsIsland::SetupRows() {
  const PhysicsStepParams& params = *stepParams;
  const float dt = params.dt;
  const float invDt = dt != 0.0f ? 1.0f / dt : 0.0f;
  const Vector3 zero = phys::Vec(0, 0, 0);
  positionPass = false;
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
    } else if ((rowFlags[i] & kPositionRow) != 0) {
      // The position pass takes out the error: the velocity aims at the target alone. A
      // one-sided row whose error lies on its free side (a slack rope, a limit not yet
      // reached) lets the bodies close that gap within the step, and no further.
      const float error = positionError[i];
      const bool slack = (lowerBound[i] == 0.0f && error > 0.0f) || (upperBound[i] == 0.0f && error < 0.0f);
      rhs[i] = (targetVelocity[i] - (slack ? error * invDt : 0.0f)) * invDt - jv;
      positionRhs[i] = slack ? 0.0f : -kPositionCorrection * error * invDt * invDt;
      if (positionRhs[i] != 0.0f) positionPass = true;
    } else {
      rhs[i] = (targetVelocity[i] - params.errorReduction * positionError[i]) * invDt - jv;
    }
    // A row no body can answer (zero jacobian, no softness) is left out of the sweeps.
    const float sum = diagonal + cfm[i];
    invDiagonal[i] = sum != 0.0f ? params.relaxation / sum : 0.0f;
  }
  FactorHeldRows();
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

bool PhysicsIsland::Moves(int32_t body) const {
  return body >= 0 && (bodies[body]->flags & PhysicsBody::kImmovable) == 0;
}

void PhysicsIsland::SolveRows() {
  const RowPass pass{rhs, lambda, velocityChange, lowerBound, upperBound};
  ReleasePullingContacts(pass);
  Sweep(*this, pass, 0, kBlockSweeps);
  // The sweeps end on the rows swept one by one (friction, twist, the contacts that bore
  // nothing), which leave the held rows a little off: in a stack that residue is a tilt of
  // every face, within the slop where nothing takes it out, and the column sways ever wider
  // until it falls. Where bodies bear on bodies the held rows are solved exactly once more,
  // so the faces leave the step level and the residue falls on the friction. A body on the
  // fixed world, or a joint chain, passes no load along and is left as the sweeps leave it.
  if (heldCount != 0 && MovingBodiesBearOnEachOther(*this)) SolveHeldRows(pass);
}

void PhysicsIsland::SolvePositions() {
  std::memset(positionChange, 0, sizeof(Vector3) * 2 * bodyCount);
  if (!positionPass) return;
  // The position rows push (or pull) as far as it takes, on the side their bounds allow;
  // they start from nothing each step, as no position error is carried over.
  for (uint32_t i = 0; i < rowCount; ++i) {
    positionLambda[i] = 0.0f;
    if ((rowFlags[i] & kPositionRow) == 0) continue;
    // The velocity rows' bound arrays are read no more: they take the position bounds.
    lowerBound[i] = lowerBound[i] < 0.0f ? -phys::kUnbounded : 0.0f;
    upperBound[i] = upperBound[i] > 0.0f ? phys::kUnbounded : 0.0f;
  }
  // A face's spread of load is the velocity pass's concern: here each point row is
  // visited once a sweep. The bearing contacts solved exactly would have some corners pull
  // where a face comes level; clamped afterwards, their partners would still push as hard
  // and lift the face past level, a rock that a tall stack amplifies until it falls. They
  // let go first, as in the velocity pass.
  const RowPass pass{positionRhs, positionLambda, positionChange, lowerBound, upperBound};
  ReleasePullingContacts(pass);
  Sweep(*this, pass, kPositionRow, 1);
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
