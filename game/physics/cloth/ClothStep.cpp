// The cloth substep: forces, edge limits, pose pull, velocity iterations, colliders,
// integration and position correction.

#include <cmath>
#include <initializer_list>

#include "platform/processor/PortableMath.h"
#include "game/physics/cloth/ClothMath.h"
#include "game/physics/cloth/ClothPiece.h"

namespace zyn {
namespace {

using cloth::Add;
using cloth::AddScaled;
using cloth::Scale;
using cloth::Sub;

/// Components strictly inside this count as zero in the edge wind's parallel test.
constexpr float kEdgeWindParallel = 1.0f / 16384.0f;
/// Share of the squared edge length in the edge wind force.
constexpr float kEdgeWindFactor = 0.1f;

// The bounds are strict, so a component of exactly 1/16384 does not count as near zero, and
// neither does a NaN.
bool AllNearZero(const Vector3& v) {
  return v.x > -kEdgeWindParallel && v.x < kEdgeWindParallel && v.y > -kEdgeWindParallel && v.y < kEdgeWindParallel &&
         v.z > -kEdgeWindParallel && v.z < kEdgeWindParallel;
}

// An impulse P on the edge from a to b: a loses, b gains, each by its inverse mass share.
void ApplyImpulse(ClothPiece& piece, const ClothEdgeDef& def, const Vector3& impulse) {
  ClothParticle& a = piece.particles[def.a];
  ClothParticle& b = piece.particles[def.b];
  // A pinned end keeps its velocity while the free end takes its own share only. With an inverse
  // mass of 2 and a mass scale of 4, an impulse of 1 changes the free end's velocity by 0.5.
  if (!a.pinned) a.velocity = AddScaled(a.velocity, impulse, -(a.inverseMass / piece.massScale));
  if (!b.pinned) b.velocity = AddScaled(b.velocity, impulse, b.inverseMass / piece.massScale);
}

// Runs first in a substep because it refreshes the pinned flags that the later passes read.
// Velocity is damped before gravity is added, so the gravity of this substep is not damped until
// the next one.
void ParticleForces(ClothPiece& piece, float dt, float dampingFactor) {
  const Vector3 wind = piece.wind;
  const bool particleWind = wind.LengthSquared() > 0.0f && (piece.flags & kClothPieceEdgeWind) == 0;
  const Vector3 windDirection = particleWind ? Scale(wind, 1.0f / cloth::Length(wind)) : wind;
  for (uint32_t i = 0; i < piece.particleCount; ++i) {
    ClothParticle& particle = piece.particles[i];
    // The negated comparison pins zero, negative and NaN inverse masses alike, which lets PosePull
    // divide by the inverse mass of unpinned particles.
    particle.pinned = !(particle.inverseMass > 0.0f);
    if (particle.pinned) continue;
    particle.velocity = Add(Scale(particle.velocity, dampingFactor), Vector3{0.0f, 0.0f, piece.gravity * dt, 0.0f});
    if (!particleWind || particle.normal.IsZero()) continue;
    Vector3 n = particle.normal;
    // The normal is turned to the downwind side, so the cloth reacts alike whichever way its
    // normal points. Wind (2, 0, 0) on normal (1, 0, 0) gives 2 + 2 = 4 along x; wind along the
    // surface gives nothing.
    if (Dot3(wind, n) < 0.0f) n = Scale(n, -1.0f);
    const Vector3 force = Add(Scale(wind, Dot3(windDirection, n)), Scale(n, Dot3(wind, n)));
    particle.velocity = AddScaled(particle.velocity, force, particle.inverseMass / piece.massScale * dt);
  }
}

// Pushes both ends of an edge by the wind that crosses it. The caller makes sure the wind is not
// zero, since its length is a divisor here.
void EdgeWind(ClothPiece& piece, const ClothEdgeDef& def, const Vector3& direction, float length, float dt) {
  const Vector3 wind = piece.wind;
  const Vector3 u = Scale(wind, 1.0f / cloth::Length(wind));
  const Vector3 across = Cross(u, direction);
  if (AllNearZero(direction) || AllNearZero(across)) return;
  // For a unit direction this is the part of u at right angles to the edge, so its length is the
  // sine of the angle between them. An edge of length 2 square to the wind gets a force of 0.1 * 4
  // * 1 = 0.4 along the wind.
  const Vector3 m = Cross(direction, across);
  const float facing = Dot3(Scale(u, -1.0f), m);
  const Vector3 force = Scale(m, kEdgeWindFactor * length * length * facing * facing);
  const float windSpeed = cloth::Length(wind);
  for (uint16_t end : {def.a, def.b}) {
    ClothParticle& particle = piece.particles[end];
    if (particle.pinned) continue;
    // The relative speed is capped at the wind's own, so a particle moving against the wind is not
    // pushed harder than one at rest.
    const float speed = std::fmin(windSpeed, cloth::Length(Sub(wind, particle.velocity)));
    particle.velocity =
        AddScaled(particle.velocity, force, speed * particle.edgeShare * particle.inverseMass / piece.massScale * dt);
  }
}

// Decides which limit, if any, each edge is held to in this substep, and sets the impulse bounds
// and target speed that VelocityIterations works with. A shortened edge may only push its ends
// apart, a stretched one only pull them together.
void SetUpEdges(ClothPiece& piece, float dt, float k) {
  const bool edgeWind = piece.wind.LengthSquared() > 0.0f && (piece.flags & kClothPieceEdgeWind) != 0;
  for (uint32_t e = 0; e < piece.edgeCount; ++e) {
    const ClothEdgeDef& def = piece.edgeDefs[e];
    ClothEdge& edge = piece.edges[e];
    const Vector3 d = Sub(piece.particles[def.b].position, piece.particles[def.a].position);
    const float length = cloth::Length(d);
    // Ends that coincide get a fixed direction along z, which avoids a division by zero.
    const Vector3 direction = length != 0.0f ? Scale(d, 1.0f / length) : Vector3{0.0f, 0.0f, 1.0f, 0.0f};
    if (edgeWind) EdgeWind(piece, def, direction, length, dt);
    const float t = piece.Tolerance(def);
    float violation = 0.0f;
    // The minimum is tested first and wins if both limits apply; a negative limit is off. The
    // margin affects the test but not the violation. With a tolerance of 0.1 and a rest length of
    // 10 the limit is 11, so a length of 12 gives a violation of 1 and a bias of -k, a closing
    // speed.
    if (edge.minLength >= 0.0f && length < (1.0f - t) * edge.minLength + kClothLimitMargin) {
      edge.lower = 0.0f;
      edge.upper = kClothUnbounded;
      violation = length - (1.0f - t) * edge.minLength;
    } else if (edge.restLength >= 0.0f && length > (1.0f + t) * edge.restLength - kClothLimitMargin) {
      edge.lower = -kClothUnbounded;
      edge.upper = 0.0f;
      violation = length - (1.0f + t) * edge.restLength;
    } else {
      edge.lower = edge.upper = 0.0f;
      continue;
    }
    edge.direction = direction;
    edge.bias = -violation * k;
    if (!piece.particles[def.a].pinned || !piece.particles[def.b].pinned) {
      // The impulse total carried over from earlier iterations is applied up front, so the solver
      // starts from it instead of from zero.
      ApplyImpulse(piece, def, Scale(direction, edge.accumulated * edge.effectiveMass));
    }
  }
}

void PosePull(ClothPiece& piece, float k) {
  if (!(piece.posePull > 0.0f)) return;
  for (uint32_t i = 0; i < piece.particleCount; ++i) {
    ClothParticle& particle = piece.particles[i];
    if (particle.pinned) continue;
    particle.velocity = AddScaled(particle.velocity, Sub(particle.poseTarget, particle.position),
                                  piece.posePull * k / particle.inverseMass);
  }
}

// Solves the edges one after another, each seeing the velocities left by those before it; more
// iterations spread a correction further through the cloth.
void VelocityIterations(ClothPiece& piece) {
  for (uint32_t iteration = 0; iteration < piece.velocityIterations; ++iteration) {
    for (uint32_t e = 0; e < piece.edgeCount; ++e) {
      const ClothEdgeDef& def = piece.edgeDefs[e];
      ClothEdge& edge = piece.edges[e];
      const Vector3 relative = Sub(piece.particles[def.b].velocity, piece.particles[def.a].velocity);
      const float delta = edge.bias - Dot3(relative, edge.direction);
      // The running total is bounded, not the single increment, so a later pass can take back an
      // earlier excess. With an upper bound of 0, a total of -3 and a delta of 5, the increment is
      // 3 and the total ends at 0.
      const float increment = cloth::Clamp(delta, edge.lower - edge.accumulated, edge.upper - edge.accumulated);
      edge.accumulated += increment;
      ApplyImpulse(piece, def, Scale(edge.direction, edge.effectiveMass * increment));
    }
  }
}

void Integrate(ClothPiece& piece, float dt) {
  for (uint32_t i = 0; i < piece.particleCount; ++i) {
    ClothParticle& particle = piece.particles[i];
    if (particle.pinned) continue;
    const float w = particle.position.w;
    particle.position = AddScaled(particle.position, particle.velocity, dt);
    // The w component is put back, so the vector addition cannot alter it.
    particle.position.w = w;
  }
}

// Pulls overstretched edges together by moving positions directly, leaving velocities alone;
// minimum lengths are not handled here. Colliders run after each pass, so they have the last word
// over the edges.
void PositionIterations(ClothPiece& piece) {
  for (uint32_t iteration = 0; iteration < piece.positionIterations; ++iteration) {
    for (uint32_t e = 0; e < piece.edgeCount; ++e) {
      const ClothEdgeDef& def = piece.edgeDefs[e];
      ClothParticle& a = piece.particles[def.a];
      ClothParticle& b = piece.particles[def.b];
      const Vector3 d = Sub(b.position, a.position);
      const float length = cloth::Length(d);
      const float limit = (1.0f + piece.Tolerance(def)) * piece.edges[e].restLength;
      // A negative rest length turns the limit off, as in the edge set-up (and never divides).
      if (piece.edges[e].restLength < 0.0f || !(length > limit) || length == 0.0f) continue;
      // With a length of 12 and a limit of 11 this is a vector as long as the effective mass,
      // pointing from b to a. Adding it to b and subtracting it from a brings them closer.
      const Vector3 correction = Scale(d, piece.edges[e].effectiveMass * (limit - length) / length);
      if (!a.pinned) a.position = AddScaled(a.position, correction, -(a.inverseMass / piece.massScale));
      if (!b.pinned) b.position = AddScaled(b.position, correction, b.inverseMass / piece.massScale);
    }
    piece.CollidePositions();
  }
}

}  // namespace

void ClothPiece::Simulate() {
  const uint32_t substeps = substepCount * substepMultiplier;
  // A product of zero leaves the particles where they are and avoids dividing by it, but the
  // pending time is still cleared.
  if (substeps > 0) {
    const float dt = stepTime / static_cast<float>(substeps);
    for (uint32_t i = 0; i < substeps; ++i) Substep(dt);
  }
  pendingTime = 0;
}

void ClothPiece::Substep(float dt) {
  // The power makes the result independent of how time is cut up: two half steps leave the same
  // share as one whole. At softness 0.75 and dt 0.5, b is 0.5 and k is 1, so moving at k times an
  // error for dt removes half of it. Softness 0 gives k = 0, softness 1 gives 1/dt.
  const float b = zyn::Pow(cloth::Clamp(1.0f - softness, 0.0f, 1.0f), dt);
  const float k = (1.0f - b) / dt;
  const float dampingFactor = zyn::Pow(cloth::Clamp(1.0f - damping, 0.0f, 1.0f), dt);
  ParticleForces(*this, dt, dampingFactor);
  SetUpEdges(*this, dt, k);
  PosePull(*this, k);
  VelocityIterations(*this);
  // Colliders correct the velocities after the edges have, and before Integrate turns those
  // velocities into movement.
  for (uint32_t c = 0; c < colliderCount; ++c) {
    if (colliders[c].mode == kClothCollideEdges) {
      CollideEdgesVelocity(colliders[c], k);
    } else {
      CollideParticlesVelocity(colliders[c], k);
    }
  }
  Integrate(*this, dt);
  PositionIterations(*this);
}

}  // namespace zyn
