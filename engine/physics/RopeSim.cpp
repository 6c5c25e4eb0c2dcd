/*
 * Simulates a rope as a chain of point particles whose segments and plane contacts become rows of
 * a small constraint system. Setup lays the chain out; Step then gathers forces, builds the rows,
 * solves them by repeated sweeps and integrates the free particles. The row arrays are shared by
 * these stages and refilled on each step that isn't resting, while the solved impulses are kept in
 * the particles to start the next solve. ProjectLengths is a separate position pass that relies on
 * the plane contacts found by the last Step.
 */
#include "engine/physics/RopeSim.h"

#include <cmath>

#include "platform/processor/PortableMath.h"
#include "engine/core/random/RuntimeRand.h"
#include "engine/physics/contacts/ContactManifold.h"
#include "engine/physics/PhysicsMath.h"

namespace zyn {

namespace {

using phys::Add;
using phys::FastNormal;
using phys::MulAdd;
using phys::Neg;
using phys::Scale;
using phys::Sub;
using phys::Vec;

/// Shorter ropes cannot be laid out.
constexpr float kLeastRopeLength = 0.01f;
/// Below this share of the length per segment a rope has only two particles.
constexpr float kTwoParticleShare = 0.45f;
/// A first segment may fall this far below the preferred length.
constexpr float kSegmentTolerance = 0.95f;
/// A segment shorter than this share of the first one has no row (slack).
constexpr float kMinRowShare = 0.01f;
/// Penetration a plane tolerates before it pushes out.
constexpr float kPlaneAllowance = 1.0f;
/// 50 pi: the blast's area factor.
constexpr float kBlastArea = 157.07964f;
constexpr float kBlastScale = 0.0004f;
/// The blast's force is capped at this many times the particle's mass.
constexpr float kBlastMassCap = 200.0f;
/// The blast lifts particles by half their distance.
constexpr float kBlastLift = 0.5f;

// Newest rope first. The list links ropes without owning them, so a rope has to be unlinked before
// it is deleted.
RopeSim* ropeHead = nullptr;

bool NonNegativeFinite(float value) { return std::isfinite(value) && value >= 0.0f; }
bool PositiveFinite(float value) { return std::isfinite(value) && value > 0.0f; }

float ClampToBounds(float value, float lower, float upper) {
  return value < lower ? lower : (value > upper ? upper : value);
}

}  // namespace

// Setup divides by the ratio and by masses built from the positive values, and Integrate raises 1
// - damping to a power, hence the upper limit of 1. Gravity only has to be finite; it may be
// negative.
bool RopeSimSettings::IsUsable() const {
  return PositiveFinite(massPerLength) && PositiveFinite(segmentRatio) && PositiveFinite(segmentLength) &&
         PositiveFinite(massFalloff) && NonNegativeFinite(damping) && damping <= 1.0f &&
         NonNegativeFinite(constraintSoftness) && NonNegativeFinite(errorReduction) && NonNegativeFinite(friction) &&
         std::isfinite(gravity) && NonNegativeFinite(bendStiffness) && NonNegativeFinite(restSpeed) &&
         NonNegativeFinite(restTime) && iterations >= 1 && iterations <= kMaxRopeIterations;
}

Vector3 RandomVector(float scale) {
  const auto draw = [scale] {
    return scale * (static_cast<float>(RuntimeRand()) / static_cast<float>(kRuntimeRandMax) * 2.0f - 1.0f);
  };
  // Separate statements fix the order of the draws; as arguments of one call they could be
  // evaluated in any order. A draw of 0 gives -scale, the largest draw gives +scale.
  const float x = draw();
  const float y = draw();
  const float z = draw();
  return Vec(x, y, z);
}

RopeSim* RopeSim::Head() { return ropeHead; }

void RopeSim::ShiftAllOrigins(const Vector3& delta) {
  for (RopeSim* rope = ropeHead; rope != nullptr; rope = rope->next_) rope->ShiftOrigin(delta);
}

// The rope must not be on the list yet: registering the head again would link it to itself and
// list walks would not end.
void RopeSim::Register() {
  next_ = ropeHead;
  ropeHead = this;
  particleCount_ = 0;
  planeCount_ = 0;
}

void RopeSim::Unlink() {
  // Walking the links rather than the ropes lets the head be removed like any other entry.
  for (RopeSim** link = &ropeHead; *link != nullptr; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      next_ = nullptr;
      return;
    }
  }
}

