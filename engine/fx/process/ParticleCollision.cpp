#include "engine/fx/process/ParticleCollision.h"

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/core/math/Vector.h"
#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/FXView.h"
#include "engine/fx/ParticleView.h"
#include "engine/fx/process/EmitterIndices.h"
#include "engine/fx/process/TrailJoints.h"
#include "engine/world/emitters/EmitterDataRecord.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/EmitterInstance.h"
#include "engine/world/emitters/Particle.h"
#include "engine/world/emitters/SurfaceHit.h"

namespace zyn {

namespace {

constexpr uint8_t kTypeBits = 0x7;
constexpr uint32_t kRestitutionOffset = 116;
constexpr uint32_t kDistanceOffset = 252;
constexpr uint16_t kCountMask = 0x7F;
constexpr int32_t kReportedBounce = -2;
/// Screen-aligned emitters (kind 4) keep their particles in the world whatever option 32 says.
constexpr uint8_t kKindScreenAligned = 4;
/// The definition's scale the bounce speed is measured in, and the emitter's scale B.
constexpr int kDefinitionSpeedScale = 2;
constexpr int kEmitterScaleB = 4;

bool IsAtRest(const Vector3& v) {
  return std::fabs(v.x) < kNearZeroLane && std::fabs(v.y) < kNearZeroLane && std::fabs(v.z) < kNearZeroLane;
}

void StopAndFreeze(Particle& p) {
  p.velocity = {};
  p.acceleration = {};
  p.flags |= Particle::kFlagMotionFrozen;
}

/// The pass whose view a re-linked trail joint takes its corners in (the collision pass's).
constexpr int kRelinkPass = 1;

/// A path joint that answered a hit stays there: frozen, its corners taken into the view
/// again, and the trail's segment from its older joint (or, for the oldest, from the trail's
/// tail) joined to it, so the ribbon meets the joint where it stopped rather than where the
/// trail was last built.
void RelinkTrailJoint(EmitterInstance& e, const EmitterDefinition& d, Particle& p) {
  StopAndFreeze(p);
  if (GetEffectsViewCount(kRelinkPass) > 0) TransformParticleCorners(p, d, GetEffectsView(kRelinkPass));
  Particle* older = e.particles.Linked(p, false);
  if (older == nullptr && (e.flags & EmitterInstance::kFlagSecondSpare) != 0) older = e.particles.Spare1();
  if (older != nullptr && older != &p) JoinToPrevious(*older, p);
}

/// A bounce off the hit's normal; a particle too slow or out of bounces stops (a path
/// particle dies).
void Bounce(EmitterInstance& e, const EmitterDefinition& d, Particle& p, const ParticleCollisionSettings& s,
            const SurfaceHit& hit, int32_t code) {
  const Vector3 v = p.velocity;
  if (IsAtRest(v)) {
    p.velocity = {};
    p.flags |= Particle::kFlagMotionFrozen;
    return;
  }
  float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * s.restitution;
  const float scale = d.scaleBlock.scales[kDefinitionSpeedScale] * e.scaleBlock.scales[kEmitterScaleB];
  if ((e.scaleBlock.flags & EmitterScaleBlock::kFlagScalesParticles) == 0 && scale > 0.0f) speed /= scale;
  const bool spent = s.type == kResponseBounce && code > s.mostResponses;
  if (speed < 1.0f || spent) {
    if (d.Kind() == emitter::kKindPath) p.flags |= Particle::kFlagDied;
    else StopAndFreeze(p);
    return;
  }
  const Vector3& n = hit.normal;
  const float along = 2.0f * (v.x * n.x + v.y * n.y + v.z * n.z);
  Vector3 out = {v.x - along * n.x, v.y - along * n.y, v.z - along * n.z, 0.0f};
  const float length = std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z);
  const float k = length > 0.0f ? speed / length : 0.0f;
  p.velocity = {out.x * k, out.y * k, out.z * k, 0.0f};
  p.acceleration = {p.acceleration.x * s.restitution, p.acceleration.y * s.restitution,
                    p.acceleration.z * s.restitution, 0.0f};
  p.fallSpeed = 0.0f;
  p.angularSpeeds = {n.x, n.y, n.z, p.angularSpeeds.w};
}

}  // namespace

ParticleCollisionSettings ReadCollisionSettings(const EmitterDataRecord& record) {
  ParticleCollisionSettings s;
  s.type = record.collisionBits & kTypeBits;
  s.restitution = record.FloatAt(kRestitutionOffset);
  s.distance = record.FloatAt(kDistanceOffset);
  s.mostResponses = record.mostResponses;
  s.interval = record.collisionInterval;
  return s;
}

uint32_t ResponseCount(const Particle& particle) { return particle.modeWord & kCountMask; }

bool IsTestedForCollision(const Particle& p, const ParticleCollisionSettings& s) {
  if (s.interval < 2) return true;
  return ResponseCount(p) <= s.mostResponses && p.Index() % s.interval == 0;
}

bool CollidesInEmitterSpace(const EmitterDefinition& d) {
  return d.options[emitter::kOptionLocalFrame] != 0 && d.Kind() != kKindScreenAligned;
}

int32_t RespondToHit(EmitterInstance& e, const EmitterDefinition& d, Particle& p, const ParticleCollisionSettings& s,
                     const SurfaceHit& hit) {
  int32_t code = static_cast<int32_t>(ResponseCount(p)) + 1;
  // An emitter-space particle answers in the world, where the hit and its normal are, and
  // is taken back into the emitter's space after.
  const bool local = CollidesInEmitterSpace(d);
  Matrix toLocal;
  if (local) {
    if (!MatrixInverse(&toLocal, e.transform)) toLocal.SetIdentity();
    p.velocity = fxmath::TransformDirection(e.transform, p.velocity);
    p.acceleration = fxmath::TransformDirection(e.transform, p.acceleration);
  }
  switch (s.type) {
    case kResponseStop:
      StopAndFreeze(p);
      p.flags |= Particle::kFlagDied;
      break;
    case kResponseClearColour:
      p.colour0 = {};
      break;
    case kResponseBounce:
    case kResponseBounceAndReport:
      Bounce(e, d, p, s, hit, code);
      if (s.type == kResponseBounceAndReport) code = kReportedBounce;
      break;
    default:
      break;
  }
  if (s.type == kResponseStop || s.type == kResponseBounce || s.type == kResponseBounceAndReport) {
    p.position = local ? fxmath::TransformPoint(&toLocal, hit.position) : hit.position;
    if (d.Kind() == emitter::kKindPath && code > 0) RelinkTrailJoint(e, d, p);
  }
  if (local) {
    p.velocity = fxmath::TransformDirection(toLocal, p.velocity);
    p.acceleration = fxmath::TransformDirection(toLocal, p.acceleration);
  }
  p.modeWord = static_cast<uint16_t>((p.modeWord & ~kCountMask) | (static_cast<uint32_t>(code) & kCountMask));
  return code;
}

}  // namespace zyn
