/*
 * Answers the projectile code's questions about the world by passing them on to the engine's ray
 * query, transforms, object table, births and physics. The class holds no data, so each call
 * depends on its arguments and on the engine's state at that moment. Missing pieces give a
 * fallback or do nothing. Callers reach the single instance through the slot at the end.
 */
#include "game/components/projectiles/ProjectileLaunchParts.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/components/neighbours/DrawingNeighbour.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/reactions/ExplosionDamage.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

bool GameProjectileLaunchParts::CastRay(const Vector3& from, const Vector3& to, uint32_t mask, Instance* ignore,
                                        ProjectileRayHit* hit) {
  // The query carries both the request and the answer: after the cast its end is read back as the
  // point where the ray stopped. A miss returns before anything is written, so the caller's hit
  // keeps its old values.
  RayQuery query{};
  query.start = from;
  query.end = to;
  GetCollisionWorld().RayCastQuery(mask, &query, ignore);
  if (query.kind == RayQuery::kNothing) return false;
  hit->point = query.end;
  hit->normal = query.normal;
  hit->instance = query.instance;
  return true;
}

Vector3 GameProjectileLaunchParts::BonePosition(Instance& instance, int32_t bone) {
  const TransformComponent* transform = TransformComponent::Of(&instance);
  // The null test has to come before the read of matrixCount. With 20 matrices, bone 19 is the
  // last one accepted and 20 falls back to the instance's position.
  if (bone < 0 || transform == nullptr || static_cast<uint32_t>(bone) >= transform->matrixCount)
    return instance.position;
  return transform->GetBoneMatrix(bone).GetTranslation();
}

Instance* GameProjectileLaunchParts::BirthAtBone(Instance& at, int32_t bone, uint32_t objectId) {
  ObjectRecord* record = FindObjectRecord(objectId);
  // The birth below is given a pointer to the record's facts, so an object that isn't resident is
  // refused here.
  if (record == nullptr || record->state != kObjectResident) return nullptr;
  const StreamComponent* stream = GetStreamComponent(&at);
  const uint16_t unit = stream != nullptr ? stream->currentUnitId : 0;
  Vector3 position = BonePosition(at, bone);
  // Only x, y and z are meant as the place of birth; whatever w came with the matrix or the
  // instance is dropped.
  position.w = 0.0f;
  return BirthObjectInstanceAt(unit, position, at.rotation, nullptr, &record->facts, 0, true, true, nullptr);
}

float GameProjectileLaunchParts::LaunchHeading(Instance& launcher) {
  // A player character fires along its camera (the half turn is added by the caller).
  if ((launcher.flags & Instance::kPlayerFlag) != 0) return GetDrawingNeighbour().CameraHeading();
  return launcher.rotation.z;
}

Vector3 GameProjectileLaunchParts::LauncherVelocity(Instance& launcher) {
  // Starts at zero so that the result is defined even if the call writes nothing.
  Vector3 velocity = {};
  launcher.GetVelocity(velocity);
  return velocity;
}

void GameProjectileLaunchParts::Explode(Instance& projectile, float damage, int32_t radius, int32_t) {
  // The blast's values travel through the family state, since the explosion call takes just the
  // projectile. They must be stored before it, and without a state there is no explosion.
  FamilyState* state = FindFamilyState(&projectile);
  if (state == nullptr) return;
  state->explosionDamage = damage;
  state->explosionRadius = radius;
  state->explosionDamageScale = 1.0f;
  ExplodeThrownObject(projectile);
}

void GameProjectileLaunchParts::RemoveBodies(Instance& instance) { RemoveInstancePhysics(instance); }

ServiceSlot<ProjectileLaunchParts>& ProjectileLaunchPartsSlot() {
  // Both statics are built on the first call. The slot refers to the parts object, so that one is
  // declared first and, being destroyed in reverse order, also outlives it.
  static GameProjectileLaunchParts game;
  static ServiceSlot<ProjectileLaunchParts> slot(game, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
