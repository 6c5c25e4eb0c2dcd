/*
 * Fades a particle's colours, packs its view block into quad vertices, and supplies the wrapping
 * and sort key used around that. ApplyViewFades relies on the eye distance, and for the angle fade
 * on the normal, already being in the view block; the corner colours it leaves there are what
 * WriteParticleQuad packs. The run start the vertex buffer returns is kept in some bits of the
 * view word, so a later call can offer the same run again.
 */
#include "engine/fx/ParticleQuads.h"

#include <cmath>

#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/EmitterEvaluation.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr int kQuadParamSizeFactor = 18;
constexpr int kQuadParamShiftX = 11;
constexpr int kQuadParamShiftY = 12;
constexpr int kQuadParamSortBias = 42;
constexpr int kQuadParamMaxDistance = 2;
constexpr int kQuadParamAngleStart = 20;
constexpr int kQuadParamAngleEnd = 21;
constexpr int kQuadParamScreenStart = 22;
constexpr int kQuadParamScreenEnd = 23;
constexpr int kQuadTrackDistance = 8;
constexpr uint32_t kQuadDefinitionFlagCue = 1u << 22;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr int kQuadVectorExtents = 2;
constexpr uint32_t kQuadFirstWrapFlag = 18;
constexpr uint32_t kSlotMask = ParticleViewBlock::kFirstVertexMask << ParticleViewBlock::kFirstVertexShift;

/// The alpha after the viewing-angle, screen-size and distance fades.
float FadedAlpha(const Particle& p, const EmitterDefinition& d, const FXView& view, float s, float g,
                 const Matrix* frame) {
  const float angleEnd = d.params[kQuadParamAngleEnd];
  if (angleEnd > 0.0f) {
    const Vector3 at = fxmath::TransformPoint(frame, p.position);
    const Vector3 t = {(at.x - view.eye.x) / g, (at.y - view.eye.y) / g, (at.z - view.eye.z) / g, 0.0f};
    const Vector3 n = {p.view.normal.x, p.view.normal.y, p.view.normal.z, 0.0f};
    // The absolute value treats both faces of the quad alike, and the clamp keeps rounding from
    // pushing acos outside its domain. The angle is 0 when the quad is seen face on.
    const float angle = std::acos(std::fmin(std::fabs(Dot3(t, n)), 1.0f)) * kDegreesPerRadian;
    const float angleStart = d.params[kQuadParamAngleStart];
    // With start 60 and end 80, an angle of 75 keeps (80 - 75) / (80 - 60), a quarter of the
    // alpha. Equal start and end never reach the division.
    if (angle > angleEnd) s = 0.0f;
    else if (angle > angleStart) s *= (angleEnd - angle) / (angleEnd - angleStart);
  }
  const float screenEnd = d.params[kQuadParamScreenEnd];
  if (s > 0.0f && screenEnd > 0.0f) {
    const float k = 2.0f * std::tan(view.fieldOfView);
    // Both limits apply to size over distance. With k = 2, start 0.25 and end 0.5 become 0.5 and
    // 1, so a ratio of 0.75 halves the alpha.
    const float lo = d.params[kQuadParamScreenStart] * k;
    const float hi = screenEnd * k;
    const float z = p.currentSize / g;
    if (z > hi) s = 0.0f;
    else if (z > lo) s *= (hi - z) / (hi - lo);
  }
  if (s > 0.0f) {
    // The track is read with the eye distance in place of an age and the maximum distance in place
    // of a life.
    const TrackPosition at = GetTrackPosition(g, d.params[kQuadParamMaxDistance]);
    s *= GetTrackValue(d, kQuadTrackDistance, at.index, at.fraction);
  }
  return s;
}

}  // namespace

void ApplyViewFades(Particle& p, const EmitterDefinition& d, const FXView& view, float alphaFactor,
                    const Matrix* frame) {
  const bool cueColour = view.cue.active != 0 && (d.flags & kQuadDefinitionFlagCue) != 0;
  const Vector4 source = cueColour ? Vector4{d.baseColour[0], d.baseColour[1], d.baseColour[2], d.baseColour[3]}
                                   : p.colour1;
  const float g = p.view.eyeDistance;
  float alpha = source.w;
  // A negative eye distance keeps the source alpha, without even alphaFactor. At exactly 0
  // FadedAlpha is skipped because it divides by the distance.
  if (g >= 0.0f) {
    const float s = source.w * alphaFactor;
    alpha = g > d.params[kQuadParamMaxDistance] ? 0.0f : (s > 0.0f && g > 0.0f ? FadedAlpha(p, d, view, s, g, frame) : s);
  }
  for (Vector4& c : p.view.cornerColours) c = {source.x, source.y, source.z, alpha};
}

