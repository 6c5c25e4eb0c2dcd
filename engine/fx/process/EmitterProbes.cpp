/*
 * Casts an emitter's surface probes from bones of its owner and turns their hits into particles,
 * hook calls, effects and sounds. RunProbes walks the definition's probes and asks ProbeSurface
 * for a hit; that call builds the ray, lets the probe's cache entry decide whether to cast, and
 * fills the hit record the later steps share. A hit then has to pass a reprobe distance test
 * before it has consequences. The cache entry carries state from call to call, so a call that
 * reaches it updates it even when no ray is cast.
 */
#include "engine/fx/process/EmitterProbes.h"

#include "engine/collision/rays/RayHit.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/EmitterEvaluation.h"
#include "engine/fx/EmitterProbeCache.h"
#include "engine/fx/EmitterProcess.h"
#include "engine/fx/ParticleSteps.h"
#include "engine/fx/process/EmitterFrames.h"
#include "engine/fx/process/EmitterIndices.h"
#include "engine/fx/process/EmitterJobScratch.h"
#include "engine/fx/process/HitEffects.h"
#include "engine/fx/process/ImpactSounds.h"
#include "engine/fx/process/ParticleCollision.h"
#include "engine/fx/process/ParticleHitHook.h"
#include "engine/fx/process/ParticleRays.h"
#include "engine/fx/process/ParticleSpawning.h"
#include "engine/fx/process/SurfaceLookup.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/world/emitters/EmitterDataRecord.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/EmitterInstance.h"
#include "engine/world/emitters/Particle.h"
#include "engine/world/emitters/ProbeDescriptor.h"
#include "engine/world/emitters/SurfaceHit.h"