// The count stays 0 until the whole layout has succeeded, so after a failure Step and the particle
// loops have nothing to work on. The settings and total length are overwritten even then.
int32_t RopeSim::Setup(const RopeSimSettings& settings, const Vector3& start, const Vector3& startVelocity,
                       uint8_t startDriven, const Vector3& end, const Vector3& endVelocity, uint8_t endDriven) {
  settings_ = settings;
  particleCount_ = 0;
  const Vector3 span = Sub(end, start);
  const float length = span.Length();
  totalLength_ = length;
  // The divisions below need positive ratios and masses; NaN lengths fail the comparisons.
  if (!settings.IsUsable() || !std::isfinite(length) || !startVelocity.IsFinite() || !endVelocity.IsFinite()) {
    return 0;
  }
  if (!(length > kLeastRopeLength) || length < settings.segmentLength) return 0;
  const Vector3 dir = FastNormal(span);
  const float u = 1.0f / settings.segmentRatio;

  int32_t count = 2;
  float first = length;
  // Example with length 100, preferred segment 10 and ratio 1: 45 is not below 10, so the search
  // starts at 25 particles (first segment 4.17) and drops to 11, where the first segment is 10 and
  // passes the limit of 9.5. With length 20, 9 is below 10 and the rope is a single segment.
  if (!(kTwoParticleShare * length < settings.segmentLength)) {
    count = kMaxParticles;
    const auto firstLength = [&](int32_t n) {
      if (n == 2) return length;  // one segment: the whole rope, whatever the ratio
      if (settings.segmentRatio == 1.0f) return length / static_cast<float>(n - 1);
      // Segment lengths form a geometric series that must add up to the rope's length. For length
      // 7, ratio 2 and four particles, u is 0.5 and the first segment 7 x 0.5 / 0.875 = 4,
      // followed by 2 and 1.
      return length * (1.0f - u) / (1.0f - zyn::Pow(u, static_cast<float>(n - 1)));
    };
    first = firstLength(count);
    // A ratio near 1 can make the sum's formula 0 / 0: such counts fall like short ones.
    while (count > 2 && !(first >= kSegmentTolerance * settings.segmentLength)) {
      --count;
      first = firstLength(count);
    }
  }
  minRowLength_ = kMinRowShare * first;

  float along = 0.0f;
  float segment = first;
  float massFactor = 1.0f;
  const Vector3 velocitySpan = Sub(endVelocity, startVelocity);
  for (int32_t i = 0; i < count; ++i) {
    RopeParticle& p = particles_[i];
    p.position = MulAdd(start, dir, along);
    p.velocity = MulAdd(startVelocity, velocitySpan, along / length);
    p.force = Vec(0.0f, 0.0f, 0.0f);
    // A particle carries the mass of the segment that follows it; the last one is weighed as if
    // the series went on for one more segment.
    p.mass = segment * settings.massPerLength * massFactor;
    p.inverseMass = 1.0f / p.mass;
    p.segmentImpulse = 0.0f;
    p.planeImpulse[0] = p.planeImpulse[1] = p.planeImpulse[2] = 0.0f;
    p.restLength = segment;
    p.currentLength = 0.0f;
    p.planeIndex = -1;
    p.driven = 0;
    // A falloff or ratio that drives a mass to 0 or infinity would poison every row.
    if (!PositiveFinite(p.mass) || !PositiveFinite(p.inverseMass) || !p.position.IsFinite()) return 0;
    along += segment;
    segment *= u;
    massFactor *= settings.massFalloff;
  }
  particles_[0].driven = startDriven;
  particles_[count - 1].driven = endDriven;
  // Planes added before Setup are dropped here, so they have to be added after it.
  planeCount_ = 0;
  invDt_ = 0.0f;
  restTimer_ = 0.0f;
  resting_ = 0;
  rowCount_ = 0;
  particleCount_ = count;
  return count;
}

