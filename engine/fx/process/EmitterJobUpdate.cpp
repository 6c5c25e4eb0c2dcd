/*
 * Runs one emitter's update inside a job: emission first, then every live particle, then the
 * closing state and, for path emitters, the trail. Work that must wait for the command drain, such
 * as destroying, sleeping, parking or colliding, is posted to the command queue instead of being
 * done here. The scratch carries the scales, overrides and transforms from the emitter to the
 * particle code. FinishJobUpdate decides whether the emitter goes on, and a false result also
 * skips the trail.
 */
#include "engine/fx/process/EmitterJobUpdate.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/math/MatrixInverse.h"
#include "engine/fx/EmitterEvaluation.h"
#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterCulling.h"
#include "engine/fx/EmitterState.h"
#include "engine/fx/EmitterTimers.h"
#include "engine/fx/process/EmitterIndices.h"
#include "engine/fx/process/ParticleSpawning.h"
#include "engine/fx/process/ParticleUpdate.h"
#include "engine/fx/process/PathTrails.h"

namespace zyn {

namespace {

using namespace emitter;
constexpr int kParamAttraction = 37;
constexpr int kParamSightRadius = 29;

void PostDestroy(EmitterInstance& e) {
  // The generation changes at once, ahead of the queued destroy, so a reference that compares
  // generations stops matching before the command runs.
  e.generation = (e.generation + 1) & EmitterInstance::kGenerationMask;
  PostEmitterCommand(kEmitterCommandDestroy, CommandIndex(e));
}

const Vector4* OverrideVector(const EmitterInstance& e, const EmitterDefinition& d, bool second) {
  // The emitter's own vector wins over the definition's; null means neither has one.
  if (second ? e.scaleBlock.hasVectorB : e.scaleBlock.hasVectorA) return second ? &e.scaleBlock.vectorB : &e.scaleBlock.vectorA;
  if (second ? d.scaleBlock.hasVectorB : d.scaleBlock.hasVectorA) return second ? &d.scaleBlock.vectorB : &d.scaleBlock.vectorA;
  return nullptr;
}

void FillScratch(EmitterInstance& e, const EmitterDefinition& d, EmitterJobScratch& s) {
  const bool quads = (e.stateFlags & EmitterInstance::kStateOption3Not2) != 0;
  s.vertices = quads ? &e.vertices : nullptr;
  s.tint = quads && d.options[kOptionTint] != 0 ? &e.tint : nullptr;
  // Both blocks must carry the flag for the scales to be left at 1 here, apart from the second
  // scale of a kind 3 emitter with a positive sight radius. Otherwise the two are multiplied: 2 in
  // the definition and 0.5 in the emitter give 1.
  if ((e.scaleBlock.flags & d.scaleBlock.flags & EmitterScaleBlock::kFlagScalesParticles) != 0) {
    s.scales[0] = 1.0f;
    s.scales[1] = d.Kind() == 3 && d.params[kParamSightRadius] > 0.0f ? e.scaleBlock.scales[3] : 1.0f;
    s.scales[2] = 1.0f;
  } else {
    for (int i = 0; i < 3; ++i) s.scales[i] = d.scaleBlock.scales[i + 2] * e.scaleBlock.scales[i + 2];
  }
  s.overrideDirection = OverrideVector(e, d, false);
  s.overrideAngles = OverrideVector(e, d, true);
  const uint8_t kind = d.Kind();
  s.emissionFrame = ((kind == 6 || kind == 7) && e.carrierLive) || (d.options[kOptionLocalFrame] != 0 && kind != 4);
  s.placed = (e.flags & EmitterInstance::kFlagPlacement) != 0;
}

/// Template steps a pre-warm may take; past them the rest of the copies are the template as
/// it stands, so a definition with a huge particle life cannot hold the job.
constexpr int32_t kMostPrewarmSteps = 4 * ParticlePool::kMostRecords;

/// Copies the particle's state from its age onwards, keeping the slot's own words and links.
void CopyAgedState(Particle& to, const Particle& from) {
  // The range depends on the declaration order in Particle: moving a field across `age` or
  // `definition` changes what a slot keeps of its own.
  constexpr size_t kFirst = offsetof(Particle, age);
  constexpr size_t kEnd = offsetof(Particle, definition);
  std::memcpy(reinterpret_cast<char*>(&to) + kFirst, reinterpret_cast<const char*>(&from) + kFirst, kEnd - kFirst);
}

/// The burst just emitted into slots 0 .. n - 1 starts spread over a particle life, as if the
/// emitter had been running: one template particle is aged and copied into the slots.
void Prewarm(EmitterInstance& e, EmitterDefinition& d, float dt, const EmitterJobScratch& s) {
  // Set before the early return, so an emitter gets one attempt at pre-warming even when nothing
  // can be copied.
  e.stateFlags |= EmitterInstance::kStatePrewarmed;
  const int32_t n = std::min(e.particles.LiveCount(), e.particles.Capacity());
  if (!(dt > 0.0f) || n <= 0 || e.particles.Records() == nullptr) return;
  alignas(Particle) Particle model;
  model.frameWord = Particle::kFrameAlive;
  InitParticle(e, d, model, s);
  // The copies are timed by the template's age, so the flags that would hold its motion or age are
  // cleared first.
  model.flags &= ~(Particle::kFlagMotionFrozen | Particle::kFlagAgeless);
  // Copies are spaced evenly over one random life: a life of 60 and 4 particles give 15, so a
  // template starting at age 0 fills slots 3, 2, 1 and 0 at about ages 0, 15, 30 and 45.
  const float step = RandomParticleLife(d) / static_cast<float>(n);
  EmitterJobScratch unseen = s;  // the template writes no quads
  unseen.viewCount = 0;
  Particle* records = e.particles.Records();
  float nextCopy = 0.0f;
  int32_t slot = n - 1;
  for (int32_t steps = 0; slot >= 0; ++steps) {
    const bool died = (model.flags & Particle::kFlagDied) != 0;
    // After a death or the step cap this holds on every turn, so the remaining slots fill without
    // further updates and the loop ends.
    if (model.age >= nextCopy || died || steps >= kMostPrewarmSteps) {
      CopyAgedState(records[slot--], model);
      nextCopy += step;
      continue;
    }
    // The step is capped at the copy spacing so that a long frame does not age the template past
    // several copies at once: with dt 20 and spacing 15 it takes 15.
    UpdateParticle(model, d, std::min(dt, step > 0.0f ? step : dt), unseen);
  }
}

void EmissionStep(EmitterInstance& e, EmitterDefinition& d, float dt, EmitterJobScratch& s) {
  // Kept on the emitter because the collision command runs later and reads its step from here.
  e.lastStep = dt;
  s.spawned = 0;
  if (e.IsParked()) StepEmitterLife(e, d, dt);
  StepEmitterFade(e, d, dt, s.scales);
  if (d.Kind() == 1) {
    e.scrollU += d.params[kParamScrollU] * dt;
    e.scrollV -= d.params[kParamScrollV] * dt;
  }
  if (d.params[kParamAttraction] != 0.0f) UpdateWander(e, d, dt);
  const bool owned = e.owningEffect != nullptr;
  const bool looping = d.options[kOptionLooping] != 0;
  // Emission needs an owning effect, or a looping definition with the owned-trail option. Other
  // emitters only update the particles they already have.
  if (owned || (looping && d.options[kOptionOwnedTrail] != 0)) {
    MeasureViewDistances(e, s.views, s.viewCount);
    if (s.viewCount > 0) e.viewDistance = e.viewDistances[0];
    if (owned && looping && !e.IsAsleep() && IsBeyondAllViews(d, e.viewDistances, s.viewCount)) {
      // Sleep replaces this step's emission only; the existing particles are still updated below.
      PostEmitterCommand(kEmitterCommandSleep, CommandIndex(e));
    } else {
      s.spawned = UpdateEmission(e, d, dt, s);
      if (s.spawned > 0 && d.options[kOptionBurst] != 0 && (e.stateFlags & EmitterInstance::kStatePrewarmed) == 0)
        Prewarm(e, d, dt, s);
    }
  }
  // Cleared here and summed again in the particle loop from the particles that did not die this
  // step.
  e.positionSum = {};
  e.velocitySum = {};
  e.vertices.ResetCount();
  e.flags |= EmitterInstance::kFlagUpdated;
  e.newest = e.particles.Newest();
}

/// Clears the view flags of a dead particle up to the first view in range; true when one is.
bool ClearDeadViews(Particle& p, const EmitterInstance& e, const EmitterDefinition& d, const EmitterJobScratch& s) {
  for (int v = 0; v < s.viewCount; ++v) {
    // The distance is to the emitter, not to the particle. With no views the function returns
    // false, which rules out recycling.
    if (fxmath::Length(fxmath::Sub(s.views[v].GetEye(), e.position)) <= d.params[kParamRange]) return true;
    p.view.word &= ~ParticleViewBlock::kVisible;
  }
  return false;
}

}  // namespace

int32_t JobUpdateEmitter(EmitterInstance& e, EmitterDefinition& d, float dt, EmitterJobScratch& s) {
  if (d.options[kOptionEnabled] == 0) {
    PostDestroy(e);
    return 0;
  }
  if ((e.stateFlags & EmitterInstance::kStateFollowsPlayer) != 0)
    PostEmitterCommand(kEmitterCommandSetUnit, CommandIndex(e), s.playerUnit);
  FillScratch(e, d, s);
  EmissionStep(e, d, dt, s);
  // Starting from the stored key means the key only counts as changed when a particle exceeds it;
  // smaller values never lower it.
  float largest = e.sortKey;
  bool changed = false;
  int32_t visible = 0;
  if (e.particles.Records() != nullptr) {
    StepEmitterCueRows(e, d, dt, s.views, s.viewCount);
    s.transform = e.transform;
    // A transform that cannot be inverted falls back to identity, so the particle code does not
    // read a failed result.
    if (!MatrixInverse(&s.inverse, e.transform)) s.inverse.SetIdentity();
    s.position = e.position;
    s.previousPosition = e.previousPosition;
    s.target = e.wander.world;
    // Read after emission, so new particles are included. The count ends the walk early: with 3
    // live particles in slots 0, 2 and 5, no slot after 5 is looked at. Releases during the loop
    // do not alter this copy.
    const int32_t live = e.particles.LiveCount();
    const int32_t slots = e.particles.Capacity();
    const bool events = ((e.stateFlags >> EmitterInstance::kStateEventListsShift) & 0x3) != 0;
    Particle* records = e.particles.Records();
    for (int32_t i = 0, seen = 0; i < slots && seen < live; ++i) {
      Particle& p = records[i];
      if (!p.IsAlive()) continue;
      ++seen;
      float sortValue = UpdateParticle(p, d, dt, s);
      if (sortValue > largest) {
        largest = QuantizeCullDistance(sortValue);
        changed = true;
      }
      // Events go out before the death handling, which may refill this slot with a new particle.
      if (events) PostParticleEvents(e, d, p);
      if ((p.flags & Particle::kFlagDied) != 0) {
        p.flags &= ~Particle::kFlagDied;
        // A path emitter must note the dying joint before its slot is recycled or released.
        if (d.Kind() == kKindPath) RememberLastParticle(e, p, dt, e.particles.Spare1());
        const bool inRange = ClearDeadViews(p, e, d, s);
        // The slot is reused in place only for a recycling emitter with an owning effect, a view
        // in range and a live count within the definition's limit; otherwise it is released.
        if ((e.flags & EmitterInstance::kFlagRecycle) != 0 && e.owningEffect != nullptr && inRange &&
            e.particles.LiveCount() <= d.integers[0]) {
          InitParticle(e, d, p, s);
          if ((e.flags & EmitterInstance::kFlagFirstHook) != 0)
            PostEmitterCommand(kEmitterCommandParticleHook, CommandIndex(e), p.Index());
          e.particles.MoveToHead(&p);
          // The reborn particle is updated in this same frame, and its view flag then decides
          // whether it counts as visible.
          sortValue = UpdateParticle(p, d, dt, s);
        } else if (p.IsAlive() && e.particles.Release(&p) == 0) {
          // A release that returns 0 is handed to the drain as a command instead.
          PostEmitterCommand(kEmitterCommandFreeParticle, CommandIndex(e), p.Index());
        }
        e.flags |= EmitterInstance::kFlagSecondSpare;
      } else {
        e.positionSum = fxmath::Add(e.positionSum, p.position);
        e.velocitySum = fxmath::Add(e.velocitySum, p.stepVelocity);
      }
      // Checked after the death handling, so released particles are left out of the quad count.
      if (p.IsAlive() && (p.view.word & ParticleViewBlock::kVisible) != 0) ++visible;
    }
  }
  if (FinishJobUpdate(e, d, visible, changed, largest) && d.Kind() == kKindPath) BuildTrail(e, d, dt, s);
  return visible;
}

bool FinishJobUpdate(EmitterInstance& e, const EmitterDefinition& d, int32_t visible, bool sortChanged,
                     float largestSort) {
  const bool finished = (e.stateFlags & EmitterInstance::kStateFinished) != 0;
  if ((e.flags & EmitterInstance::kFlagLifeEnded) != 0) {
    // An ended emitter stays until its last particle is gone, unless it loops and is already
    // finished. Until then it carries on below, posting an end command if an effect owns it.
    if (e.particles.LiveCount() == 0 || (d.options[kOptionLooping] != 0 && finished)) {
      PostDestroy(e);
      return false;
    }
    if (e.owningEffect != nullptr) PostEmitterCommand(kEmitterCommandEnd, CommandIndex(e));
  } else if (finished) {
    // Finished but not ended: the quad count drops to zero and nothing further is posted.
    e.stateFlags &= ~(EmitterInstance::kStateQuadMask << EmitterInstance::kStateQuadShift);
    return false;
  }
  const auto quads = static_cast<uint32_t>(visible) & EmitterInstance::kStateQuadMask;
  // The count shares this word with other flags, so the old field is cleared first and the mask
  // keeps the new value from spilling into its neighbours.
  e.stateFlags = (e.stateFlags & ~(EmitterInstance::kStateQuadMask << EmitterInstance::kStateQuadShift)) |
                 (quads << EmitterInstance::kStateQuadShift);
  if ((e.flags & EmitterInstance::kFlagSecondHook) != 0) PostEmitterCommand(kEmitterCommandEmitterHook, CommandIndex(e));
  if (d.options[kOptionCollisions] != 0) PostEmitterCommand(kEmitterCommandCollide, CommandIndex(e));
  const uint8_t kind = d.Kind();
  if (sortChanged || kind == 2 || kind == 3 || (e.stateFlags & EmitterInstance::kStateMovedFar) != 0) {
    e.sortKey = largestSort;
    // Cleared as it is used, so one far move leads to one entity update.
    e.stateFlags &= ~EmitterInstance::kStateMovedFar;
    PostEmitterCommand(kEmitterCommandUpdateEntity, CommandIndex(e));
  }
  if (e.IsWaiting()) PostEmitterCommand(kEmitterCommandPark, CommandIndex(e));
  if (kind == 3) PostEmitterCommand(kEmitterCommandTestVisibility, CommandIndex(e));
  return true;
}

}  // namespace zyn
