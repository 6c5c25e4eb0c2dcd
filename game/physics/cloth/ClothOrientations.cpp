// Rebuilding the free particles' rotations from the deformed shape, and the piece's levels.

#include <cfloat>
#include <initializer_list>

#include "game/physics/cloth/ClothMath.h"
#include "game/physics/cloth/ClothPiece.h"

namespace zyn {
namespace {

using cloth::Scale;
using cloth::Sub;

constexpr Quaternion kIdentity{0.0f, 0.0f, 0.0f, 1.0f};

// The fourth lane is zeroed, so the definition's rest[3] stays out of the edge vectors.
Vector3 RestPosition(const ClothParticleDef& def) { return {def.rest[0], def.rest[1], def.rest[2], 0.0f}; }

Quaternion OrientationOf(const ClothParticle& particle) {
  Matrix m;
  m.SetAxes(particle.rows[0], particle.rows[1], particle.rows[2]);
  Quaternion q;
  q.FromMatrix(m);
  return q;
}

void SetRows(ClothParticle& particle, const Quaternion& q) {
  Matrix m;
  QuaternionToMatrix(&m, q);
  // Only the rotation rows are replaced; the position is a separate member and stays as simulated.
  for (int r = 0; r < 3; ++r) particle.rows[r] = Vector3{m.m[r][0], m.m[r][1], m.m[r][2], m.m[r][3]};
}

// Writes q, or with the blend flag the interpolation from the current orientation towards q.
void WriteOrientation(const ClothPiece& piece, ClothParticle& particle, const Quaternion& q) {
  if (!piece.blend) {
    SetRows(particle, q);
    return;
  }
  Quaternion blended;
  QuaternionSlerp(&blended, OrientationOf(particle), q, piece.blendWeight);
  SetRows(particle, blended);
}

// Gives each free particle the normalised sum of its edges' rotations from rest to current
// direction. The identity seed counts as one more vote and damps the turn: a single edge with r =
// (0, 0, 0.707, 0.707) sums to (0, 0, 0.707, 1.707), which normalises to (0, 0, 0.383, 0.924),
// half the angle.
void EdgeAverage(ClothPiece& piece, const ClothPieceDef& def, const Quaternion& toReference) {
  // The array has a fixed size, so particleCount must not exceed kMaxClothParticles.
  Quaternion sums[kMaxClothParticles];
  for (uint32_t i = 0; i < piece.particleCount; ++i) sums[i] = kIdentity;
  for (uint32_t e = 0; e < piece.edgeCount; ++e) {
    const ClothEdgeDef& edge = piece.edgeDefs[e];
    const Vector3 rest = Sub(RestPosition(def.particles.Get()[edge.b]), RestPosition(def.particles.Get()[edge.a]));
    // Undoing the reference rotation first keeps a turn of the whole piece from counting as
    // deformation; the multiplication by piece.reference below puts it back.
    const Vector3 current =
        QuaternionRotate(toReference, Sub(piece.particles[edge.b].position, piece.particles[edge.a].position));
    Quaternion r;
    r.FromTwoVectors(rest, current);
    for (uint16_t end : {edge.a, edge.b}) {
      sums[end] = Quaternion{sums[end].x + r.x, sums[end].y + r.y, sums[end].z + r.z, sums[end].w + r.w};
    }
  }
  for (uint32_t i = 0; i < piece.particleCount; ++i) {
    ClothParticle& particle = piece.particles[i];
    if (particle.pinned) continue;
    Quaternion sum = sums[i];
    const float squared = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z + sum.w * sum.w;
    // Opposed rotations can cancel to almost nothing, and bad positions can give NaN or infinity;
    // both fall back to the identity instead of spreading through the division.
    if (squared > FLT_MIN && std::isfinite(squared)) {
      const float inverse = 1.0f / std::sqrt(squared);
      sum = Quaternion{sum.x * inverse, sum.y * inverse, sum.z * inverse, sum.w * inverse};
    } else {
      sum = kIdentity;
    }
    Quaternion q;
    QuaternionMultiply(&q, piece.reference, sum);
    WriteOrientation(piece, particle, q);
  }
}

Vector3 CacheVector(const ClothOrientationCache& cache, uint32_t j) {
  const Matrix& m = cache.vectors[j / 4];
  return {m.m[0][j % 4], m.m[1][j % 4], m.m[2][j % 4], 0.0f};
}

// Sums the outer products of cached rest vectors and matching current vectors, then reads the
// local rotation from that matrix. Both sets must have the same order: edge directions first, then
// the cross products of neighbouring edges.
void Fit(ClothPiece& piece, const ClothPieceDef& def, const ClothOrientationCache* cache, const Quaternion& toReference) {
  for (uint32_t i = 0; i < piece.particleCount; ++i) {
    ClothParticle& particle = piece.particles[i];
    if (particle.pinned) continue;
    // Half the cached vectors are edge directions and half are cross products, so a count of 8
    // means 4 edges. A count of zero leaves the particle's rows as they were.
    const uint32_t edges = cache[i].count / 2;
    if (edges == 0) continue;
    // The first list entry is skipped just as in FillClothOrientationCache, so entry j matches
    // cached vector j.
    const ClothIncidentEntry* entries = def.particles.Get()[i].incident.Get() + 1;
    Vector3 current[kMaxClothIncidentVectors];
    for (uint32_t j = 0; j < edges; ++j) {
      const ClothEdgeDef& edge = piece.edgeDefs[static_cast<uint32_t>(entries[j].edge)];
      // Picking the far end makes the direction point away from this particle, whichever way the
      // edge was defined.
      const uint16_t other = edge.a == i ? edge.b : edge.a;
      Vector3 direction = QuaternionRotate(toReference, Sub(piece.particles[other].position, particle.position));
      direction.NormalizeOrZero();
      current[j] = direction;
    }
    // The last edge wraps round to the first: with 4 edges, vector 7 is the cross product of
    // directions 3 and 0. A single edge is crossed with itself and adds nothing.
    for (uint32_t j = 0; j < edges; ++j) current[edges + j] = Cross(current[j], current[(j + 1) % edges]);
    Matrix m{};
    for (uint32_t j = 0; j < 2 * edges; ++j) {
      const Vector3 rest = CacheVector(cache[i], j);
      const float restLanes[3] = {rest.x, rest.y, rest.z};
      const float currentLanes[3] = {current[j].x, current[j].y, current[j].z};
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m.m[r][c] += restLanes[r] * currentLanes[c];
      }
    }
    Quaternion local;
    local.FromMatrix(m);
    Quaternion q;
    QuaternionMultiply(&q, piece.reference, local);
    WriteOrientation(piece, particle, q);
  }
}

// Orients each free parent by turning the grandparent's rotation through the bend between the two
// successive segments. Level order matters, because a grandparent's rows must be final before they
// are read here. With several children, the last one visited decides the parent's rows. Neither
// the reference rotation nor the blend weight is applied in this mode.
void Chain(ClothPiece& piece, const ClothPieceDef& def) {
  for (uint32_t i = 0; i < piece.particleCount; ++i) {
    const uint16_t j = piece.levelOrder[i];
    ClothParticle& particle = piece.particles[j];
    const int16_t p = piece.parents[j];
    if (particle.pinned || p < 0) continue;
    ClothParticle& parent = piece.particles[p];
    // A pinned parent keeps its own rows, and its child simply takes them over below until a child
    // of its own replaces them.
    if (!parent.pinned) {
      const int16_t g = piece.parents[p];
      if (g < 0) continue;
      const ClothParticle& grandparent = piece.particles[g];
      Quaternion arc;
      arc.FromTwoVectors(Sub(parent.position, grandparent.position), Sub(particle.position, parent.position));
      Quaternion q;
      QuaternionMultiply(&q, arc, OrientationOf(grandparent));
      SetRows(parent, q);
      // A last-level particle has no child to orient it, so it copies its parent. With 4 levels, a
      // level 2 particle stops here after setting level 1, while a level 3 particle sets level 2
      // and then copies those rows.
      if (def.particles.Get()[j].level + 1u != def.levelCount) continue;
    }
    for (int r = 0; r < 3; ++r) particle.rows[r] = parent.rows[r];
  }
}

}  // namespace

