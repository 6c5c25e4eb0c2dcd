/*
 * Gives the probes narrow access to an instance's game flags, collide material and rigid body. An
 * instance that lacks the part asked for turns a write into nothing and a read into false, with
 * the out value left as it was.
 */
#include "game/shell/utilities/ProbedComponents.h"

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {

float GameFrameScale() { return GetFrameTimeScale().Get(); }

void ChangeGameFlags(Instance& instance, uint32_t set, uint32_t clear) {
  if (instance.gameFlags == nullptr) return;
  // Clearing comes last, so a bit in both masks ends up off: flags 0x1 with set 0x6 and clear 0x4
  // give 0x3.
  instance.gameFlags->gameFlags = (instance.gameFlags->gameFlags | set) & ~clear;
}

void SetCollideMaterial(Instance& instance, uint32_t material) {
  if (CollideComponent* collide = FindCollideComponent(&instance)) collide->lastMaterial = material;
}

bool HasRigidBody(const Instance& instance) { return FindRigidbodyComponent(&instance) != nullptr; }

bool BodyPointVelocity(const Instance& instance, const Vector3& point, Vector3& out) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  // A component may have no body yet, so a true HasRigidBody does not promise a velocity or a
  // position.
  if (rigid == nullptr || rigid->body == nullptr) return false;
  rigid->body->GetPointVelocity(&out, point);
  return true;
}

bool BodyPosition(const Instance& instance, Vector3& out) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  if (rigid == nullptr || rigid->body == nullptr) return false;
  rigid->body->GetPosition(&out);
  return true;
}

bool RigidBodyWorldPoint(const Instance& instance, Vector3& out) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  if (rigid == nullptr) return false;
  Matrix world;
  world.SetIdentity();
  instance.GetWorldMatrix(world);
  out = TransformPoint(rigid->centreOfMass, world);
  // Drops whatever w the transform left, so the caller gets a point with w 0.
  out.w = 0.0f;
  return true;
}

}  // namespace zyn