// The order matters: ComputeRhs reads the forces and the rows, Solve needs the right-hand sides,
// and StoreImpulses must save the results before the next BuildRows reads them. A dt of 0 gives an
// inverse of 0 instead of infinity, and free particles stay where they are.
void RopeSim::Step(float dt) {
  if (particleCount_ == 0 || !std::isfinite(dt) || dt < 0.0f) return;
  invDt_ = dt > 0.0f ? 1.0f / dt : 0.0f;
  UpdateRest(dt);
  if (resting_ != 0) return;
  ComputeForces();
  BuildRows();
  ComputeRhs();
  Solve();
  StoreImpulses();
  Integrate(dt);
}

void RopeSim::UpdateRest(float dt) {
  if (settings_.canRest == 0) {
    resting_ = 0;
    restTimer_ = 0.0f;
    return;
  }
  // Squared speeds are compared, which spares the square roots. Driven particles count too, so an
  // owner moving one faster than restSpeed wakes the rope.
  const float limit = settings_.restSpeed * settings_.restSpeed;
  for (int32_t i = 0; i < particleCount_; ++i) {
    if (particles_[i].velocity.LengthSquared() > limit) {
      resting_ = 0;
      restTimer_ = 0.0f;
      return;
    }
  }
  if (resting_ != 0) return;
  // The timer is tested before it grows: with restTime 2 and dt 1, two quiet steps bring it to 2
  // and the third puts the rope to rest.
  if (restTimer_ >= settings_.restTime) {
    resting_ = 1;
    restTimer_ = 0.0f;
  } else {
    restTimer_ += dt;
  }
}

void RopeSim::ComputeForces() {
  for (int32_t i = 0; i < particleCount_; ++i) {
    RopeParticle& p = particles_[i];
    // Adds to the force instead of setting it, so what AddForce gave since the last integration is
    // kept.
    p.force.z -= p.mass * settings_.gravity;
  }
  for (int32_t i = 0; i + 2 < particleCount_; ++i) {
    RopeParticle& a = particles_[i];
    const RopeParticle& mid = particles_[i + 1];
    RopeParticle& c = particles_[i + 2];
    // The product is negative for a straight joint, 0 at a right angle and positive once the rope
    // folds tighter, so bending is resisted only below 90 degrees. With both segments at their
    // rest length of 10 and 60 degrees between them, fold is 50 and the strength half of
    // bendStiffness. The two outer particles get opposite forces, which leaves no net push on the
    // rope.
    const float fold = Dot3(Sub(a.position, mid.position), Sub(c.position, mid.position));
    if (fold > 0.0f) {
      const float strength = fold / (a.restLength * mid.restLength) * settings_.bendStiffness;
      const Vector3 f = Scale(FastNormal(Sub(c.position, a.position)), strength);
      a.force = Sub(a.force, f);
      c.force = Add(c.force, f);
    }
  }
}

// Particle a may be -1 for a row with one free side, but b must be a real particle, since the
// solver indexes it unchecked. The row count isn't checked either: 24 segments and three plane
// rows for each of 25 particles make 99 at most, within kMaxRows.
void RopeSim::AddRow(RowOwner owner, int32_t owningParticle, int32_t a, const Vector3& jacobianA, int32_t b,
                     const Vector3& jacobianB, float bias, float lower, float upper, float lambda, float cfm) {
  const int32_t row = rowCount_++;
  rowOwner_[row] = owner;
  rowParticle_[row] = static_cast<int8_t>(owningParticle);
  particleA_[row] = static_cast<int8_t>(a);
  particleB_[row] = static_cast<int8_t>(b);
  jacobianA_[row] = jacobianA;
  jacobianB_[row] = jacobianB;
  bias_[row] = bias;
  lowerBound_[row] = lower;
  upperBound_[row] = upper;
  lambda_[row] = lambda;
  cfm_[row] = cfm;
}