void ClothPiece::UpdateOrientations(const ClothPieceDef& def, const ClothOrientationCache* cache) {
  if ((flags & kClothPieceActive) == 0) return;
  Quaternion toReference;
  // The conjugate is the inverse only while the reference has unit length.
  QuaternionConjugate(&toReference, reference);
  // A mode outside these three leaves the rows untouched.
  switch (static_cast<ClothOrientationMode>(orientationMode)) {
    case ClothOrientationMode::kEdgeAverage:
      EdgeAverage(*this, def, toReference);
      return;
    case ClothOrientationMode::kFit:
      Fit(*this, def, cache, toReference);
      return;
    case ClothOrientationMode::kChain:
      Chain(*this, def);
      return;
  }
}

// Every particle's level must be below levelCount, or it gets no slot in levelOrder, which Chain
// reads up to particleCount. Edge masses depend on the inverse masses set here, so they are stale
// until UpdateEdgeMasses runs again.
void ClothPiece::SetUpLevels(const ClothPieceDef& def) {
  uint32_t written = 0;
  for (uint32_t level = 0; level < def.levelCount; ++level) {
    for (uint32_t i = 0; i < particleCount; ++i) {
      if (def.particles.Get()[i].level == level) levelOrder[written++] = static_cast<uint16_t>(i);
    }
  }
  for (uint32_t i = 0; i < particleCount; ++i) {
    const ClothParticleDef& source = def.particles.Get()[i];
    ClothParticle& particle = particles[i];
    parents[i] = -1;
    if (source.pinned == 1) continue;
    for (uint32_t e = 0; e < edgeCount; ++e) {
      const ClothEdgeDef& edge = edgeDefs[e];
      if (edge.a != i && edge.b != i) continue;
      const uint16_t other = edge.a == i ? edge.b : edge.a;
      // Adding one to the other end's level, instead of subtracting from this one, means that a
      // free level 0 particle finds no parent.
      if (def.particles.Get()[other].level + 1u == source.level) {
        parents[i] = static_cast<int16_t>(other);
        break;
      }
    }
    // The share stays below one half, so the divisor cannot reach zero through it. With 4 levels
    // and a mass scale of 1, level 2 has share 0.25 and inverse mass 1.333; level 3 has 0.375 and
    // 1.6.
    const float share = static_cast<float>(source.level) / (2.0f * static_cast<float>(def.levelCount));
    particle.inverseMass = 1.0f / (massScale * (1.0f - share));
  }
}

}  // namespace zyn