int32_t ParticleQuadStart(const Particle& p) {
  const uint32_t start = (p.view.word >> ParticleViewBlock::kFirstVertexShift) & ParticleViewBlock::kFirstVertexMask;
  // The all-ones field is reserved to mean no run, so it can never stand for a real start.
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
  // The kept start is itself -1 after a failed reservation, so such a particle asks for a new run
  // even when newSlot is false.
  const int32_t start = buffer.Reserve(quad, EmitterVertexBuffer::kVerticesPerSlot, newSlot ? -1 : kept);
  // A failed reservation leaves no quad: the slot says so rather than keep a stale run.
  const uint32_t field = start >= 0 ? static_cast<uint32_t>(start) & ParticleViewBlock::kFirstVertexMask
                                    : ParticleViewBlock::kFirstVertexMask;
  // Only the start field is replaced; the other bits of the view word survive.
  p.view.word = (p.view.word & ~kSlotMask) | (field << ParticleViewBlock::kFirstVertexShift);
  return start;
}

void WrapInVolume(Particle& p, const EmitterDefinition& d, const Matrix& toWorld, const Matrix& toLocal) {
  Vector3 local = fxmath::TransformPoint(&toLocal, p.position);
  float* lanes[3] = {&local.x, &local.y, &local.z};
  const float extents[3] = {d.vectors[kQuadVectorExtents].x, d.vectors[kQuadVectorExtents].y,
                            d.vectors[kQuadVectorExtents].z};
  bool changed = false;
  for (uint32_t axis = 0; axis < 3; ++axis) {
    const float h = extents[axis];
    // Skipping extents of 0 or less also keeps the span below from being a zero divisor.
    if ((d.flags & (1u << (kQuadFirstWrapFlag + axis))) == 0 || h <= 0.0f) continue;
    float& l = *lanes[axis];
    const float span = 2.0f * h;
    if (l > h) {
      const float x = (l - h) / span;
      // Removing whole spans handles a particle any number of boxes away: with h = 10, l = 23
      // gives x = 0.65 and l = 3. The negative side mirrors it, -23 becoming -3, since trunc keeps
      // the sign of the fraction.
      l = span * (x - std::trunc(x)) - h;
      changed = true;
    } else if (l < -h) {
      const float x = (l + h) / span;
      l = h + span * (x - std::trunc(x));
      changed = true;
    }
  }
  // Writing back only after a wrap spares the other particles the rounding of a trip through both
  // matrices; w is carried over unchanged.
  if (changed) {
    const float w = p.position.w;
    p.position = fxmath::TransformPoint(&toWorld, local);
    p.position.w = w;
  }
}

float ParticleSortDistance(const Particle& p, const EmitterDefinition& d, const Vector3& eye) {
  const float size = p.currentSize;
  if ((p.flags & Particle::kFlagScreenSprite) != 0) return size;
  const float factor = d.params[kQuadParamSizeFactor];
  // The factor can only enlarge the size. Distance 100, size 10, factor 2 and an x shift of 0.5
  // give s = 20 and a key of 100 + 10 + 10 = 120 before the bias.
  const float s = factor > 1.0f ? size * factor : size;
  float r = std::sqrt(DistanceSquared3(p.position, eye)) + s * 0.5f;
  if (d.params[kQuadParamShiftX] != 0.0f) r += s * std::fabs(d.params[kQuadParamShiftX]);
  if (d.params[kQuadParamShiftY] != 0.0f) r += s * std::fabs(d.params[kQuadParamShiftY]);
  return r + d.params[kQuadParamSortBias];
}

Vector3 RotateAboutAxis(const Vector3& axis, const Vector3& v, float angle) {
  const float c = Cos(angle);
  const float s = Sin(angle);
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
