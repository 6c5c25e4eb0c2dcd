/*
 * Answers questions about an instance's physics shapes and pushes filter changes out to them.
 * VisitShapes decides which shapes count: the component's own fixed shapes when there are some,
 * otherwise the chain hanging from the rigid body. CollectGeometries and FindGeometry walk that
 * choice with a visitor, while ApplyFilter writes the fixed shapes itself and hands the same words
 * to the proxy and the rigid body. Nothing is stored between calls.
 */
#include "game/physics/collision/GameCollideBodies.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/collision/ShapeGroupMasks.h"
#include "game/physics/collision/StaticShapeList.h"

namespace zyn {
namespace {

// An existing but empty list counts as having no shapes, so VisitShapes then falls back to the
// rigid body.
bool HasOwnShapes(const CollideComponent& component) {
  return component.ownShapes != nullptr && component.ownShapes->count != 0;
}

PhysicsBody* RigidBodyOf(Instance& instance) {
  RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  return rigid != nullptr ? rigid->body : nullptr;
}

/// Calls visit(shape) for the instance's own shapes when it has any, else its rigid body's,
/// until visit answers false.
template <class Visit>
void VisitShapes(Instance& instance, const CollideComponent& component, Visit visit) {
  if (HasOwnShapes(component)) {
    const StaticShapeList& own = *component.ownShapes;
    for (uint32_t i = 0; i < own.count; ++i) {
      if (!visit(own.shapes[i])) return;
    }
    // The two sources are exclusive: with fixed shapes present, the rigid body's chain is not
    // walked.
    return;
  }
  PhysicsBody* body = RigidBodyOf(instance);
  for (PhysicsShape* shape = body != nullptr ? body->shapes : nullptr; shape != nullptr; shape = shape->nextOnBody) {
    if (!visit(shape)) return;
  }
}

}  // namespace

uint32_t GameCollideBodies::CollectGeometries(Instance& instance, const CollideComponent& component,
                                              CollisionGeomEntry** out, uint32_t capacity) {
  uint32_t written = 0;
  VisitShapes(instance, component, [&](PhysicsShape* shape) {
    // The capacity test runs before the write, so a capacity of 0 writes nothing. With capacity 2
    // and the shapes A, null, B, C, the result is A and B, and the walk stops at C.
    if (written == capacity) return false;
    if (shape != nullptr && shape->collisionEntry != nullptr) out[written++] = shape->collisionEntry;
    return true;
  });
  return written;
}

void GameCollideBodies::ApplyFilter(Instance& instance, const CollideComponent& component,
                                    const CollisionFilterWords& words) {
  // Fixed shapes belong to neither the proxy nor the rigid body component, so their entries are
  // written directly.
  if (HasOwnShapes(component)) {
    const CollisionFilter filter = FromFilterWords(words);
    const StaticShapeList& own = *component.ownShapes;
    for (uint32_t i = 0; i < own.count; ++i) {
      if (own.shapes[i] != nullptr && own.shapes[i]->collisionEntry != nullptr) {
        own.shapes[i]->collisionEntry->filter = filter;
      }
    }
  }
  uint32_t masks[3];
  GroupMasksFromFilterWords(words, masks);
  // The proxy and the rigid body are updated whether or not fixed shapes were found, which keeps
  // their masks in step with the component.
  if (ProxyComponent* proxy = FindProxyComponent(&instance)) proxy->SetGroupMasks(masks);
  if (RigidbodyComponent* rigid = FindRigidbodyComponent(&instance)) rigid->SetGroupMasks(masks);
}

CollisionGeomEntry* GameCollideBodies::FindGeometry(Instance& instance, const CollideComponent& component,
                                                    const CollisionPrimRef& primitive) {
  CollisionGeomEntry* found = nullptr;
  VisitShapes(instance, component, [&](PhysicsShape* shape) {
    const ShapeUserRecord* record = GetShapeUserRecord(shape);
    // Primitives are matched by address, so the caller must pass the very object the shape's
    // record points to; an equal copy finds nothing.
    if (record == nullptr || record->primitive != &primitive) return true;
    found = shape->collisionEntry;
    return false;
  });
  return found;
}

// On false, flags is left as the caller set it.
bool GameCollideBodies::ProxyFlags(Instance& instance, uint32_t& flags) {
  const ProxyComponent* proxy = FindProxyComponent(&instance);
  if (proxy == nullptr) return false;
  flags = proxy->flags;
  return true;
}

bool GameCollideBodies::HasRigidBody(Instance& instance) { return FindRigidbodyComponent(&instance) != nullptr; }

}  // namespace zyn
