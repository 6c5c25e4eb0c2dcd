#include "game/components/markups/PhysicsMarkupLineParts.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {

namespace {

/// The joint flags a line decides; the rest stay as the set-up left them.
constexpr uint32_t kLineJointFlags = PhysicsJoint::kKeepColliding | PhysicsJoint::kLimitLookAhead;

PhysicsBody* BodyOf(const Instance* instance) {
  const RigidbodyComponent* rigid = instance != nullptr ? FindRigidbodyComponent(instance) : nullptr;
  return rigid != nullptr ? rigid->body : nullptr;
}

}  // namespace

void* PhysicsMarkupLineParts::CreateJoint(const MarkupJointRequest& request) {
  PhysicsBody* ownerBody = BodyOf(request.owner);
  if (ownerBody == nullptr || ownerBody->world == nullptr) return nullptr;
  PhysicsJoint* joint = ownerBody->world->AllocJoint();
  if (joint == nullptr) return nullptr;
  joint->SetAnchor(BodyOf(request.attached), ownerBody, request.point);
  joint->SetRowSoftness(request.limits);
  joint->flags = (joint->flags & ~kLineJointFlags) | (request.jointFlags & kLineJointFlags);
  joint->user = request.user;
  joint->removalCallback = request.broken;
  return joint;
}

void PhysicsMarkupLineParts::FreeJoint(void* joint) {
  auto* held = static_cast<PhysicsJoint*>(joint);
  if (held == nullptr || held->bodyB == nullptr || held->bodyB->world == nullptr) return;
  // Letting go on purpose is no break: the notice is for the physics removing it.
  held->removalCallback = nullptr;
  held->bodyB->world->FreeJoint(held);
}

void InstallPhysicsMarkupLineParts() {
  static PhysicsMarkupLineParts parts;
  MarkupLinePartsSlot().Install(parts);
}

}  // namespace zyn