namespace zyn {

namespace {

EmitterProbeCounters g_probeCounters;

/// Ray options A-E of a probe, in the order of the particle ray's options.
ParticleRayOptions ProbeRayOptions(const ProbeDescriptor& p) {
  ParticleRayOptions o;
  o.statics = (p.flagsA & ProbeDescriptor::kRayOptionA) != 0;
  o.dynamics = (p.flagsA & ProbeDescriptor::kRayOptionB) != 0;
  o.extraA = (p.flagsA & ProbeDescriptor::kRayOptionC) != 0;
  o.extraB = (p.flagsB & ProbeDescriptor::kRayOptionD) != 0;
  o.tag = (p.flagsB & ProbeDescriptor::kRayOptionE) != 0;
  return o;
}

// With kFromInstanceItself set the ray ignores no instance; otherwise it ignores the owner's
// parent, or the owner when it has none.
Instance* ProbeIgnoredInstance(Instance& owner, const ProbeDescriptor& p) {
  if ((p.flagsB & ProbeDescriptor::kFromInstanceItself) != 0) return nullptr;
  Instance* parent = HierarchyParentOf(&owner);
  return parent != nullptr ? parent : &owner;
}

/// Decides whether the probe casts this call and keeps the call's ends in its cache entry.
bool TakeProbeTurn(ProbeCacheEntry& c, const Vector3& start, const Vector3& end) {
  const bool fresh = (c.flags & ProbeCacheEntry::kFresh) != 0;
  c.flags &= ~ProbeCacheEntry::kFresh;
  // rayStart moves only on a cast, so small steps add up: at 0.5 per call in a straight line the
  // distance is 2.0 on the fourth call, which is not enough, and the fifth casts. lastEnd moves on
  // every call.
  const bool runs = fresh || DistanceSquared3(start, c.rayStart) > kProbeRestDistance * kProbeRestDistance;
  // A fresh entry has no previous end, so the start stands in and the optional second ray has no
  // length.
  c.earlierEnd = fresh ? start : c.lastEnd;
  c.lastEnd = end;
  c.lastStart = start;
  if (runs) c.rayStart = start;
  return runs;
}

/// Puts a particle made at a probe hit there, facing the surface.
void PlaceAtHit(EmitterInstance& e, const EmitterDefinition& d, Particle& p, const SurfaceHit& hit) {
  Matrix toLocal;
  // Particles that collide in emitter space need the hit moved into it; when the transform has no
  // inverse, the world position is kept.
  const bool local = CollidesInEmitterSpace(d) && MatrixInverse(&toLocal, e.transform);
  p.position = local ? fxmath::TransformPoint(&toLocal, hit.position) : hit.position;
  p.previousPosition = p.position;
  p.angularSpeeds = {hit.normal.x, hit.normal.y, hit.normal.z, p.angularSpeeds.w};
}

}  // namespace

EmitterProbeCounters& GetEmitterProbeCounters() { return g_probeCounters; }

int32_t ProbeSurface(EmitterInstance& e, int32_t row, const ProbeDescriptor& p, SurfaceHit& out,
                     const Vector3& offset) {
  Instance* owner = GetInstance(e.owner);
  if (owner == nullptr) return 0;
  out = SurfaceHit{};
  if ((p.flagsA & ProbeDescriptor::kEnabled) == 0) return 0;
  const int passes = (p.flagsB & ProbeDescriptor::kTwoPasses) != 0 ? 2 : 1;
  Matrix bone;
  GetAttachTransform(*owner, p.bone, bone);
  const Vector3 start = {bone.m[3][0], bone.m[3][1], bone.m[3][2], 0.0f};
  const Vector3 down = {0.0f, 0.0f, -p.length, 0.0f};
  const Vector3 end =
      (p.flagsA & ProbeDescriptor::kBoneSpace) != 0 ? fxmath::TransformPoint(&bone, down) : fxmath::Add(start, down);
  // Tested before the cache is touched: a NaN stored as rayStart would make every later distance
  // comparison false and silence the probe.
  if (!start.IsFinite() || !end.IsFinite()) return 0;
  const int entry = GetProbeEntry(e, row, true);
  if (entry <= 0) return 0;
  ProbeCacheEntry& cache = GetProbeCache().Entry(entry);
  if (!TakeProbeTurn(cache, start, end)) return 0;
  const Vector3 earlierEnd = cache.earlierEnd;
  Instance* ignore = ProbeIgnoredInstance(*owner, p);
  const ParticleRayOptions options = ProbeRayOptions(p);
  // The first ray runs from the bone to the probe's end, the second from the previous call's end
  // back to the bone. The first hit returns, so the second ray is cast only after a miss.
  for (int pass = 0; pass < passes; ++pass) {
    const Vector3& from = pass == 0 ? start : earlierEnd;
    const Vector3& to = pass == 0 ? end : start;
    RayHit ray{};
    ++g_probeCounters.rays;
    if (!FXRayCast(from, to, options, ignore, ray)) continue;
    // The collision world carries no material ids: the hit's material is 0, which entries
    // for any material take.
    LookUpProbeSurface(out.material, p.surfaces.Get(), p.surfaceCount, out);
    out.position = ray.point;
    out.normal = ray.normal;
    out.start = from;
    out.end = to;
    // Measured from the bone's present position on either ray, and before the definition's offset
    // is added to out.position below.
    out.offset = fxmath::Sub(ray.point, start);
    out.probeIndex = row;
    out.probeFlag = (p.flagsA & ProbeDescriptor::kCopiedFlag) != 0 ? 1 : 0;
    out.attach = bone;
    out.emitter = &e;
    if (const EmitterDefinition* d = e.definition; d != nullptr && d->record != nullptr)
      out.impactSound = d->record->impactSound;
    out.position = fxmath::Add(out.position, fxmath::TransformDirection(bone, offset));
    ++g_probeCounters.hits;
    return 1;
  }
  return 0;
}

void RunProbes(EmitterInstance& e, EmitterDefinition& d) {
  const int32_t count = d.options[emitter::kOptionProbes];
  if (count == 0 || d.record == nullptr || (e.flags & EmitterInstance::kFlagLifeEnded) != 0) return;
  const ProbeDescriptor* probes = d.record->probes.Get();
  if (probes == nullptr) return;
  const Vector4 sample = GetScaledVector0(d, 0, 0.0f);
  const Vector3 offset = {sample.x, sample.y, sample.z, 0.0f};
  bool ends = false;
  for (int32_t i = 0; i < count && i < EmitterDataRecord::kMostProbes; ++i) {
    const ProbeDescriptor& p = probes[i];
    SurfaceHit hit;
    if (ProbeSurface(e, i, p, hit, offset) == 0) continue;
    // A hit turned down here is still in the hits counter, but it has no effects and cannot end
    // the emitter.
    if (!ShouldReprobe(GetProbeEntry(e, i, false), hit.position, p.reprobeDistance)) continue;
    if (hit.valueB > 0 && SpawnParticles(e, d, EmitterJobScratch{}, 1) > 0) {
      PlaceAtHit(e, d, *e.particles.Newest(), hit);
      ThawOldest(e.particles, d);
      ++g_probeCounters.particles;
    }
    CallEmitterEventHook(e, d, p, hit);
    if (SpawnHitEffect(e, hit, hit.probeFlag != 0)) ++g_probeCounters.effects;
    if (PlayImpactSound(hit)) ++g_probeCounters.sounds;
    // Ending waits until after the loop, so the remaining probes still get their rays and effects.
    ends = ends || (p.flagsA & ProbeDescriptor::kEndsEmitter) != 0;
  }
  if (ends) EndEmitter(e);
}

}  // namespace zyn
