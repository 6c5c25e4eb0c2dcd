/*
 * Finds the unit normal a particle's quad faces along, first by emitter kind, then by the facing
 * mode packed in the particle's mode word. Positions pass through the optional emission frame
 * before they are compared with the eye. The result also goes into the particle's view block,
 * which the motion mode reads back as a fallback, so one call can depend on the one before.
 */
#include "engine/fx/ParticleFacing.h"

#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/ParticleQuads.h"

namespace zyn {

namespace {

constexpr int kFacingVectorFixedAngles = 7;
constexpr float kFacingNearZero = 1.0f / 16384.0f;

enum FacingMode : uint32_t {
  kFacingFree = 0,
  kFacingCamera = 1,
  kFacingFixed = 2,
  kFacingUpright = 3,
  kFacingAroundDirection = 4,
  kFacingRolled = 5,
  kFacingMotion = 6,
  kFacingFreeToo = 7,
};

Vector3 V3(float x, float y, float z) { return {x, y, z, 0.0f}; }
bool NearZero(const Vector3& v) {
  return std::fabs(v.x) < kFacingNearZero && std::fabs(v.y) < kFacingNearZero && std::fabs(v.z) < kFacingNearZero;
}

/// The rotation of the three angles applied to (0, 0, 1): its third row.
Vector3 UpOfAngles(float x, float y, float z) {
  Matrix r;
  r.FromEuler(Euler{x, y, z, kEulerOrderDefault});
  return V3(r.m[2][0], r.m[2][1], r.m[2][2]);
}

Vector3 Direction(const Particle& p) { return V3(p.angularSpeeds.x, p.angularSpeeds.y, p.angularSpeeds.z); }

}  // namespace

Vector3 ComputeFacing(Particle& p, const EmitterDefinition& d, const FXView& view, const Matrix* frame) {
  Vector3 n;
  if (d.Kind() == 6 || d.Kind() == 7) {
    n = Direction(p);
  } else {
    const Vector3 at = fxmath::TransformPoint(frame, p.position);
    const Vector3 before = fxmath::TransformPoint(frame, p.previousPosition);
    const Vector3 toEye = fxmath::Sub(view.eye, at);
    switch ((p.modeWord >> Particle::kFacingShift) & Particle::kFacingMask) {
      case kFacingCamera:
        n = toEye;
        break;
      case kFacingFixed: {
        const Vector4& a = d.vectors[kFacingVectorFixedAngles];
        n = UpOfAngles(a.x, a.y, a.z);
        break;
      }
      case kFacingUpright:
        // Dropping the height keeps the quad upright. An eye straight above or below leaves a zero
        // vector, which is stored as it is.
        n = V3(toEye.x, toEye.y, 0.0f);
        break;
      case kFacingAroundDirection: {
        const Vector3 dir = Direction(p);
        n = toEye;
        if (!NearZero(dir)) {
          // The double cross product keeps the part of toEye perpendicular to dir: dir (0, 0, 1)
          // and toEye (3, 0, 4) give c (0, -3, 0) and n (3, 0, 0). A zero dir, or one parallel to
          // toEye, keeps toEye.
          const Vector3 c = Cross(toEye, dir);
          if (!NearZero(c)) n = Cross(dir, c);
        }
        break;
      }
      case kFacingRolled: {
        const Vector3 dir = Direction(p);
        const float h = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        const float k = dir.z <= 0.0f ? 1.0f - h : h - 1.0f;
        n = RotateAboutAxis(dir, V3(k * dir.x, k * dir.y, 1.0f - std::fabs(dir.z)), p.angles.z);
        break;
      }
      case kFacingMotion:
        n = fxmath::Sub(at, before);
        // A particle that did not move falls back to its step velocity, then to the normal stored
        // earlier, then to up, so this mode never ends with a zero normal.
        if (NearZero(n)) n = V3(p.stepVelocity.x, p.stepVelocity.y, p.stepVelocity.z);
        if (NearZero(n)) n = V3(p.view.normal.x, p.view.normal.y, p.view.normal.z);
        if (NearZero(n)) n = V3(0.0f, 0.0f, 1.0f);
        break;
      case kFacingFree:
      case kFacingFreeToo:
      default:
        n = UpOfAngles(p.angles.x, p.angles.y, p.angles.z);
        // Only the free modes turn with the emission frame; the fixed mode's angles ignore it.
        if (frame != nullptr) n = fxmath::TransformDirection(*frame, n);
        break;
    }
  }
  const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (length != 0.0f) n = V3(n.x / length, n.y / length, n.z / length);
  p.view.normal = {n.x, n.y, n.z, 0.0f};
  return n;
}

}  // namespace zyn
