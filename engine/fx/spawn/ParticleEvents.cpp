#include "engine/fx/spawn/ParticleEvents.h"

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterProcess.h"
#include "engine/fx/process/EffectSpawnParams.h"
#include "engine/fx/spawn/FXInstance.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/EmitterInstance.h"
#include "engine/world/emitters/Particle.h"

namespace zyn {

namespace {

void RunCommand(EmitterInstance& e, const EmitterCommand& c, Particle* particle) {
  if (c.argument < static_cast<uint32_t>(Particle::kEventLists))
    StartParticleEvent(e, particle, static_cast<int>(c.argument), nullptr, nullptr);
}

}  // namespace

FXInstance* StartParticleEvent(EmitterInstance& e, const Particle* p, int list, const Vector3* position,
                               const Vector4* rotation) {
  const EmitterDefinition* d = e.definition;
  if (e.owningEffect == nullptr || p == nullptr || d == nullptr || !IsLoaded(*d)) return nullptr;
  if (list < 0 || list >= Particle::kEventLists) return nullptr;
  Instance* owner = GetInstance(e.owner);
  if (owner == nullptr) return nullptr;
  const int32_t id = GetEventTarget(*d, list);
  if (id == 0) return nullptr;
  EffectSpawnParams params;
  params.mask = EffectSpawnParams::kPosition | EffectSpawnParams::kOrientation;
  params.position = position != nullptr ? *position : p->position;
  const Vector4& angles = rotation != nullptr ? *rotation : p->angles;
  MatrixFromEulerZYX(&params.orientation, Euler{angles.x, angles.y, angles.z, kEulerOrderXYZr});
  if (rotation == nullptr) {
    params.mask |= EffectSpawnParams::kScaleA;
    params.scaleA = p->eventValues[list];
  }
  if (GetDataBit(*d, list != 0)) {
    params.mask |= EffectSpawnParams::kSourceEmitter | EffectSpawnParams::kSourceParticle;
    params.sourceEmitter = &e;
    params.sourceParticle = p;
  }
  return CreateFXInstance(owner, owner->objectData, nullptr, id, 0, 0, 0, false, false, &params);
}

void InstallParticleEventCommand() { SetEmitterCommandAction(kEmitterCommandParticleEvent, &RunCommand); }

}  // namespace zyn