void RopeSim::BuildRows() {
  rowCount_ = 0;
  const Vector3 zero = Vec(0.0f, 0.0f, 0.0f);
  const float er = settings_.errorReduction;
  for (int32_t i = 0; i + 1 < particleCount_; ++i) {
    RopeParticle& p = particles_[i];
    const RopeParticle& q = particles_[i + 1];
    if (p.driven != 0 && q.driven != 0) continue;
    const Vector3 span = Sub(q.position, p.position);
    const float len = span.Length();
    p.currentLength = len;
    if (!(len >= minRowLength_)) continue;  // slack: the segment may shrink freely
    const Vector3 n = FastNormal(span);
    // The bias is the separation speed the row asks for. With rest length 10, current length 12
    // and errorReduction 0.1 it is -0.2, so the ends close at 0.2 per unit time, less what
    // softness gives away.
    const float stretch = len - p.restLength;
    const float soft = settings_.constraintSoftness;
    if (p.driven == 0 && q.driven == 0) {
      AddRow(RowOwner::kSegment, i, i, Neg(n), i + 1, n, -er * stretch, -phys::kUnbounded, phys::kUnbounded,
             p.segmentImpulse, soft);
    } else if (q.driven != 0) {
      // A driven neighbour can't be pushed, so its known velocity moves into the bias and the row
      // acts on the free particle alone. The branch below does the same for the other end.
      AddRow(RowOwner::kSegment, i, -1, zero, i, Neg(n), -Dot3(n, q.velocity) - er * stretch, -phys::kUnbounded,
             phys::kUnbounded, p.segmentImpulse, soft);
    } else {
      AddRow(RowOwner::kSegment, i, -1, zero, i + 1, n, Dot3(n, p.velocity) - er * stretch, -phys::kUnbounded,
             phys::kUnbounded, p.segmentImpulse, soft);
    }
  }
  for (int32_t i = 0; i < particleCount_; ++i) {
    RopeParticle& p = particles_[i];
    if (p.driven != 0) continue;
    p.planeIndex = -1;
    float deepest = 0.0f;
    for (int32_t j = 0; j < planeCount_; ++j) {
      const float d = Dot3(planes_[j].normal, p.position) - planes_[j].offset;
      // Only the deepest plane gets rows. A distance of exactly 0 counts as contact, and on a tie
      // the later plane wins.
      if (d <= 0.0f && (p.planeIndex < 0 || d <= deepest)) {
        p.planeIndex = static_cast<int8_t>(j);
        deepest = d;
      }
    }
    if (p.planeIndex < 0) continue;
    const Vector3& n = planes_[p.planeIndex].normal;
    Vector3 t1;
    Vector3 t2;
    ManifoldTangents(n, &t1, &t2);
    // Below the allowance the bias is 0 and the row merely stops further sinking. A distance of -3
    // with errorReduction 0.1 asks for an outward speed of 0.3.
    const float push = deepest <= -kPlaneAllowance ? deepest : 0.0f;
    // Gravity is a magnitude; a negative one must not turn the friction box inside out.
    const float grip = std::fabs(p.mass * settings_.friction * settings_.gravity);
    // The lower bound of 0 lets the plane push but never pull. The tangent rows aim at zero
    // sliding speed, within a grip that doesn't depend on the solved normal force.
    AddRow(RowOwner::kPlaneNormal, i, -1, zero, i, n, -er * push, 0.0f, phys::kUnbounded, p.planeImpulse[0], 0.0f);
    AddRow(RowOwner::kPlaneTangent1, i, -1, zero, i, t1, 0.0f, -grip, grip, p.planeImpulse[1], 0.0f);
    AddRow(RowOwner::kPlaneTangent2, i, -1, zero, i, t2, 0.0f, -grip, grip, p.planeImpulse[2], 0.0f);
  }
}

void RopeSim::ComputeRhs() {
  const auto term = [this](int32_t particle, const Vector3& jacobian) {
    if (particle < 0) return 0.0f;
    const RopeParticle& p = particles_[particle];
    // Velocity over dt plus force over mass: the acceleration still to be corrected along the row.
    // The solved lambdas are therefore forces, and velocityChange_ holds accelerations until
    // Integrate multiplies them by dt.
    return Dot3(jacobian, Add(Scale(p.force, p.inverseMass), Scale(p.velocity, invDt_)));
  };
  for (int32_t row = 0; row < rowCount_; ++row) {
    rhs_[row] = invDt_ * bias_[row] - term(particleA_[row], jacobianA_[row]) - term(particleB_[row], jacobianB_[row]);
  }
}

