#include "engine/fx/ParticleQuads.h"

#include <cmath>

namespace zyn {

namespace {

constexpr int kQuadParamSizeFactor = 18;
constexpr int kQuadParamShiftX = 11;
constexpr int kQuadParamShiftY = 12;
constexpr int kQuadParamSortBias = 42;
constexpr uint32_t kSlotMask = ParticleViewBlock::kFirstVertexMask << ParticleViewBlock::kFirstVertexShift;

}  // namespace

int32_t ParticleQuadStart(const Particle& p) {
  const uint32_t start = (p.view.word >> ParticleViewBlock::kFirstVertexShift) & ParticleViewBlock::kFirstVertexMask;
  return start == ParticleViewBlock::kFirstVertexMask ? -1 : static_cast<int32_t>(start);
}

int32_t WriteParticleQuad(Particle& p, EmitterVertexBuffer& buffer, bool newSlot) {
  EmitterBatchVertex quad[Particle::kCorners];
  const ParticleViewBlock& block = p.view;
  const Matrix& o = block.orientation;
  for (int i = 0; i < Particle::kCorners; ++i) {
    const Vector4& c = block.corners[i];
    quad[i] = {Vector4::ToColorARGB(block.cornerColours[i]),
               {c.x, c.y, c.z},
               {p.uvs[i][0], p.uvs[i][1]},
               {block.normal.x, block.normal.y, block.normal.z},
               {o.m[0][0], o.m[0][1], o.m[0][2]}};
  }
  const int32_t kept = ParticleQuadStart(p);
  const int32_t start = buffer.Reserve(quad, EmitterVertexBuffer::kVerticesPerSlot, newSlot ? -1 : kept);
  // A failed reservation leaves no quad: the slot says so rather than keep a stale run.
  const uint32_t field = start >= 0 ? static_cast<uint32_t>(start) & ParticleViewBlock::kFirstVertexMask
                                    : ParticleViewBlock::kFirstVertexMask;
  p.view.word = (p.view.word & ~kSlotMask) | (field << ParticleViewBlock::kFirstVertexShift);
  return start;
}

float ParticleSortDistance(const Particle& p, const EmitterDefinition& d, const Vector3& eye) {
  const float size = p.currentSize;
  if ((p.flags & Particle::kFlagScreenSprite) != 0) return size;
  const float factor = d.params[kQuadParamSizeFactor];
  const float s = factor > 1.0f ? size * factor : size;
  float r = std::sqrt(DistanceSquared3(p.position, eye)) + s * 0.5f;
  if (d.params[kQuadParamShiftX] != 0.0f) r += s * std::fabs(d.params[kQuadParamShiftX]);
  if (d.params[kQuadParamShiftY] != 0.0f) r += s * std::fabs(d.params[kQuadParamShiftY]);
  return r + d.params[kQuadParamSortBias];
}

Vector3 RotateAboutAxis(const Vector3& axis, const Vector3& v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const Vector3 cross = Cross(axis, v);
  const float along = Dot3(axis, v) * (1.0f - c);
  return {v.x * c + cross.x * s + axis.x * along, v.y * c + cross.y * s + axis.y * along,
          v.z * c + cross.z * s + axis.z * along, 0.0f};
}

void DivideVector(Vector3& v, const Vector3& divisor) {
  v.x /= divisor.x;
  v.y /= divisor.y;
  v.z /= divisor.z;
}

}  // namespace zyn
