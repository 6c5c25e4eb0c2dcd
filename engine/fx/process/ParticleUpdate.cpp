/*
 * Steps one particle and prepares its quads. Cycle and age advance first; if the particle survives
 * that, its track position at the new age drives motion, size and colour, and rotation, frame and
 * corners are refreshed alongside. BuildViewQuad then runs per view and works through p.view, the
 * particle's one view block, which successive views overwrite. Inside it ViewOrientation reads the
 * normal kept in that block, so ComputeFacing has to run before it. Events and the sort value come
 * last, for a dead particle too.
 */
#include "engine/fx/process/ParticleUpdate.h"

#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/core/random/Random.h"
#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/EmitterEvaluation.h"
#include "engine/fx/ParticleFacing.h"
#include "engine/fx/ParticleQuads.h"
#include "engine/fx/ParticleSteps.h"
#include "engine/fx/ParticleView.h"
#include "engine/fx/process/EmitterIndices.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

using namespace emitter;

constexpr int kTrackCurrentSize = 7;
constexpr float kWideAspect = 1.7777778f;  // the aspect screen sprites are authored for
constexpr float kHalfPi = 1.5707964f;

enum FacingMode : uint32_t {
  kFreeA = 0,
  kCamera = 1,
  kFixed = 2,
  kUpright = 3,
  kAroundDirection = 4,
  kRolledDirection = 5,
  kAlongMotion = 6,
  kStill = 7,
};

Vector3 Direction(const Particle& p) { return {p.angularSpeeds.x, p.angularSpeeds.y, p.angularSpeeds.z, 0.0f}; }
Vector3 Normal(const Particle& p) { return {p.view.normal.x, p.view.normal.y, p.view.normal.z, 0.0f}; }

void RotateZ(Matrix& m, float angle) { m.RotateZ(Sin(angle), Cos(angle)); }
void RotateX(Matrix& m, float angle) { m.RotateX(Sin(angle), Cos(angle)); }

Matrix AnglesRotation(const Particle& p) {
  Matrix m;
  m.FromEuler(Euler{p.angles.x, p.angles.y, p.angles.z, kEulerOrderDefault});
  return m;
}

// Turns in call order: roll by angles.z, tilt by the normal's elevation plus a quarter turn, then
// heading. A normal of (1, 0, 0) has elevation 0, so the tilt is 90 degrees and the heading
// atan2(-1, 0), which is -90.
Matrix AlongNormal(const Particle& p, const Vector3& n) {
  Matrix m;
  m.SetIdentity();
  RotateZ(m, p.angles.z);
  RotateX(m, std::atan2(n.z, std::sqrt(n.x * n.x + n.y * n.y)) + kHalfPi);
  RotateZ(m, std::atan2(-n.x, n.y));
  return m;
}

}  // namespace

// The facing mode picks the rotation, while the translation row is rewritten whatever the mode.
// Mode 7 lands in the default case, so its rotation stays as the matrix last held it.
void ViewOrientation(Particle& p, const EmitterDefinition& d, const FXView& /*view*/, const Matrix* frame) {
  const Vector3 n = Normal(p);
  const uint32_t mode = (p.modeWord >> Particle::kFacingShift) & Particle::kFacingMask;
  Matrix& m = p.view.orientation;
  const bool localFrame = d.options[kOptionLocalFrame] != 0;
  // For kinds 6 and 7 the parent flag overrules the facing mode and orients by direction, as modes
  // 4 and 5 do.
  if ((d.Kind() == 6 || d.Kind() == 7) && (p.modeWord & Particle::kFollowsParent) != 0) {
    m = OrientationFromVectors(Direction(p), n, true);
  } else {
    switch (mode) {
      case kFreeA:
      case kFixed:
        m = localFrame ? AlongNormal(p, n) : AnglesRotation(p);
        break;
      case kAlongMotion:
        m = AlongNormal(p, n);
        break;
      case kCamera: {
        Vector3 axis = {Sin(p.angles.z), -Cos(p.angles.z), 0.0f, 0.0f};
        if (frame != nullptr) axis = fxmath::TransformDirection(*frame, axis);
        m = OrientationFromVectors(axis, n, true);
        break;
      }
      case kUpright:
        m.SetIdentity();
        RotateZ(m, p.angles.z);
        RotateX(m, kHalfPi);
        // n.z is left out: the tilt is a fixed quarter turn and only the heading follows the
        // normal.
        RotateZ(m, std::atan2(n.y, n.x) + kHalfPi);
        break;
      case kAroundDirection:
      case kRolledDirection:
        m = OrientationFromVectors(Direction(p), n, true);
        break;
      default:
        break;
    }
  }
  const Vector3 at = fxmath::TransformPoint(frame, p.position);
  m.m[3][0] = at.x;
  m.m[3][1] = at.y;
  m.m[3][2] = at.z;
  m.m[3][3] = 1.0f;
}

