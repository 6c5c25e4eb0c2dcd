/*
 * Builds the pieces of a trail ribbon: quads that share an edge with their newer neighbour, a
 * texture coordinate carried from joint to joint, and control points for the emitter's recent
 * path. The row is state the caller threads through the joints, each step starting where the last
 * one ended. The path points come from a history of particle indices on the emitter, resolved
 * again at each use.
 */
#include "engine/fx/process/TrailJoints.h"

#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/ParticleSteps.h"

namespace zyn {

namespace {

constexpr int kParamFixedRow = 14;
/// A row a little past the texture's end still reads its last texels; wrap only beyond that.
constexpr float kRowWrap = 1.05f;

float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector4 Edge(const Particle& p) {
  const Vector4& a = p.view.corners[0];
  const Vector4& b = p.view.corners[1];
  return {b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
}

/// The remembered particle at `slot` of the history while it is still alive, else null.
const Particle* Remembered(const EmitterInstance& e, int slot) {
  const Particle* p = e.particles.GetRecord(e.rememberedParticles[slot]);
  return p != nullptr && p->IsAlive() ? p : nullptr;
}

}  // namespace

TrailRow StartTrailRow(const EmitterInstance& e) {
  TrailRow row;
  GetTrailUVs(e.scrollV, e.scrollU, row.uv);
  return row;
}

void JoinToPrevious(Particle& joint, const Particle& newer) {
  // A negative dot product means the edges lie more than 90 degrees apart; without the swap such a
  // quad would cross over itself.
  const bool against = Dot(Edge(joint), Edge(newer)) < 0.0f;
  joint.view.corners[2] = newer.view.corners[against ? 0 : 1];
  joint.view.corners[3] = newer.view.corners[against ? 1 : 0];
}

void CopySideBlock(Particle& joint, const Particle& newer) {
  joint.view.cornerColours[2] = newer.view.cornerColours[1];
  joint.view.cornerColours[3] = newer.view.cornerColours[0];
}

void TrailTextureRow(TrailRow& row, const EmitterDefinition& d, const EmitterInstance& e, Particle& joint,
                     float length, float total) {
  const float oldV = row.uv[1];
  float advance = 0.0f;
  float v = d.params[kParamFixedRow] + e.scrollV;
  if (total > 0.0f) {
    // From an old v of 0.95, a length of 2 in a total of 10 gives 1.15, which wraps to 0.15 for
    // the next joint; this joint's rectangle still starts at 0.95.
    advance = length / total;
    v = oldV + advance;
    if (v > kRowWrap) v -= 1.0f;
  }
  for (int i = 1; i < TrailRow::kValues; i += 2) row.uv[i] = v;
  UpdateParticleTextureRect(joint, d, 1.0f, row.uv[0], advance, oldV);
}

int GetTrailNeighbours(const EmitterInstance& e, const Particle& p, Vector3 out[3]) {
  out[0] = p.position;
  // History slot 0 is the particle itself once recorded; its predecessors follow.
  const Particle* b = Remembered(e, 1);
  if (b == nullptr || b == &p) return 1;
  out[1] = b->position;
  const Particle* c = Remembered(e, 2);
  if (c == nullptr || c == &p || c == b) return 2;
  const Vector3& a = p.position;
  // The offset is b minus the midpoint of a and c, which puts the halfway point of a quadratic
  // Bezier curve on b. On one axis with a = 0, b = 3 and c = 4 the offset is 1 and the middle
  // point 4, and halfway gives 0 + 2 + 1 = 3.
  const Vector3 away = fxmath::Scale(fxmath::Add(fxmath::Sub(b->position, a), fxmath::Sub(b->position, c->position)), 0.5f);
  out[1] = fxmath::Add(b->position, away);
  out[2] = c->position;
  return 3;
}

void RememberNewestParticle(EmitterInstance& e, const Particle& newest) {
  // Runs from the oldest slot down, since going upwards would copy slot 0 over the whole history.
  for (int i = EmitterInstance::kRememberedParticles - 1; i > 0; --i)
    e.rememberedParticles[i] = e.rememberedParticles[i - 1];
  e.rememberedParticles[0] = static_cast<int32_t>(newest.Index());
}

}  // namespace zyn
