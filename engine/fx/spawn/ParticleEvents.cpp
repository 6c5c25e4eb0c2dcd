/*
 * Turns two kinds of trigger, a posted emitter command and a surface hit, into calls to
 * CreateFXInstance. InstallParticleEventCommand hooks both up: RunCommand becomes the action of
 * the particle event command and FXInstanceHitEffects goes into the hit effects slot. Both paths
 * fill an EffectSpawnParams on the stack, where a bit in the mask must go with each field that is
 * set.
 */
#include "engine/fx/spawn/ParticleEvents.h"

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterProcess.h"
#include "engine/fx/process/EffectSpawnParams.h"
#include "engine/fx/process/HitEffects.h"
#include "engine/fx/spawn/FXInstance.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/EmitterInstance.h"
#include "engine/world/emitters/Particle.h"

namespace zyn {

namespace {

class FXInstanceHitEffects final : public HitEffects {
 public:
  void Start(Instance& owner, int32_t effectId, const SurfaceHit& hit, bool oriented) override {
    EffectSpawnParams params;
    params.mask = EffectSpawnParams::kPosition | EffectSpawnParams::kTargetInstance | EffectSpawnParams::kTargetObject;
    params.position = hit.position;
    params.targetInstance = HandleOf(hit.instance);
    params.targetObject = hit.collisionObject;
    // An unoriented hit leaves the bit out, so the effect gets the hit's position but no
    // orientation.
    if (oriented) {
      params.mask |= EffectSpawnParams::kOrientation;
      params.orientation = HitEffectOrientation(hit.position, hit.normal);
    }
    CreateFXInstance(&owner, owner.objectData, nullptr, effectId, 0, 0, 0, false, false, &params);
  }
};

void RunCommand(EmitterInstance& e, const EmitterCommand& c, Particle* particle) {
  // Compared while still unsigned, so a word such as 0xFFFFFFFF is dropped here instead of turning
  // into a negative list.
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
  // A given rotation replaces the particle's angles and also leaves out the event value as scale
  // below; w is not used.
  const Vector4& angles = rotation != nullptr ? *rotation : p->angles;
  MatrixFromEulerZYX(&params.orientation, Euler{angles.x, angles.y, angles.z, kEulerOrderXYZr});
  if (rotation == nullptr) {
    params.mask |= EffectSpawnParams::kScaleA;
    params.scaleA = p->eventValues[list];
  }
  // The second argument is false for list 0 and true for list 1, so one list can pass on its
  // source while the other does not.
  if (GetDataBit(*d, list != 0)) {
    params.mask |= EffectSpawnParams::kSourceEmitter | EffectSpawnParams::kSourceParticle;
    params.sourceEmitter = &e;
    params.sourceParticle = p;
  }
  return CreateFXInstance(owner, owner->objectData, nullptr, id, 0, 0, 0, false, false, &params);
}

void InstallParticleEventCommand() {
  // A static, so the installed object lives on after this function returns.
  static FXInstanceHitEffects hitEffects;
  SetEmitterCommandAction(kEmitterCommandParticleEvent, &RunCommand);
  HitEffectsSlot().Install(hitEffects);
}

// Builds the axes from two cross products. For the normal (0, 0, 1) the side is (1, 0, 0), y
// becomes (0, 1, 0) and x becomes (1, 0, 0), so the effect is not turned at all.
Matrix HitEffectOrientation(const Vector3& position, const Vector3& normal) {
  Vector3 z = normal;
  if (!z.IsNormalizable()) z = {0.0f, 0.0f, 1.0f, 0.0f};
  z.Normalize();
  // Any axis across the normal: the world's x, unless the normal lies along it.
  const Vector3 side = z.x * z.x > 0.81f ? Vector3{0.0f, 1.0f, 0.0f, 0.0f} : Vector3{1.0f, 0.0f, 0.0f, 0.0f};
  // With the side at least about 26 degrees off the normal (0.81 is 0.9 squared), this product
  // stays well away from zero length and can be normalized.
  Vector3 y = Cross(z, side);
  y.Normalize();
  const Vector3 x = Cross(y, z);
  Matrix m;
  m.SetRows({x.x, x.y, x.z, 0.0f}, {y.x, y.y, y.z, 0.0f}, {z.x, z.y, z.z, 0.0f}, {position.x, position.y, position.z, 1.0f});
  return m;
}

}  // namespace zyn
