#include "engine/fx/process/EmitterCommandActions.h"

#include "engine/fx/EmitterProcess.h"
#include "engine/fx/process/CollisionPass.h"
#include "engine/fx/process/EmitterJobScratch.h"
#include "engine/fx/process/EmitterProbes.h"
#include "engine/fx/process/ParticleSpawning.h"

namespace zyn {

namespace {

/// Command 8: the particles a job could not take from a damaged or exhausted free list.
void EmitDeferred(EmitterInstance& e, const EmitterCommand& c, Particle* /*particle*/) {
  const EmitterJobScratch scratch;
  SpawnParticles(e, *e.definition, scratch, static_cast<int32_t>(c.particle));
}

/// Command 10.
void RestartEmission(EmitterInstance& e, const EmitterCommand& /*c*/, Particle* /*particle*/) {
  ResetEmission(e, *e.definition);
}

/// Command 6: the stream unit, unless the same or not positive.
void SetUnit(EmitterInstance& e, const EmitterCommand& c, Particle* /*particle*/) {
  if (c.particle == 0 || c.particle == e.streamUnit) return;
  e.streamUnit = c.particle;
}

/// Command 13: the particles' collisions over the emitter's last step.
void Collide(EmitterInstance& e, const EmitterCommand& /*c*/, Particle* /*particle*/) {
  CollideParticles(e, *e.definition, e.lastStep);
}

/// Command 9: the emitter's own surface probes.
void Probe(EmitterInstance& e, const EmitterCommand& /*c*/, Particle* /*particle*/) { RunProbes(e, *e.definition); }

}  // namespace

void InstallEmitterCommandActions() {
  SetEmitterCommandAction(kEmitterCommandCollide, &Collide);
  SetEmitterCommandAction(kEmitterCommandEmit, &EmitDeferred);
  SetEmitterCommandAction(kEmitterCommandResetEmission, &RestartEmission);
  SetEmitterCommandAction(kEmitterCommandRunProbes, &Probe);
  SetEmitterCommandAction(kEmitterCommandSetUnit, &SetUnit);
}

}  // namespace zyn