// Seeds velocityChange_ with the effect of last step's impulses. Solve relies on it matching the
// lambdas exactly, as it later adds only their changes. The diagonal for two free particles of
// mass 2 and a unit normal is 0.5 + 0.5 = 1 before softness.
void RopeSim::WarmStart() {
  for (int32_t i = 0; i < particleCount_; ++i) velocityChange_[i] = Vec(0.0f, 0.0f, 0.0f);
  for (int32_t row = 0; row < rowCount_; ++row) {
    float diagonal = cfm_[row] * invDt_;
    if (const int32_t a = particleA_[row]; a >= 0) {
      velocityChange_[a] = MulAdd(velocityChange_[a], jacobianA_[row], particles_[a].inverseMass * lambda_[row]);
      diagonal += particles_[a].inverseMass * jacobianA_[row].LengthSquared();
    }
    const int32_t b = particleB_[row];
    velocityChange_[b] = MulAdd(velocityChange_[b], jacobianB_[row], particles_[b].inverseMass * lambda_[row]);
    diagonal += particles_[b].inverseMass * jacobianB_[row].LengthSquared();
    // A row nothing can answer stays out of the sweeps.
    invDiagonal_[row] = diagonal > 0.0f ? 1.0f / diagonal : 0.0f;
  }
}

void RopeSim::Solve() {
  WarmStart();
  for (int32_t sweep = 0; sweep < settings_.iterations; ++sweep) {
    // Each row sees the changes made by the rows before it in the same sweep. Plane rows are built
    // after the segment rows, so they have the last word in a sweep.
    for (int32_t row = 0; row < rowCount_; ++row) {
      const int32_t a = particleA_[row];
      const int32_t b = particleB_[row];
      float d = rhs_[row] - cfm_[row] * invDt_ * lambda_[row] - Dot3(jacobianB_[row], velocityChange_[b]);
      if (a >= 0) d -= Dot3(jacobianA_[row], velocityChange_[a]);
      // The total is clamped, not the correction, so a row can take back earlier push. A plane
      // normal at 2 with a correction of -3 ends at 0, a change of -2.
      const float updated = ClampToBounds(lambda_[row] + invDiagonal_[row] * d, lowerBound_[row], upperBound_[row]);
      const float change = updated - lambda_[row];
      if (a >= 0) velocityChange_[a] = MulAdd(velocityChange_[a], jacobianA_[row], particles_[a].inverseMass * change);
      velocityChange_[b] = MulAdd(velocityChange_[b], jacobianB_[row], particles_[b].inverseMass * change);
      lambda_[row] = updated;
    }
  }
}

void RopeSim::StoreImpulses() {
  for (int32_t row = 0; row < rowCount_; ++row) {
    // The owner isn't always a particle the row acts on: when a segment's first particle is
    // driven, the row moves the second, yet the impulse belongs to the first.
    RopeParticle& p = particles_[rowParticle_[row]];
    switch (rowOwner_[row]) {
      case RowOwner::kSegment: p.segmentImpulse = lambda_[row]; break;
      case RowOwner::kPlaneNormal: p.planeImpulse[0] = lambda_[row]; break;
      case RowOwner::kPlaneTangent1: p.planeImpulse[1] = lambda_[row]; break;
      case RowOwner::kPlaneTangent2: p.planeImpulse[2] = lambda_[row]; break;
    }
  }
}

void RopeSim::Integrate(float dt) {
  // The power makes damping independent of step size: damping 0.1 keeps 0.81 over one step of 2,
  // the same as over two steps of 1.
  const float keep = zyn::Pow(1.0f - settings_.damping, dt);
  for (int32_t i = 0; i < particleCount_; ++i) {
    RopeParticle& p = particles_[i];
    if (p.driven == 0) {
      const Vector3 accel = Add(Scale(p.force, p.inverseMass), velocityChange_[i]);
      p.velocity = Scale(MulAdd(p.velocity, accel, dt), keep);
      // Uses the velocity just updated, so the solver's correction already acts on this step's
      // movement.
      p.position = MulAdd(p.position, p.velocity, dt);
    }
    // Driven particles gather gravity too; clearing them keeps their sums from growing.
    p.force = Vec(0.0f, 0.0f, 0.0f);
  }
}