void BuildViewQuad(Particle& p, const EmitterDefinition& d, const FXView& view, const Vector3& anchor,
                   EmitterVertexBuffer* buffer, float scale, const EmitterJobScratch* scratch, bool reserve) {
  const Matrix* frame = scratch != nullptr && scratch->emissionFrame ? &scratch->transform : nullptr;
  const bool placed = scratch != nullptr && scratch->placed;
  ParticleEyeDistance(p, d, view, anchor, placed, frame);
  ComputeFacing(p, d, view, frame);
  ViewOrientation(p, d, view, frame);
  ApplyViewFades(p, d, view, scale, frame);
  TransformParticleCorners(p, d, view);
  const bool visible = TestVisibleInView(p, d, view);
  if (visible && buffer != nullptr && d.Kind() != 1) WriteParticleQuad(p, *buffer, reserve);
}

float UpdateParticle(Particle& p, EmitterDefinition& d, float dt, const EmitterJobScratch& s) {
  const Vector3 eye = s.viewCount > 0 ? s.views[0].GetEye() : Vector3{};
  if ((p.flags & Particle::kFlagDied) == 0) {
    AdvanceParticleCycle(p, d, dt);
    AdvanceParticleAge(p, d, dt);
    // Tested again because the cycle and age steps can end the particle in this same update; it
    // then gets no quad.
    if ((p.flags & Particle::kFlagDied) == 0) {
      const TrackPosition at = GetTrackPosition(p.age, p.life);
      const Matrix* frame = s.emissionFrame ? &s.transform : nullptr;
      float base = p.baseSize;
      // Keeps a sprite's proportion to the screen: an aspect of 3.5555556 halves the base size. A
      // zero aspect leaves it alone, which avoids the division.
      if ((p.flags & Particle::kFlagScreenSprite) != 0 && s.viewCount > 0 && s.views[0].aspect != 0.0f)
        base = base * kWideAspect / s.views[0].aspect;
      p.currentSize = GetTrackValue(d, kTrackCurrentSize, at.index, at.fraction) * base;
      if ((p.flags & Particle::kFlagMotionFrozen) == 0) {
        // A kind 1 particle is not moved in its first update, since kFlagUpdated is set only at
        // the end of this method; it still rotates.
        if ((p.flags & Particle::kFlagViewAngleFade) == 0 && (d.Kind() != 1 || (p.flags & Particle::kFlagUpdated) != 0))
          MoveParticle(p, d, at, dt, s.transform, s.previousPosition, s.target, RandomLcgSeed());
        UpdateParticleRotation(p, d, dt, frame);
      }
      UpdateParticleSize(p, d, at, s.scales[0]);
      EvaluateParticleColour(p, d, at, s.tint);
      UpdateParticleFrame(p, d);
      UpdateParticleCorners(p, d, 0.0f);
      UpdateParticleTextureRect(p, d, 1.0f, 0.0f, 1.0f, 0.0f);
      // Wrapped before the view loop, so that the quads are built at the wrapped position.
      if (d.Kind() == 4) WrapInVolume(p, d, s.transform, s.inverse);
      // Counting down leaves view 0 in the particle's view block, the same view whose eye gives
      // the sort value.
      for (int v = s.viewCount - 1; v >= 0; --v)
        BuildViewQuad(p, d, s.views[v], s.position, s.vertices, s.scales[1], &s, true);
    }
  }
  UpdateParticleEvents(p, d, dt);
  p.scratch = -1;
  p.flags |= Particle::kFlagUpdated;
  return ParticleSortDistance(p, d, eye);
}

}  // namespace zyn
