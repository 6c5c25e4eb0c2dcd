/*
 * Copies an emitter, an optional particle and a surface hit into one bundle of game records and
 * passes pointers to them to the game's particle-hit hook. Particle hits enter through
 * CallParticleHitHook, whose answer goes back to the caller. Probe hits enter through
 * CallEmitterEventHook, which first completes the hit and then takes the same path without a
 * particle.
 */
#include "engine/fx/process/ParticleHitHook.h"

#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/process/EmitterIndices.h"
#include "engine/world/emitters/EmitterDataRecord.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/EmitterInstance.h"
#include "engine/world/emitters/Particle.h"
#include "engine/world/emitters/ProbeDescriptor.h"
#include "engine/world/emitters/SurfaceHit.h"
#include "game/physics/effects/EffectHookTable.h"

namespace zyn {

namespace {

Vector3 Direction(const Vector3& v) {
  const float length = fxmath::Length(v);
  return length > 0.0f ? fxmath::Scale(v, 1.0f / length) : Vector3{};
}

/// The probe hit's offset as a velocity: along the ray at the probe speed, or over the last step.
Vector3 ProbeHitVelocity(const EmitterInstance& e, const EmitterDefinition& d, const ProbeDescriptor& p,
                         const SurfaceHit& hit) {
  // A ray 4 long at a probe speed of 10 is scaled by 2.5, so the result is 10 long; a ray of no
  // length gives zero.
  if ((p.flagsB & ProbeDescriptor::kHookVelocityFromRay) != 0) {
    const Vector3 ray = fxmath::Sub(hit.end, hit.start);
    const float length = fxmath::Length(ray);
    return length > 0.0f ? fxmath::Scale(ray, d.params[emitter::kParamProbeHitSpeed] / length) : Vector3{};
  }
  if (e.lastStep > 0.0f && fxmath::Length(hit.offset) > 0.0f) return fxmath::Scale(hit.offset, 1.0f / e.lastStep);
  return {};
}

}  // namespace

void FillParticleHitHookRecords(const EmitterInstance& e, const Particle* p, const SurfaceHit& hit,
                                ParticleHitHookRecords& out) {
  out = ParticleHitHookRecords{};
  EffectEmitter& emitter = out.emitter;
  // Only emitters whose data asks for the hook reach it: the game handles them.
  emitter.flags = EffectEmitter::kGameProcessing;
  emitter.position = e.position;
  emitter.direction = e.direction;
  emitter.spawnPoint = e.fixedPosition;
  // The emitter record points into `out` itself, here and for the particle below, so the bundle
  // must stay in place while the hook reads it; a copy would still point at the first one.
  emitter.definition = &out.definition;
  emitter.instance = e.owner;
  emitter.matrix = e.transform;
  if (p != nullptr) {
    out.particle.idWord = p->Index();
    out.particle.position = p->position;
    out.particle.rotation = {p->angles.x, p->angles.y, p->angles.z, 0.0f};
    emitter.particles = &out.particle;
    emitter.particleCount = 1;
    emitter.firstParticle = 0;
    emitter.lastParticle = 0;
  }
  ParticleHit& h = out.hit;
  h.projectileObjectId = hit.eventHook;
  h.position = hit.position;
  h.direction = Direction(hit.velocity);
  h.rayStart = hit.start;
  h.rayEnd = hit.end;
  h.normal = hit.normal;
  h.victim = hit.instance;
}

int32_t CallParticleHitHook(const EmitterInstance& e, const Particle* p, const SurfaceHit& hit) {
  // Without a hook the hit counts, and no records are built.
  if (GetEffectHook(kParticleHitHook) == nullptr) return 1;
  ParticleHitHookRecords records;
  FillParticleHitHookRecords(e, p, hit, records);
  return CallEffectHook(kParticleHitHook, {&records.emitter, p != nullptr ? &records.particle : nullptr, nullptr,
                                           &records.hit});
}

void CallEmitterEventHook(const EmitterInstance& e, const EmitterDefinition& d, const ProbeDescriptor& p,
                          SurfaceHit& hit) {
  if ((p.flagsA & ProbeDescriptor::kCallsEventHook) == 0 || GetEffectHook(kParticleHitHook) == nullptr) return;
  // Velocity and hook value must be written into the hit before the call, because the records are
  // filled from it; the hook's answer is not used for probes.
  hit.velocity = ProbeHitVelocity(e, d, p, hit);
  if (d.record != nullptr) hit.eventHook = d.record->hookValue;
  CallParticleHitHook(e, nullptr, hit);
}

}  // namespace zyn