void RopeSim::ProjectLengths() {
  // Runs from the far end so that each particle is placed against a neighbour already settled; the
  // last particle isn't moved by this pass. With rest length 10 and a span of 12 the particle
  // moves 2 towards its neighbour. Velocities stay as they are.
  for (int32_t i = particleCount_ - 2; i >= 0; --i) {
    RopeParticle& p = particles_[i];
    if (p.driven != 0) continue;
    const Vector3 span = Sub(p.position, particles_[i + 1].position);
    const float len = span.Length();
    if (len >= minRowLength_) p.position = MulAdd(p.position, FastNormal(span), p.restLength - len);
  }
  for (int32_t i = 0; i < particleCount_; ++i) {
    RopeParticle& p = particles_[i];
    if (p.planeIndex < 0) continue;
    const RopePlane& plane = planes_[p.planeIndex];
    const float d = Dot3(plane.normal, p.position) - plane.offset;
    // Lifts the particle only up to the allowance: a distance of -3 moves it by 2 and ends at -1.
    // Running after the length pass, this may change segment lengths again.
    if (d < -kPlaneAllowance) p.position = MulAdd(p.position, plane.normal, -(d + kPlaneAllowance));
  }
}

void RopeSim::AddForce(const Vector3& force) {
  for (int32_t i = 0; i < particleCount_; ++i) {
    if (particles_[i].driven == 0) particles_[i].force = Add(particles_[i].force, force);
  }
}

// Changes velocities at once, without waiting for a step. The impulse is divided by each
// particle's mass, so light ones gain more speed, and a particle exactly on the radius is
// included.
void RopeSim::AddImpulseInRadius(const Vector3& centre, float radius, const Vector3& impulse) {
  if (!HasTwoParticles()) return;
  for (int32_t i = 0; i < particleCount_; ++i) {
    RopeParticle& p = particles_[i];
    if (p.driven == 0 && Sub(p.position, centre).LengthSquared() <= radius * radius) {
      p.velocity = MulAdd(p.velocity, impulse, p.inverseMass);
    }
  }
}

void RopeSim::ApplyBlast(const Vector3& centre, float radius, float strength) {
  // A zero radius would divide by itself below.
  if (!HasTwoParticles() || !(radius > 0.0f)) return;
  const Vector3& first = particles_[0].position;
  const Vector3& last = particles_[particleCount_ - 1].position;
  const float lo[3] = {std::fmin(first.x, last.x), std::fmin(first.y, last.y), std::fmin(first.z, last.z)};
  const float hi[3] = {std::fmax(first.x, last.x), std::fmax(first.y, last.y), std::fmax(first.z, last.z)};
  const float c[3] = {centre.x, centre.y, centre.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (hi[axis] < c[axis] - radius || lo[axis] > c[axis] + radius) return;
  }
  for (int32_t i = 0; i < particleCount_; ++i) {
    RopeParticle& p = particles_[i];
    if (p.driven != 0) continue;
    const float t = Sub(p.position, centre).Length();
    if (!(t <= radius)) continue;
    Vector3 dir = Sub(p.position, centre);
    // The lift tilts the push upwards: an offset of (10, 0, 0) becomes (10, 0, 5) before it is
    // normalised.
    dir.z += kBlastLift * t;
    // A particle at the centre itself is thrown straight up.
    dir = dir.IsNormalizable() ? FastNormal(dir) : Vec(0.0f, 0.0f, 1.0f);
    // Falls off linearly, from full strength at the centre to 0 at the radius. Through the cap
    // below, a light particle gains at most 200 units of speed: at mass 0.5 the force stops at
    // 100.
    const float push = (1.0f - t / radius) * p.restLength * kBlastArea * kBlastScale * strength;
    const float force = std::fmin(push, kBlastMassCap * p.mass);
    p.velocity = MulAdd(p.velocity, dir, force * p.inverseMass);
  }
}

void RopeSim::Jitter(float scale) {
  for (int32_t i = 0; i < particleCount_; ++i) {
    particles_[i].velocity = Add(particles_[i].velocity, RandomVector(scale));
  }
}

// Masses and minRowLength_ stay as Setup made them, and no particle moves; the next steps pull the
// rope towards the new lengths.
void RopeSim::SetLength(float length) {
  totalLength_ = length;
  if (particleCount_ == 0) return;
  const float each = length / static_cast<float>(particleCount_);
  for (int32_t i = 0; i < particleCount_; ++i) particles_[i].restLength = each;
}

void RopeSim::PlaceStraight(const Vector3& a, const Vector3& b) {
  if (particleCount_ == 0) return;
  const Vector3 span = Sub(b, a);
  const float gaps = static_cast<float>(particleCount_ - 1);
  for (int32_t i = 0; i < particleCount_; ++i) {
    particles_[i].position = gaps > 0.0f ? MulAdd(a, span, static_cast<float>(i) / gaps) : a;
  }
  // Sets the end exactly, free of the rounding in the interpolation. Velocities and rest lengths
  // aren't touched.
  particles_[particleCount_ - 1].position = particleCount_ > 1 ? b : a;
}

// Measures the positions as they are now, unlike a particle's currentLength, which dates from the
// last step.
float RopeSim::CurrentLength() const {
  float sum = 0.0f;
  for (int32_t i = 0; i + 1 < particleCount_; ++i) {
    sum += Sub(particles_[i + 1].position, particles_[i].position).Length();
  }
  return sum;
}

// The normal must have unit length, because its product with a position minus the offset is used
// as a distance. Free space is the side where that distance is positive.
void RopeSim::AddPlane(const Vector3& normal, float offset) {
  if (planeCount_ >= kMaxPlanes) return;
  planes_[planeCount_].normal = normal;
  planes_[planeCount_].offset = offset;
  ++planeCount_;
}

int32_t RopeSim::GetPlanes(Vector3* normals, float* offsets) const {
  for (int32_t j = 0; j < planeCount_; ++j) {
    normals[j] = planes_[j].normal;
    offsets[j] = planes_[j].offset;
  }
  return planeCount_;
}

void RopeSim::ShiftOrigin(const Vector3& delta) {
  for (int32_t i = 0; i < particleCount_; ++i) particles_[i].position = Add(particles_[i].position, delta);
  // Moving the offset along keeps each distance to the plane: with normal (0, 0, 1), offset 5 and
  // a shift of 10 in z, a particle at height 6 goes to 16 and the offset to 15, still 1 apart.
  for (int32_t j = 0; j < planeCount_; ++j) planes_[j].offset += Dot3(planes_[j].normal, delta);
}

Vector3 RopeSim::GetFirstOffPlanePosition() const {
  if (particleCount_ == 0) return Vector3{};
  for (int32_t i = 0; i < particleCount_; ++i) {
    // Contacts date from the last step that built rows; straight after Setup no particle has one.
    if (particles_[i].planeIndex == -1) return particles_[i].position;
  }
  return particles_[0].position;
}

Vector3 RopeSim::GetLastOffPlanePosition() const {
  if (particleCount_ == 0) return Vector3{};
  for (int32_t i = particleCount_ - 1; i >= 0; --i) {
    if (particles_[i].planeIndex == -1) return particles_[i].position;
  }
  return particles_[particleCount_ - 1].position;
}

// The velocity should match the movement, since BuildRows feeds it to the neighbouring segments.
// Call it before Step so that the rows see the new place.
void RopeSim::DriveParticle(int32_t index, const Vector3& position, const Vector3& velocity) {
  if (index < 0 || index >= particleCount_) return;
  particles_[index].position = position;
  particles_[index].velocity = velocity;
  particles_[index].driven = 1;
}

// Also frees the ends that Setup marked as driven; they go on with the velocity they were last
// given.
void RopeSim::ClearDriven() {
  for (int32_t i = 0; i < particleCount_; ++i) particles_[i].driven = 0;
}

}  // namespace zyn
